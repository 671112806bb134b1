#include "python/Seeds.h"

#include <string>
#include <vector>

#include "core/MapStats.h"
#include "core/SeedText.h"
#include "core/Sketch.h"
#include "picture/RgbRaster.h"
#include "picture/SketchFile.h"
#include "search/SearchRequest.h"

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
static bool IsNumpyBool(const py::handle& value) {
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
static void CopyRows(const TGenMap& map, uint8_t* out) {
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

static py::array_t<uint8_t> ArrayOf(const TRgbRaster& picture) {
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
