#pragma once

// A seed from Python (an int or seed text) and what the module gives of
// its world: the map as NumPy arrays (one or many), stats, shape, picture,
// and two worlds compared.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/GenMap.h"
#include "core/Shape.h"

namespace py = pybind11;

// A str as UTF-8, all of it (a lone surrogate is no text).
std::string TextOf(const py::handle& text);
int32_t SeedOf(const py::handle& seed);
std::unique_ptr<TGenMap> MapOf(int32_t seed);
py::dict ShapeDict(const TShape& shape);
py::array_t<uint8_t> Generate(const py::handle& seed);
py::array_t<uint8_t> ManyMaps(const py::handle& seeds);
py::dict Stats(const py::handle& seed);
py::dict Shape(const py::handle& seed);
py::array_t<uint8_t> Picture(const py::handle& seed);
py::dict Difference(const py::handle& first, const py::handle& second);
