#pragma once

// How rare a world is, from the census, and the census itself.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>

namespace py = pybind11;

py::dict Rarity(const py::handle& seed, const std::optional<std::string>& path);
py::dict Census(const std::optional<std::string>& path);
