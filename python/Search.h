#pragma once

// The search of find and find_iter: its arguments made the one request
// every program checks, and find's rows, bounded.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "search/SearchRequest.h"

namespace py = pybind11;

std::vector<std::string> Columns(bool shape, bool distance);

// The arguments of find and find_iter, as Python gives them (Module.cpp
// names them once for both).
struct TFindArguments {
  py::object Range, Min, Max;
  std::optional<py::object> Like, ShapeOf;
  std::optional<py::int_> Within, Nearest, Limit, Top;
  std::optional<std::string> By, Where;
  std::optional<std::string> Search;  // a search's text (search/SearchText.h)
  std::optional<std::string> Census;  // for by='rarity' (none: the one in use)
  bool Shape = false;
  py::int_ Threads;
};

// The request of find's arguments, checked as the tool checks its own.
TSearchRequest RequestOf(const TFindArguments& a);
// find's rows: tuples, or a NumPy structured array.
py::object Find(const TFindArguments& a, bool structured);
