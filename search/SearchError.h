#pragma once

#include <stdexcept>
#include <string>

// The one error of the search library: a filter, seed text or seed list
// that says nothing the search can do. Its message says what is wrong in
// English, quoting the input; a program adds where the input came from.
class TSearchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
