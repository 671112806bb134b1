#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// The one error of the search library: a request, filter, seed text or
// seed list that says nothing the search can do. It carries what is wrong
// (Fault), which part of the request (Field, named as the tool's option
// without its dashes: "min", "within"; empty for the range) and the text
// at fault, so that each program says it in its own words and language.
// what() says it in English, the field first: "within takes a count from
// 0, not 'x'".
class TSearchError : public std::runtime_error {
 public:
  enum TFault {
    BadBound,    // Text is not NAME=N or NAME@X0..X1,Y0..Y1=N
    BadRegion,   // the region in Text is not X0..X1,Y0..Y1 on the map
    NotASeed,    // Text is no seed
    EmptyRange,  // the range Text ends before it starts
    NotOneSeed,  // Text is a range where one seed is wanted
    BadCount,    // Field takes a count from Low to High, not Text
    NotBoth,     // Field and Other cannot both be given
    Needs,       // Field needs Other
    SeedList,    // a seed list that cannot be read or is no list
    BadMeasure,  // Text is no measure to rank by (NAME or -NAME)
    BadWhere,    // Text is no condition: Low is the column (from 1) at fault
    BadSearch,   // Text is no search's text (SearchTextsOf)
  };

  TSearchError(TFault fault, std::string field, std::string text,
               const std::string& message, int64_t low = 0, int64_t high = 0,
               std::string other = {})
      : std::runtime_error(field.empty() ? message : field + " " + message),
        Fault(fault),
        Field(std::move(field)),
        Text(std::move(text)),
        Other(std::move(other)),
        Low(low),
        High(high),
        message_(message) {}

  // The message without the field: for a program that names the field in
  // its own way ("--within ...").
  const std::string& Message() const { return message_; }

  TFault Fault;
  std::string Field;
  std::string Text;
  std::string Other;
  int64_t Low, High;

 private:
  std::string message_;
};
