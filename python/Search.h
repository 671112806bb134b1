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
TSearchRequest RequestOf(const py::handle& range, const py::handle& min,
                         const py::handle& max,
                         const std::optional<py::object>& like,
                         const std::optional<py::object>& shapeOf,
                         const std::optional<py::int_>& within,
                         const std::optional<py::int_>& nearest,
                         const std::optional<py::int_>& limit,
                         const std::optional<py::int_>& top,
                         const std::optional<std::string>& by, bool shape,
                         const py::int_& threads);
py::object Find(const py::handle& range, const py::handle& min,
                const py::handle& max, const std::optional<py::object>& like,
                const std::optional<py::object>& shapeOf,
                const std::optional<py::int_>& within,
                const std::optional<py::int_>& nearest,
                const std::optional<py::int_>& limit,
                const std::optional<py::int_>& top,
                const std::optional<std::string>& by, bool shape,
                const py::int_& threads, bool structured);
