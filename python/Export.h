#pragma once

// A world's fields, and the world exported as the tool's export writes it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace py = pybind11;

py::dict Fields(const py::handle& seed);
py::object Export(const py::handle& seed, const std::string& format,
                  const std::optional<py::object>& path, int scale,
                  bool stretch, bool grid, bool legend, bool title, int relief,
                  bool colourBlind);
