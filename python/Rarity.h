#pragma once

// How rare a world is, from the census, and the census itself.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>

#include "search/Census.h"

namespace py = pybind11;

py::dict Rarity(const py::handle& seed, const std::optional<std::string>& path);
py::dict Census(const std::optional<std::string>& path);
// The census's record holders (census --records): for each measure (or
// the one named), "most" and "fewest" as lists of (seed, value), best
// first.
py::dict Records(const std::optional<std::string>& measure,
                 const std::optional<std::string>& path);
// The census at `path` (nothing: the one in use) summed for ranking by
// rarity, read once; partial, it is said so.
std::shared_ptr<const TRarityCounts> RarityCountsAt(
    const std::optional<std::string>& path);
