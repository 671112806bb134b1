// Vorlune's worlds for C++ (C++20), over the C API of vorlune.h: values
// and RAII handles, std::span for the caller's buffers, and exceptions
// (vorlune::Error) on this side of the boundary only. Header-only: a
// program links libvorlune as a C program does.
#ifndef VORLUNE_VORLUNE_HPP
#define VORLUNE_VORLUNE_HPP

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vorlune/vorlune.h"

namespace vorlune {

// A failed call: its status and message.
class Error : public std::runtime_error {
 public:
  Error(vorlune_status status, const char* message)
      : std::runtime_error(message), status_(status) {}
  vorlune_status status() const { return status_; }

 private:
  vorlune_status status_;
};

inline void check(vorlune_status status) {
  if (status != VORLUNE_OK) throw Error(status, vorlune_last_error());
}

using Stats = vorlune_stats;
using Order = vorlune_order;
constexpr Order by_columns = VORLUNE_BY_COLUMNS, by_rows = VORLUNE_BY_ROWS;
using Grid = std::array<uint8_t, VORLUNE_CELLS>;
using Field = std::array<int32_t, VORLUNE_CELLS>;

inline std::string version() { return vorlune_version(); }

inline int32_t parse_seed(const std::string& text) {
  int32_t seed = 0;
  check(vorlune_parse_seed(text.c_str(), &seed));
  return seed;
}

inline Grid world(int32_t seed, Order order = by_columns) {
  Grid grid;
  check(vorlune_world(seed, order, grid.data()));
  return grid;
}

struct Fields {
  Field height, aridity;
};
inline Fields fields(int32_t seed, Order order = by_columns) {
  Fields f;
  check(vorlune_fields(seed, order, f.height.data(), f.aridity.data()));
  return f;
}

inline Stats stats(int32_t seed) {
  Stats s;
  check(vorlune_stats_of(seed, &s));
  return s;
}

// RGB, rows from the top, into `rgb` (576 * scale * 384 * scale * 3 bytes).
inline void picture(int32_t seed, std::span<uint8_t> rgb, int scale = 1,
                    bool grid = true) {
  check(vorlune_picture(seed, scale, grid ? 1 : 0, rgb.data(), rgb.size()));
}
inline std::vector<uint8_t> picture(int32_t seed, int scale = 1,
                                    bool grid = true) {
  std::vector<uint8_t> rgb(
      size_t{VORLUNE_PICTURE_WIDTH} * VORLUNE_PICTURE_HEIGHT * 3 *
      static_cast<size_t>(scale) * static_cast<size_t>(scale));
  picture(seed, rgb, scale, grid);
  return rgb;
}

// A search in the texts of `vorlune-cli find`'s options (empty: not given).
struct Request {
  std::string range, like, shape_of, within, nearest, limit, top, by, threads;
  std::vector<std::string> min, max;
  bool shape = false;
};
// Each row in the tool's order; `on_row` false, `on_progress` false or
// `*stop` nonzero stops it (then Error with VORLUNE_STOPPED).
inline void search(const Request& r,
                   const std::function<bool(const Stats&)>& on_row,
                   const std::function<bool(int64_t searched, int64_t total,
                                            int64_t found)>& on_progress = {},
                   const volatile int* stop = nullptr) {
  const auto texts = [](const std::vector<std::string>& all) {
    std::vector<const char*> out;
    for (const std::string& t : all) out.push_back(t.c_str());
    return out;
  };
  const auto text = [](const std::string& t) {
    return t.empty() ? nullptr : t.c_str();
  };
  const std::vector<const char*> min = texts(r.min), max = texts(r.max);
  const vorlune_request request{
      text(r.range),   min.data(),     min.size(),       max.data(),
      max.size(),      text(r.like),   text(r.shape_of), text(r.within),
      text(r.nearest), text(r.limit),  text(r.top),      text(r.by),
      text(r.threads), r.shape ? 1 : 0};
  struct Hooks {
    const std::function<bool(const Stats&)>& row;
    const std::function<bool(int64_t, int64_t, int64_t)>& progress;
  } hooks{on_row, on_progress};
  check(vorlune_search(
      &request,
      [](const vorlune_stats* s, void* user) {
        return static_cast<Hooks*>(user)->row(*s) ? 0 : 1;
      },
      [](int64_t searched, int64_t total, int64_t found, void* user) {
        const Hooks& h = *static_cast<Hooks*>(user);
        return !h.progress || h.progress(searched, total, found) ? 0 : 1;
      },
      &hooks, stop));
}
inline std::vector<Stats> find(const Request& r) {
  std::vector<Stats> rows;
  search(r, [&](const Stats& s) {
    rows.push_back(s);
    return true;
  });
  return rows;
}

// A census for rarity, owned and closed with the object.
class Census {
 public:
  // No path: the census installed with Vorlune.
  explicit Census(const std::optional<std::string>& path = std::nullopt) {
    check(vorlune_census_open(path ? path->c_str() : nullptr, &census_));
  }
  ~Census() { vorlune_census_close(census_); }
  Census(const Census&) = delete;
  Census& operator=(const Census&) = delete;
  Census(Census&& other) noexcept : census_(other.census_) {
    other.census_ = nullptr;
  }
  std::array<vorlune_rarity, VORLUNE_MEASURES> rarity(int32_t seed) const {
    std::array<vorlune_rarity, VORLUNE_MEASURES> r;
    check(vorlune_rarity_of(census_, seed, r.data()));
    return r;
  }

 private:
  vorlune_census* census_ = nullptr;
};

using ExportOptions = vorlune_export_options;
inline ExportOptions export_defaults() { return vorlune_export_defaults(); }

// The bytes of `vorlune-cli export --format FORMAT`.
inline std::vector<uint8_t> export_world(
    int32_t seed, const std::string& format,
    const ExportOptions& options = vorlune_export_defaults()) {
  size_t size = 0;
  const vorlune_status first =
      vorlune_export(seed, format.c_str(), &options, nullptr, 0, &size);
  if (first != VORLUNE_OK && size == 0) check(first);
  std::vector<uint8_t> bytes(size);
  check(vorlune_export(seed, format.c_str(), &options, bytes.data(),
                       bytes.size(), &size));
  return bytes;
}
inline void export_file(
    int32_t seed, const std::string& format, const std::string& path,
    const ExportOptions& options = vorlune_export_defaults()) {
  check(vorlune_export_file(seed, format.c_str(), &options, path.c_str()));
}

}  // namespace vorlune

#endif  // VORLUNE_VORLUNE_HPP
