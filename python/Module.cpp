// The Python module `vorlune`: a seed's map, picture, stats and shape as
// NumPy arrays and dicts, many maps at once, and the search of a range with
// the filters of `vorlune-cli find`, in the same code as the tool.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ClockSeed.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/SeedText.h"
#include "core/Sketch.h"
#include "picture/RgbRaster.h"
#include "picture/SketchFile.h"
#include "python/RowStream.h"
#include "search/Bounds.h"
#include "search/Census.h"
#include "search/SearchDriver.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SeedRange.h"
#include "vorlune/Version.h"

namespace {

// A str as UTF-8, all of it; one that has none (a lone surrogate) is no
// seed text either.
std::string TextOf(const py::handle& text) {
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (!bytes) {
    PyErr_Clear();
    throw py::value_error(NotASeed(py::repr(text).cast<std::string>()));
  }
  return {bytes, static_cast<size_t>(size)};
}

// A seed from a Python int in the 32-bit range, or from seed text as the
// window's page box takes it ("-12", "$1F").
// Whether `value` is a NumPy bool (np.bool_, or an array of them), which
// NumPy lets pass as an integer.
bool IsNumpyBool(const py::handle& value) {
  const py::object kind = py::getattr(value, "dtype", py::none());
  return !kind.is_none() &&
         py::getattr(kind, "kind", py::none()).equal(py::str("b"));
}

int32_t SeedOf(const py::handle& seed) {
  if (py::isinstance<py::str>(seed)) return ParseSeed(TextOf(seed));
  // Any integer (NumPy's too, by __index__), but not a bool, a float or an
  // array of more than one.
  const bool array =
      py::isinstance<py::array>(seed) &&
      py::array(py::reinterpret_borrow<py::object>(seed)).ndim() > 0;
  if (py::isinstance<py::bool_>(seed) || IsNumpyBool(seed) || array ||
      !PyIndex_Check(seed.ptr()))
    throw py::type_error("a seed is an int or seed text, not " +
                         py::repr(seed).cast<std::string>());
  const auto value =
      py::reinterpret_steal<py::object>(PyNumber_Index(seed.ptr()));
  if (!value) throw py::error_already_set();
  const long long n = PyLong_AsLongLong(value.ptr());
  if (n == -1 && PyErr_Occurred()) {
    PyErr_Clear();
    throw py::value_error(py::repr(seed).cast<std::string>() +
                          " is outside the seeds -2147483648..2147483647");
  }
  if (n < INT32_MIN || n > INT32_MAX)
    throw py::value_error(std::to_string(n) +
                          " is outside the seeds -2147483648..2147483647");
  return static_cast<int32_t>(n);
}

std::unique_ptr<TGenMap> MapOf(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(seed);
  return map;
}

// A map's classes as rows from the top (out[y][x]), as the picture shows
// them; the map itself stores columns.
void CopyRows(const TGenMap& map, uint8_t* out) {
  for (int y = 0; y < MapHeight; ++y)
    for (int x = 0; x < MapWidth; ++x)
      out[y * MapWidth + x] = map.Terrain[x][y];
}

py::array_t<uint8_t> Generate(const py::handle& seed) {
  const auto map = MapOf(SeedOf(seed));
  py::array_t<uint8_t> out({MapHeight, MapWidth});
  CopyRows(*map, out.mutable_data());
  return out;
}

py::array_t<uint8_t> ManyMaps(const py::handle& seeds) {
  std::vector<int32_t> list;
  if (py::isinstance<py::array>(seeds)) {
    const py::array array = py::reinterpret_borrow<py::array>(seeds);
    const char kind = array.dtype().kind();
    if (array.ndim() != 1 ||
        (kind != 'i' && kind != 'u' && kind != 'O' && kind != 'U'))
      throw py::type_error(
          "generate_many takes a one-dimensional array of integer seeds, not "
          "an array of shape " +
          py::repr(seeds.attr("shape")).cast<std::string>() + " and dtype " +
          py::str(array.dtype()).cast<std::string>());
  } else if (py::isinstance<py::str>(seeds) ||
             !py::isinstance<py::iterable>(seeds)) {
    throw py::type_error(
        "generate_many takes an iterable of seeds (ints or seed text), not " +
        py::repr(seeds).cast<std::string>());
  }
  for (const py::handle seed : seeds.cast<py::iterable>())
    list.push_back(SeedOf(seed));
  const auto count = static_cast<py::ssize_t>(list.size());
  py::array_t<uint8_t> out(
      {count, py::ssize_t{MapHeight}, py::ssize_t{MapWidth}});
  uint8_t* const rows = out.mutable_data();
  constexpr size_t kBatch = TBatchClassifier::kLanes;
  std::vector<TGenMap> maps(std::min(kBatch, list.size()));  // 55 KB each
  // A few thousand maps at a time without the GIL, Ctrl-C looked at
  // between them.
  constexpr size_t kBetweenSignals = 64 * kBatch;
  for (size_t from = 0; from < list.size(); from += kBetweenSignals) {
    {
      py::gil_scoped_release unlocked;
      const size_t to = std::min(list.size(), from + kBetweenSignals);
      for (size_t first = from; first < to; first += kBatch) {
        const auto batch =
            std::span(list).subspan(first, std::min(kBatch, to - first));
        GenerateMany(batch, maps);
        for (size_t i = 0; i < batch.size(); ++i)
          CopyRows(maps[i], rows + (first + i) * MapWidth * MapHeight);
      }
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
  return out;
}

py::dict ShapeDict(const TShape& shape) {
  py::dict d;
  for (int m = msIslands; m < MeasureCount; ++m)
    d[MeasureNames[m]] = MeasureOf(shape, m);
  return d;
}

// The columns of `vorlune-cli stats`, the checksum as a number (the tool
// prints it in hex).
py::dict Stats(const py::handle& seed) {
  const int32_t s = SeedOf(seed);
  const TMapStats stats = MapStatsOf(*MapOf(s), s);
  py::dict d;
  d["seed"] = s;
  for (int c = 0; c < TerrainClassCount; ++c)
    d[TerrainClassNames[c]] = stats.Counts[c];
  d["checksum"] = stats.Checksum;
  return d;
}

py::dict Shape(const py::handle& seed) {
  return ShapeDict(ShapeOfTerrain(*MapOf(SeedOf(seed))));
}

py::array_t<uint8_t> ArrayOf(const TRgbRaster& picture) {
  const std::vector<uint8_t> pixels = PixelsOf(picture, TPixelLayout::Rgb);
  py::array_t<uint8_t> out({picture.Height(), picture.Width(), 3});
  std::copy(pixels.begin(), pixels.end(), out.mutable_data());
  return out;
}

py::array_t<uint8_t> Picture(const py::handle& seed) {
  return ArrayOf(MapPicture(*MapOf(SeedOf(seed))));
}

// Two worlds compared: the distance `--like` measures and the overlay.
py::dict Difference(const py::handle& first, const py::handle& second) {
  const auto a = MapOf(SeedOf(first));
  const auto b = MapOf(SeedOf(second));
  py::dict d;
  d["distance"] = SketchDistance(TSketch::OfMap(*a), *b);
  d["picture"] = ArrayOf(DifferencePicture(*a, *b));
  return d;
}

// A range from seed text ("A..B", "12"), a pair (A, B) or a Python range
// with step 1 (range(A, B + 1)).
TSeedRange RangeOf(const py::handle& range) {
  if (py::isinstance<py::str>(range)) {
    try {
      return ParseSeedRange(range.cast<std::string>(), "range");
    } catch (const TSearchError& e) {
      if (e.Fault != TSearchError::EmptyRange) throw;
      throw TSearchError(e.Fault, "", e.Text, e.Message());  // names it
    }
  }
  TSeedRange r;
  if (PyRange_Check(range.ptr())) {
    if (range.attr("step").cast<int64_t>() != 1)
      throw py::value_error("a range of seeds has step 1, not " +
                            py::repr(range).cast<std::string>());
    const py::object start = range.attr("start"), stop = range.attr("stop");
    if (stop.cast<py::int_>() <= start.cast<py::int_>())
      throw py::value_error(py::repr(range).cast<std::string>() +
                            " holds no seed");
    r = {SeedOf(start), SeedOf(stop - py::int_(1))};
  } else {
    if (!py::isinstance<py::tuple>(range) || py::len(range) != 2)
      throw py::value_error(
          "a range is seed text 'A..B', a pair (A, B) or range(A, B + 1)");
    const auto pair = range.cast<py::tuple>();
    r = {SeedOf(pair[0]), SeedOf(pair[1])};
  }
  if (r.Last < r.First)
    throw TSearchError(TSearchError::EmptyRange, "", "",
                       "the range is empty: its end lies before its start");
  return r;
}

std::vector<std::string> Columns(bool shape, bool distance) {
  std::vector<std::string> names;
  for (const TStatsColumn& column : StatsColumns(shape, distance))
    names.emplace_back(column.Name);
  return names;
}

// A count given as a Python int, or nothing.
std::optional<int64_t> CountArg(const std::optional<py::int_>& value) {
  if (!value) return std::nullopt;
  const py::object big = py::int_(INT64_MAX / 4);
  const py::object small = py::int_(-1);
  // Beyond what any count means: the request refuses it as too large.
  if (*value > big) return INT64_MAX / 4;
  if (*value < small) return -1;
  return value->cast<int64_t>();
}

// The bounds of min or max: one filter text, or any iterable of them.
std::vector<std::string> BoundTexts(const py::handle& texts) {
  if (py::isinstance<py::str>(texts)) return {TextOf(texts)};
  std::vector<std::string> all;
  for (const py::handle text : texts.cast<py::iterable>()) {
    if (!py::isinstance<py::str>(text))
      throw py::type_error("a bound is a text such as 'desert=150', not " +
                           py::repr(text).cast<std::string>());
    all.push_back(TextOf(text));
  }
  return all;
}

// The request of find's arguments, checked as the tool checks its own.
TSearchRequest RequestOf(const py::handle& range, const py::handle& min,
                         const py::handle& max,
                         const std::optional<py::object>& like,
                         const std::optional<py::object>& shapeOf,
                         const std::optional<py::int_>& within,
                         const std::optional<py::int_>& nearest,
                         const std::optional<py::int_>& limit,
                         const std::optional<py::int_>& top,
                         const std::optional<std::string>& by, bool shape,
                         const py::int_& threads) {
  TSearchRequest request;
  request.Range = RangeOf(range);
  request.Shape = shape;
  for (const std::string& text : BoundTexts(min))
    AddBound(TBoundSide::Min, text, request.Filter);
  for (const std::string& text : BoundTexts(max))
    AddBound(TBoundSide::Max, text, request.Filter);
  if (like) request.Filter.LikeSeed = SeedOf(*like);
  if (shapeOf)
    request.Filter.Sketch = std::make_shared<const TSketch>(
        ReadSketch(py::str(*shapeOf).cast<std::string>()));
  request.Within = CountArg(within);
  request.Nearest = CountArg(nearest);
  request.Limit = CountArg(limit);
  request.Top = CountArg(top);
  if (by) std::tie(request.By, request.Fewest) = RankingOf(*by);
  request.Threads = CountArg(threads).value_or(0);
  request.Check();
  return request;
}

// The most rows find returns at once (as the Atlas's and the page's lists
// hold); a search that finds more is for find_iter.
constexpr auto kMaxFindRows = static_cast<size_t>(kMaxKept);

py::object Find(const py::handle& range, const py::handle& min,
                const py::handle& max, const std::optional<py::object>& like,
                const std::optional<py::object>& shapeOf,
                const std::optional<py::int_>& within,
                const std::optional<py::int_>& nearest,
                const std::optional<py::int_>& limit,
                const std::optional<py::int_>& top,
                const std::optional<std::string>& by, bool shape,
                const py::int_& threads, bool structured) {
  const TSearchRequest request =
      RequestOf(range, min, max, like, shapeOf, within, nearest, limit, top, by,
                shape, threads);
  const auto columns = StatsColumns(request.Shape, request.Distance());
  std::vector<TMapStats> found;
  bool interrupted = false;
  {
    py::gil_scoped_release unlocked;
    TSearchDriver driver(request);
    driver.OnRows = [&](std::span<const TMapStats> rows, int64_t) {
      if (request.Ranked()) return true;
      if (found.size() + rows.size() > kMaxFindRows) {
        found.clear();
        found.shrink_to_fit();
        throw std::runtime_error(
            "find keeps at most " + std::to_string(kMaxFindRows) +
            " rows, and this search finds more: take them one at a time "
            "with find_iter, or give a limit");
      }
      found.insert(found.end(), rows.begin(), rows.end());
      return true;
    };
    driver.OnProgress = [&](const TSearchProgress&) {
      // Ctrl-C in the interpreter stops the search.
      py::gil_scoped_acquire locked;
      interrupted = PyErr_CheckSignals() != 0;
      return !interrupted;
    };
    driver.Run();
    if (request.Ranked()) found = driver.Kept();
  }
  if (interrupted) throw py::error_already_set();

  if (!structured) {
    py::list rows;
    for (const TMapStats& stats : found) rows.append(RowOf(stats, columns));
    return rows;
  }
  py::list fields;
  for (const TStatsColumn& column : columns)
    fields.append(py::make_tuple(
        column.Name, column.Kind == TStatsColumn::Checksum ? "<u4" : "<i4"));
  const auto dtype = py::dtype::from_args(fields);
  py::array rows(dtype, {static_cast<py::ssize_t>(found.size())}, {});
  auto* out = static_cast<uint32_t*>(rows.mutable_data());
  for (const TMapStats& stats : found)
    for (const TStatsColumn& column : columns)  // int32 fields: the same bits
      *out++ = static_cast<uint32_t>(ColumnValue(stats, column).value_or(0));
  return rows;
}

// The census for rarity: `path`, else one of all 2^32 seeds where one is,
// else the one shipped with Vorlune (installed under sys.prefix, or in the
// source tree).
const TCensus& CensusAt(const std::optional<std::string>& path) {
  static std::map<std::string, TCensus> read;
  const std::string prefix =
      py::module_::import("sys").attr("prefix").cast<std::string>();
  const auto file = CensusFile(path.value_or(""), DataFolders(prefix + "/bin"));
  if (!file)
    throw py::value_error(
        "no census is installed: make one with vorlune-cli census and give "
        "its file");
  auto found = read.find(*file);
  if (found == read.end()) found = read.emplace(*file, ReadCensus(*file)).first;
  return found->second;
}

// Rarity from less than a whole census is said to be so, as a warning.
void WarnIfPartial(const TCensus& census) {
  std::string why;
  if (!census.Done())
    why = "it is unfinished: " + std::to_string(census.Next) + " of " +
          std::to_string(census.Positions().Count()) + " worlds counted";
  else if (census.ShardCount > 1)
    why = "it is only shard " + std::to_string(census.ShardIndex) + "/" +
          std::to_string(census.ShardCount) + " of it";
  if (!why.empty())
    py::module_::import("warnings")
        .attr("warn")("rarity from the census of " + census.Rule.Text() + ": " +
                      why);
}

py::dict Rarity(const py::handle& seed,
                const std::optional<std::string>& path) {
  const TCensus& census = CensusAt(path);
  const int32_t s = SeedOf(seed);
  const auto map = MapOf(s);
  TMapStats stats = MapStatsOf(*map, s);
  stats.Shape = ShapeOfTerrain(*map);
  const std::vector<TRarity> rarity = RarityOf(census, stats);
  py::dict shares;
  for (const TRarity& r : rarity)
    shares[MeasureNames[r.Measure]] = py::make_tuple(r.AtLeast, r.AtMost);
  py::dict d;
  d["shares"] = shares;
  d["rarest"] = MeasureNames[Headline(rarity).Measure];
  d["census"] = census.Rule.Text();
  d["worlds"] = census.Worlds;
  d["whole"] = census.Whole();
  WarnIfPartial(census);
  return d;
}

py::dict Census(const std::optional<std::string>& path) {
  const TCensus& census = CensusAt(path);
  py::dict histograms;
  for (int m = 0; m < MeasureCount; ++m) {
    py::array_t<int64_t> counts(TCensus::kValues);
    std::copy(census.Histogram[m].begin(), census.Histogram[m].end(),
              counts.mutable_data());
    histograms[MeasureNames[m]] = counts;
  }
  py::dict d;
  d["rule"] = census.Rule.Text();
  d["worlds"] = census.Worlds;
  d["whole"] = census.Whole();
  d["histograms"] = histograms;
  return d;
}

}  // namespace

PYBIND11_MODULE(vorlune, m) {
  m.doc() =
      "Vorlune's worlds: every 32-bit seed gives the same 96 x 64 map of six "
      "terrain classes (0 sea, 1 plain, 2 forest, 3 mountain, 4 ice, 5 "
      "desert) on every machine. A seed is an int from -2147483648 to "
      "2147483647, or seed text as the window takes it ('-12', '$1F').";
  m.attr("__version__") = VORLUNE_VERSION;
  m.attr("CLASSES") = py::cast(std::vector<std::string>(
      TerrainClassNames.begin(), TerrainClassNames.end()));
  m.attr("WIDTH") = MapWidth;
  m.attr("HEIGHT") = MapHeight;

  py::register_exception<TSearchError>(m, "SearchError", PyExc_ValueError);
  py::register_exception<TSketchError>(m, "SketchError", PyExc_ValueError);

  m.def("generate", &Generate, py::arg("seed"),
        "The map of a seed: a (64, 96) uint8 array of classes, rows from the "
        "top as the picture shows them (map[y, x]).");
  m.def("generate_many", &ManyMaps, py::arg("seeds"),
        "The maps of many seeds (any iterable of seeds): an (n, 64, 96) "
        "uint8 array. Generated several at a time, without the GIL.");
  m.def("stats", &Stats, py::arg("seed"),
        "The columns of `vorlune-cli stats`: seed, the count of each class "
        "and checksum (the CRC-32 the tool prints in hex).");
  m.def("shape", &Shape, py::arg("seed"),
        "The shape measures of `vorlune-cli stats --shape`: islands, "
        "largest_land, lakes, coast.");
  m.def("picture", &Picture, py::arg("seed"),
        "The map's picture as the window draws it: a (384, 576, 3) uint8 RGB "
        "array, the pixels of the BMP that the window saves.");
  m.def("difference", &Difference, py::arg("first"), py::arg("second"),
        "Two worlds compared: 'distance', the cells whose class differs (the "
        "distance of find's like), and 'picture', a (384, 576, 3) uint8 RGB "
        "array of the two laid over each other: a cell that differs split "
        "on its diagonal, upper left the first world's class, lower right "
        "the second's; the others dimmed.");
  m.def("find", &Find, py::arg("range") = "-2147483648..2147483647",
        py::kw_only(), py::arg("min") = py::tuple(),
        py::arg("max") = py::tuple(), py::arg("like") = py::none(),
        py::arg("shape_of") = py::none(), py::arg("within") = py::none(),
        py::arg("nearest") = py::none(), py::arg("limit") = py::none(),
        py::arg("top") = py::none(), py::arg("by") = py::none(),
        py::arg("shape") = false, py::arg("threads") = py::int_(0),
        py::arg("structured") = false,
        "The rows of `vorlune-cli find` over a range ('A..B', (A, B) or "
        "range(A, B + 1)): min and max take its filter texts ('desert=150', "
        "'plain@0..47,0..63=500', 'islands=30'); like (a seed) or shape_of "
        "(a sketch file, a str or a path) with within and/or nearest (the "
        "K nearest, nearest first); limit; top with by ('desert': the K "
        "with the most, most first; '-islands': the fewest first; ties in "
        "range order); shape adds the shape columns. "
        "Rows are tuples in the tool's column order (columns(shape, "
        "distance)), or with structured=True a NumPy structured array. Runs "
        "on `threads` threads (0: all) without the GIL; Ctrl-C stops it. It "
        "keeps at most 1,000,000 rows (RuntimeError beyond: find_iter takes "
        "any number, one at a time).");
  py::class_<TRowStream>(m, "RowStream",
                         "The rows of a search as they come (find_iter).")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &TRowStream::Next)
      .def("close", &TRowStream::Close, "Stops the search.");
  m.def(
      "find_iter",
      [](const py::handle& range, const py::handle& min, const py::handle& max,
         const std::optional<py::object>& like,
         const std::optional<py::object>& shapeOf,
         const std::optional<py::int_>& within,
         const std::optional<py::int_>& nearest,
         const std::optional<py::int_>& limit,
         const std::optional<py::int_>& top,
         const std::optional<std::string>& by, bool shape,
         const py::int_& threads) {
        return std::make_unique<TRowStream>(
            RequestOf(range, min, max, like, shapeOf, within, nearest, limit,
                      top, by, shape, threads));
      },
      py::arg("range") = "-2147483648..2147483647", py::kw_only(),
      py::arg("min") = py::tuple(), py::arg("max") = py::tuple(),
      py::arg("like") = py::none(), py::arg("shape_of") = py::none(),
      py::arg("within") = py::none(), py::arg("nearest") = py::none(),
      py::arg("limit") = py::none(), py::arg("top") = py::none(),
      py::arg("by") = py::none(), py::arg("shape") = false,
      py::arg("threads") = py::int_(0),
      "find's rows one at a time as they are found, in bounded memory: for "
      "searches too large to hold (a search of all 2^32 seeds). The same "
      "arguments as find; close() or Ctrl-C stops it.");
  m.def("rarity", &Rarity, py::arg("seed"), py::arg("census") = py::none(),
        "How rare a seed's world is: for each measure, the shares of the "
        "census's worlds whose value is at least and at most the world's "
        "(the columns of `vorlune-cli stats --rarity`), its rarest measure, "
        "and which census: the file `census`, else one of all 2^32 seeds "
        "where one is installed, else the one shipped with Vorlune.");
  m.def("census", &Census, py::arg("census") = py::none(),
        "A census as NumPy arrays: for each measure, how many of its worlds "
        "have each value 0 ... 6144 (int64), with its rule and size.");
  m.def("columns", &Columns, py::arg("shape") = false,
        py::arg("distance") = false,
        "The names of the columns of find's rows: with shape, the shape "
        "measures; with distance (a search with shape_of or nearest), the "
        "distance to the sketch.");
  m.def(
      "clock_seed",
      [](int64_t ms) {
        if (ms < 0 || ms >= 86'400'000)
          throw py::value_error("ms is 0 ... 86399999 after midnight, not " +
                                std::to_string(ms));
        return ClockSeed(static_cast<uint32_t>(ms));
      },
      py::arg("ms"),
      "The seed the window takes from the clock, ms milliseconds after "
      "local midnight (0 ... 86399999), as `vorlune-cli clock` prints it.");
}
