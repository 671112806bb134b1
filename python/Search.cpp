/*
 * Turns the arguments of a Python search into one checked TSearchRequest and runs it for find.
 * RequestOf takes one of two ways: a whole search given as text, or the separate arguments, each
 * parsed into its field; both end in Check. Find then runs the driver on the calling thread
 * without the GIL, gathers the rows in a vector and, with the GIL back, builds tuples or a
 * structured array from them.
 */
#include "python/Search.h"

#include <string>
#include <vector>

#include "core/MapStats.h"
#include "picture/SketchFile.h"
#include "python/Rarity.h"
#include "python/RowStream.h"
#include "python/Seeds.h"
#include "search/Bounds.h"
#include "search/SearchDriver.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SearchText.h"
#include "search/Where.h"

// A range from seed text ("A..B", "12"), a pair (A, B) or a Python range
// with step 1 (range(A, B + 1)).
static TSeedRange RangeOf(const py::handle& range) {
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
    // Compared as Python ints, before any narrowing, so ends of any size give a true answer.
    if (stop.cast<py::int_>() <= start.cast<py::int_>())
      throw py::value_error(py::repr(range).cast<std::string>() +
                            " holds no seed");
    // One is taken off while stop is still a Python int: range(0, 2**31) stops at 2147483648,
    // which is no seed, yet its last seed 2147483647 is.
    r = {SeedOf(start), SeedOf(stop - py::int_(1))};
  } else {
    if (!py::isinstance<py::tuple>(range) || py::len(range) != 2)
      throw py::value_error(
          "a range is seed text 'A..B', a pair (A, B) or range(A, B + 1)");
    const auto pair = range.cast<py::tuple>();
    r = {SeedOf(pair[0]), SeedOf(pair[1])};
  }
  // This catches a pair given backwards, such as (5, 3); the Python range was tested above and
  // text has already returned.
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
static std::optional<int64_t> CountArg(const std::optional<py::int_>& value) {
  if (!value) return std::nullopt;
  const py::object big = py::int_(INT64_MAX / 4);
  const py::object small = py::int_(-1);
  // Beyond what any count means: the request refuses it as too large.
  if (*value > big) return INT64_MAX / 4;
  // Anything lower becomes -1, so even -10**30 keeps its sign and does not fail in the cast below.
  if (*value < small) return -1;
  return value->cast<int64_t>();
}

// The bounds of min or max: one filter text, or any iterable of them.
static std::vector<std::string> BoundTexts(const py::handle& texts) {
  // A str is itself iterable in Python, so it must be tested first, or 'desert=150' would be taken
  // letter by letter.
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

// The request of a search's text, with the arguments that say how it runs;
// the others would contradict it.
static TSearchRequest RequestOfText(const TFindArguments& a) {
  // The text of the whole seed range counts as no range given; a range in any other form or text
  // is a contradiction, even one that covers the same seeds.
  const bool others =
      py::len(a.Min) || py::len(a.Max) || a.Where || a.Like || a.ShapeOf ||
      a.Within || a.Nearest || a.Limit || a.Top || a.By ||
      !(py::isinstance<py::str>(a.Range) &&
        a.Range.cast<std::string>() == "-2147483648..2147483647");
  if (others)
    throw py::value_error(
        "search gives the whole search: give it with shape, threads and "
        "structured only");
  TSearchTexts texts = SearchTextsOf(*a.Search);
  // The shape argument replaces whatever the search's text says of it.
  texts.Shape = a.Shape;
  TSearchRequest request = SearchRequestOf(
      texts, nullptr, nullptr,
      texts.By == "rarity" ? RarityCountsAt(a.Census) : nullptr);
  request.Threads = CountArg(a.Threads).value_or(0);
  request.Check();
  return request;
}

// The fields are filled in any order but for two steps: the ranking is set before Rarest is read,
// so that the census is fetched just for a ranking by rarity, and Check comes last, when it can
// see the fields together.
TSearchRequest RequestOf(const TFindArguments& a) {
  if (a.Search) return RequestOfText(a);
  TSearchRequest request;
  request.Range = RangeOf(a.Range);
  request.Shape = a.Shape;
  for (const std::string& text : BoundTexts(a.Min))
    AddBound(TBoundSide::Min, text, request.Filter);
  for (const std::string& text : BoundTexts(a.Max))
    AddBound(TBoundSide::Max, text, request.Filter);
  if (a.Where)
    request.Filter.Where =
        std::make_shared<const TCondition>(ParseWhere(*a.Where));
  if (a.Like) request.Filter.LikeSeed = SeedOf(*a.Like);
  if (a.ShapeOf)
    request.Filter.Sketch = std::make_shared<const TSketch>(
        ReadSketch(py::str(*a.ShapeOf).cast<std::string>()));
  request.Within = CountArg(a.Within);
  request.Nearest = CountArg(a.Nearest);
  request.Limit = CountArg(a.Limit);
  request.Top = CountArg(a.Top);
  if (a.By) SetRanking(request, RankingOf(*a.By));
  if (request.Rarest) request.Rarity = RarityCountsAt(a.Census);
  request.Threads = CountArg(a.Threads).value_or(0);
  request.Check();
  return request;
}

// The most rows find returns at once (as the Atlas's and the page's lists
// hold); a search that finds more is for find_iter.
constexpr auto kMaxFindRows = static_cast<size_t>(kMaxKept);

py::object Find(const TFindArguments& a, bool structured) {
  const TSearchRequest request = RequestOf(a);
  // The same call with the same arguments as in TRowStream, so find and find_iter give the same
  // columns in the same order.
  const auto columns =
      StatsColumns(request.Shape, request.Distance(), request.RankColumn());
  std::vector<TMapStats> found;
  bool interrupted = false;
  {
    // Until this block ends no Python object may be touched without taking the GIL back, as
    // OnProgress does. The rows are therefore kept as plain TMapStats and converted after it.
    py::gil_scoped_release unlocked;
    TSearchDriver driver(request);
    driver.OnRows = [&](std::span<const TMapStats> rows, int64_t) {
      if (request.Ranked()) return true;
      // Tested before the insert, so found never grows past the limit, and its memory is given
      // back before the error travels up.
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
      // A signal handler that raises leaves its exception set in the interpreter. Returning false
      // stops the driver, and the exception is thrown on below, once the GIL is held again.
      interrupted = PyErr_CheckSignals() != 0;
      return !interrupted;
    };
    driver.Run();
    // A ranked search ignores its batches above and takes the driver's final list here.
    if (request.Ranked()) found = driver.Kept();
  }
  if (interrupted) throw py::error_already_set();

  if (!structured) {
    py::list rows;
    for (const TMapStats& stats : found) rows.append(RowOf(stats, columns));
    return rows;
  }
  py::list fields;
  // Each field is four bytes wide and the dtype has no padding, so a row of 8 columns is 32 bytes.
  // The loop below relies on this to write the whole array as one run of 32-bit values; a field of
  // another width would shift those after it.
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
