// The Python module `vorlune`: a seed's map, picture, stats and shape as
// NumPy arrays and dicts, many maps at once, and the search of a range with
// the filters of `vorlune-cli find`, in the same code as the tool. The
// functions are in Seeds.cpp, Search.cpp, Rarity.cpp and RowStream.cpp;
// this file says what Python sees of them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>

#include "core/ClockSeed.h"
#include "core/MapStats.h"
#include "core/SeedText.h"
#include "picture/SketchFile.h"
#include "python/Export.h"
#include "python/Rarity.h"
#include "python/RowStream.h"
#include "python/Search.h"
#include "python/Seeds.h"
#include "search/SearchError.h"
#include "vorlune/Version.h"

// Runs once, on import. The py::arg names are matched to the C++ parameters by position, so a
// parameter added or moved in a function has to be added or moved here too.
PYBIND11_MODULE(vorlune, m) {
  m.doc() =
      "Vorlune's worlds: every 32-bit seed gives the same 96 x 64 map of six "
      "terrain classes (0 sea, 1 plain, 2 forest, 3 mountain, 4 ice, 5 "
      "desert) on every machine. A seed is an int from -2147483648 to "
      "2147483647, or seed text as the window takes it ('-12', '$1F').";
  m.attr("__version__") = VORLUNE_VERSION;
  // Copied into a vector of strings because the casters of pybind11/stl.h turn that into a Python
  // list.
  m.attr("CLASSES") = py::cast(std::vector<std::string>(
      TerrainClassNames.begin(), TerrainClassNames.end()));
  // The arrays put rows first, so a map's shape is (HEIGHT, WIDTH), not the other way round.
  m.attr("WIDTH") = MapWidth;
  m.attr("HEIGHT") = MapHeight;

  // Both derive from ValueError in Python, so one `except ValueError` catches them together with
  // the py::value_error that the bindings throw themselves.
  py::register_exception<TSearchError>(m, "SearchError", PyExc_ValueError);
  py::register_exception<TSketchError>(m, "SketchError", PyExc_ValueError);

  m.def("generate", &Generate, py::arg("seed"),
        "The map of a seed: a (64, 96) uint8 array of classes, rows from the "
        "top as the picture shows them (map[y, x]).");
  m.def("generate_many", &ManyMaps, py::arg("seeds"),
        "The maps of many seeds (any iterable of seeds): an (n, 64, 96) "
        "uint8 array. Generated several at a time, without the GIL.");
  // Each call generates the world anew and copies its fields, so writing to the arrays changes
  // nothing else.
  m.def("fields", &Fields, py::arg("seed"),
        "The world's two fields as the generator computes them: 'height' and "
        "'aridity', each a (64, 96) int32 array, rows from the top "
        "(fields[y, x], as generate).");
  // Everything after path is by keyword only, as in export(5, "svg", "a.svg", scale=2), so that a
  // row of bare numbers and bools can't be mixed up. The C++ declaration has no defaults: these
  // are the only ones. Values are not checked here; Export does that.
  m.def("export", &Export, py::arg("seed"), py::arg("format"),
        py::arg("path") = py::none(), py::kw_only(), py::arg("scale") = 1,
        py::arg("stretch") = false, py::arg("grid") = true,
        py::arg("legend") = false, py::arg("title") = false,
        py::arg("relief") = 1, py::arg("colour_blind") = false,
        "The world as `vorlune-cli export` writes it, byte for byte: format "
        "'heights' or 'aridity' (16-bit PNG heightmaps; scale, stretch), "
        "'svg' (scale, grid, legend, title, colour_blind), 'json', 'csv', "
        "'npz', 'tmx' or 'tmj' (Tiled maps; grid, colour_blind; with their "
        "tileset picture written beside the path), 'glb' (glTF terrain; "
        "relief, colour_blind). Returns the bytes, or with a path writes the "
        "file (whole or not at all) and returns None.");
  m.def("stats", &Stats, py::arg("seed"),
        "The columns of `vorlune-cli stats`: seed, the count of each class "
        "and checksum (the CRC-32 the tool prints in hex).");
  m.def("shape", &Shape, py::arg("seed"),
        "The shape measures of `vorlune-cli stats --shape`: islands, "
        "largest_land, lakes, coast; where the largest piece of land lies, "
        "largest_land_x and _y (its centre), largest_land_x0, _x1, _y0 and "
        "_y1 (its first and last column and row); continents.");
  // 576 / 96 and 384 / 64 are both 6, so a cell is a square of six pixels: the pixel [6 * y + 3, 6
  // * x + 3] lies in the cell (x, y).
  m.def("picture", &Picture, py::arg("seed"),
        "The map's picture as the window draws it: a (384, 576, 3) uint8 RGB "
        "array, the pixels of the BMP that the window saves.");
  // The distance runs from 0, the same map, to 96 * 64 = 6144, every cell different.
  m.def("difference", &Difference, py::arg("first"), py::arg("second"),
        "Two worlds compared: 'distance', the cells whose class differs (the "
        "distance of find's like), and 'picture', a (384, 576, 3) uint8 RGB "
        "array of the two laid over each other: a cell that differs split "
        "on its diagonal, upper left the first world's class, lower right "
        "the second's; the others dimmed.");
  // find and find_iter take the same arguments (TFindArguments), named
  // here once.
  const auto search = [&](const char* name, auto&& body, const char* doc,
                          auto... extra) {
    // An argument left at None reaches the body as an empty optional, which is how "not given"
    // differs from a given 0. The order here must be that of the lambdas' parameters below.
    // `extra` comes after threads, so an argument that only one of the two functions takes has to
    // be the last parameter of its lambda. A new shared argument needs a place here, in both
    // lambdas and in both braced lists.
    m.def(name, body, py::arg("range") = "-2147483648..2147483647",
          py::kw_only(), py::arg("min") = py::tuple(),
          py::arg("max") = py::tuple(), py::arg("like") = py::none(),
          py::arg("shape_of") = py::none(), py::arg("within") = py::none(),
          py::arg("nearest") = py::none(), py::arg("limit") = py::none(),
          py::arg("top") = py::none(), py::arg("by") = py::none(),
          py::arg("where") = py::none(), py::arg("search") = py::none(),
          py::arg("census") = py::none(), py::arg("shape") = false,
          py::arg("threads") = py::int_(0), extra..., doc);
  };
  // The counts are taken as py::int_, not as a C++ integer: a Python int of any size gets past the
  // binding, and its range is left to the code behind it, while a float is refused with a
  // TypeError. like and shape_of stay plain objects because each accepts more than one Python
  // type.
  search(
      "find",
      [](const py::object& range, const py::object& min, const py::object& max,
         const std::optional<py::object>& like,
         const std::optional<py::object>& shapeOf,
         const std::optional<py::int_>& within,
         const std::optional<py::int_>& nearest,
         const std::optional<py::int_>& limit,
         const std::optional<py::int_>& top,
         const std::optional<std::string>& by,
         const std::optional<std::string>& where,
         const std::optional<std::string>& text,
         const std::optional<std::string>& census, bool shape,
         const py::int_& threads, bool structured) {
        // The braces fill the arguments by position. within, nearest, limit and top share one
        // type, so two of them swapped would compile and quietly run another search.
        return Find({range, min, max, like, shapeOf, within, nearest, limit,
                     top, by, where, text, census, shape, threads},
                    structured);
      },
      "The rows of `vorlune-cli find` over a range ('A..B', (A, B) or "
      "range(A, B + 1)): min and max take its filter texts ('desert=150', "
      "'plain@0..47,0..63=500', 'islands=30'); where a condition as "
      "find --where takes it ('desert >= 150 and (ice <= 10 or islands >= "
      "30)'); search a search's whole text as `vorlune-cli find "
      "--print-search` writes it, in place of the others; like (a seed) or "
      "shape_of (a sketch file, a str or a path) "
      "with within and/or nearest (the K nearest, nearest first); limit; "
      "top with by ('desert': the K with the most, most first; '-islands': "
      "the fewest first; 'rarity': the rarest first, by census, a census "
      "file or the one in use, in the column rarity_worlds; a score such as "
      "'desert + 2 * ice - lakes': the highest first, in the column score; "
      "ties in range order); shape adds the shape "
      "columns. Rows are tuples in the tool's column order (columns(shape, "
      "distance)), or with structured=True a NumPy structured array. Runs "
      "on `threads` threads (0: all) without the GIL; Ctrl-C stops it. It "
      "keeps at most 1,000,000 rows (RuntimeError beyond: find_iter takes "
      "any number, one at a time).",
      py::arg("structured") = false);
  // Registered before find_iter, so that the signature in its help can name the type. There is no
  // constructor for Python: a stream comes from find_iter. __iter__ returns the object itself, so
  // the rows can be gone through once; a second loop goes on where the first one stopped.
  py::class_<TRowStream>(m, "RowStream",
                         "The rows of a search as they come (find_iter).")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &TRowStream::Next)
      .def("close", &TRowStream::Close, "Stops the search.");
  // The same fifteen parameters as find's lambda, without `structured`, since rows come out one by
  // one and no array is built.
  search(
      "find_iter",
      [](const py::object& range, const py::object& min, const py::object& max,
         const std::optional<py::object>& like,
         const std::optional<py::object>& shapeOf,
         const std::optional<py::int_>& within,
         const std::optional<py::int_>& nearest,
         const std::optional<py::int_>& limit,
         const std::optional<py::int_>& top,
         const std::optional<std::string>& by,
         const std::optional<std::string>& where,
         const std::optional<std::string>& text,
         const std::optional<std::string>& census, bool shape,
         const py::int_& threads) {
        // RequestOf runs within this call, so whatever it throws comes out of find_iter itself and
        // not later, at the first row. The unique_ptr hands the stream to Python, which destroys
        // it with its last reference.
        return std::make_unique<TRowStream>(
            RequestOf({range, min, max, like, shapeOf, within, nearest, limit,
                       top, by, where, text, census, shape, threads}));
      },
      "find's rows one at a time as they are found, in bounded memory: for "
      "searches too large to hold (a search of all 2^32 seeds). The same "
      "arguments as find; close() or Ctrl-C stops it.");
  // The census is a string here, so a pathlib.Path has to be passed through str() first; the same
  // holds for census and records below.
  m.def("rarity", &Rarity, py::arg("seed"), py::arg("census") = py::none(),
        "How rare a seed's world is: for each measure, the shares of the "
        "census's worlds whose value is at least and at most the world's "
        "(the columns of `vorlune-cli stats --rarity`), its rarest measure, "
        "and which census: the file `census`, else one of all 2^32 seeds "
        "where one is installed, else the one shipped with Vorlune.");
  // Gives no warning for a partial census, as rarity and records do: the caller has to look at
  // 'whole'.
  m.def("census", &Census, py::arg("census") = py::none(),
        "A census as NumPy arrays: for each measure, how many of its worlds "
        "have each value 0 ... 6144 (int64), with its rule and size.");
  // measure comes first, so a census file given alone needs its keyword:
  // records(census="my.census"). Given by position it would be taken for a measure's name.
  m.def("records", &Records, py::arg("measure") = py::none(),
        py::arg("census") = py::none(),
        "The census's record holders (one made with vorlune-cli census "
        "--records K): for each measure, or the one named, 'most' and "
        "'fewest', each a list of (seed, value), best first; as "
        "`vorlune-cli records` prints them.");
  m.def("columns", &Columns, py::arg("shape") = false,
        py::arg("distance") = false,
        "The names of the columns of find's rows: with shape, the shape "
        "measures; with distance (a search with shape_of or nearest), the "
        "distance to the sketch.");
  // Takes a signed 64-bit number so that a negative or too large value gets as far as the check
  // and its message.
  m.def(
      "clock_seed",
      [](int64_t ms) {
        // A day is 24 * 60 * 60 * 1000 = 86,400,000 ms, so the last value accepted, 86399999, is
        // 23:59:59.999.
        if (ms < 0 || ms >= 86'400'000)
          throw py::value_error("ms is 0 ... 86399999 after midnight, not " +
                                std::to_string(ms));
        // The check must stay ahead of this cast: -1 would turn into 4294967295.
        return ClockSeed(static_cast<uint32_t>(ms));
      },
      py::arg("ms"),
      "The seed the window takes from the clock, ms milliseconds after "
      "local midnight (0 ... 86399999), as `vorlune-cli clock` prints it.");
}
