/*
 * Counts how many worlds have each value of each measure, with optional lists of record holders,
 * and writes and reads that census as checksummed text. Add counts a world, AddCounts merges
 * another census, and AtLeast and AtMost turn the histograms into shares. Format and ParseCensus
 * are a pair: the reader expects the header lines in the order they are written and refuses a file
 * whose parts disagree. KeepRecords sets up the record lists, so it has to come before the worlds
 * that are to be offered to them.
 */
#include "search/Census.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <tuple>

#include "core/Crc32.h"
#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/Bounds.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

// It must not return: the parser uses an optional's value straight after a test that ends here.
[[noreturn]] void Damaged(const std::string& why) {
  throw TSearchError(TSearchError::SeedList, "census", "",
                     "not a census file of vorlune-cli census: " + why);
}

// The whole text has to be the number: "-12" is read, but "12x" stops short of the end and gives
// nothing, as does an empty text. Unlike a count, it may be negative.
std::optional<int64_t> Number(std::string_view text) {
  int64_t n = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return n;
}

}  // namespace

// This text is the identity of a rule: Format writes it, ParseCensus takes it apart by its first
// word, and SameCensus compares it. A change of wording here needs the same change in the parser.
std::string TCensusRule::Text() const {
  switch (Kind) {
    case Sample:
      return "sample " + std::to_string(Count);
    case List:
      return "list " + ListId;
    case Range:
      break;
  }
  return "range " + std::to_string(Seeds.First) + ".." +
         std::to_string(Seeds.Last);
}

std::string TCensusRule::Command() const {
  switch (Kind) {
    case Sample:
      return "vorlune-cli census --sample " + std::to_string(Count);
    case List:
      // The rule holds the list's id and not its path, so LIST stands where the path goes.
      return "vorlune-cli census --seeds-from LIST (" + ListId + ")";
    case Range:
      break;
  }
  return "vorlune-cli census " + std::to_string(Seeds.First) + ".." +
         std::to_string(Seeds.Last);
}

int64_t TCensusRule::Size() const {
  // A range follows from its ends, and its Count is not used; samples and lists carry their size
  // in Count.
  return Kind == Range ? Seeds.Count() : Count;
}

TCensus::TCensus() {
  // One slot for each value up front lets Add and the parser index by the value itself.
  for (auto& counts : Histogram) counts.assign(kValues, 0);
}

void TCensus::KeepRecords(int k) {
  // Any record holders kept so far are dropped. With k = 0 the lists stay empty, and code that
  // indexes them tests Records first.
  Records = k;
  Most.clear();
  Fewest.clear();
  if (k == 0) return;
  for (int m = 0; m < MeasureCount; ++m) {
    Most.emplace_back(static_cast<size_t>(k));
    Fewest.emplace_back(static_cast<size_t>(k));
  }
}

namespace {

// The order of a record holder among all: a census's shards in order, and
// in a shard those read from its file (by their row) before those counted
// (by their position).
int64_t RecordOrder(uint64_t shard, int64_t at, bool counted) {
  // The shard sits from bit 40 up, the counted flag in bit 39, and the position below it, so `at`
  // must stay under 2^39. Row 3 read from the file of shard 0 gives 3; position 5 counted in shard
  // 1 gives 2^40 + 2^39 + 5.
  return static_cast<int64_t>(shard << 40) + (counted ? int64_t{1} << 39 : 0) +
         at;
}

}  // namespace

void TCensus::Add(const TMapStats& stats, int64_t position) {
  for (int m = 0; m < MeasureCount; ++m) {
    // Every measure of a whole world lies in 0 ... 6144 (a world without
    // land, whose land lies nowhere, has never been seen; it would be
    // said, not counted wrong).
    const int value = MeasureValue(stats, m);
    // Tested before the value is used as an index into the histogram.
    if (value < 0 || value >= kValues)
      throw std::out_of_range("world " + std::to_string(stats.Seed) + "'s " +
                              MeasureNames[m] + " is " + std::to_string(value) +
                              ", outside what a census counts");
    ++Histogram[m][static_cast<size_t>(value)];
    if (Records > 0) {
      const int64_t order = RecordOrder(ShardIndex, position, true);
      // Both lists favour the smallest distance, so the most are offered negated: 268 goes in as
      // -268 and beats 200 as -200. The payload keeps the true value for printing.
      Most[m].Offer(-value, order, stats.Seed, {stats.Seed, value});
      Fewest[m].Offer(value, order, stats.Seed, {stats.Seed, value});
    }
  }
  ++Worlds;
}

// Adds counts, worlds and record holders; Next, the rule and the shard of this census stay as they
// are.
void TCensus::AddCounts(const TCensus& other) {
  for (int m = 0; m < MeasureCount; ++m)
    for (int v = 0; v < kValues; ++v) Histogram[m][v] += other.Histogram[m][v];
  Worlds += other.Worlds;
  // Lists of different lengths are not merged, though the counts above still are. Each entry
  // brings its own order, which already holds its shard.
  if (Records > 0 && other.Records == Records)
    for (int m = 0; m < MeasureCount; ++m)
      for (const auto& [mine, theirs] :
           {std::pair{&Most[m], &other.Most[m]},
            std::pair{&Fewest[m], &other.Fewest[m]}})
        for (const auto& e : theirs->Sorted())
          mine->Offer(e.Distance, e.Order, e.Seed, e.Payload);
}

TSeedRange TCensus::Positions() const {
  // Positions count from 0 within the rule and are not seeds: a sample of 1000 has 0 to 999, of
  // which this shard takes its part.
  return ShardOf({0, Rule.Size() - 1}, ShardIndex, ShardCount);
}

// Next is the number of positions done within this shard, not a position in the whole rule, so it
// is held against the shard's count.
bool TCensus::Done() const { return Next >= Positions().Count(); }

// The share of worlds, from 0 to 1, with `value` itself included. With 2 worlds at 3, 6 at 5 and 2
// at 9, AtLeast for 5 is 8/10 = 0.8. An empty census gives 0, a value below 0 gives 1, and one
// past the histogram gives 0.
double TCensus::AtLeast(int measure, int value) const {
  if (Worlds == 0) return 0;
  int64_t n = 0;
  for (int v = std::max(value, 0); v < kValues; ++v) n += Histogram[measure][v];
  return static_cast<double>(n) / static_cast<double>(Worlds);
}

// It includes `value` too, so in the same example AtMost for 5 is also 0.8, and the two shares may
// add up to more than 1.
double TCensus::AtMost(int measure, int value) const {
  if (Worlds == 0) return 0;
  int64_t n = 0;
  for (int v = 0; v <= std::min(value, kValues - 1); ++v)
    n += Histogram[measure][v];
  return static_cast<double>(n) / static_cast<double>(Worlds);
}

// Values no world has are left out, and rows rise by measure and then by value. ParseCensus
// demands this order and refuses a count of 0.
std::string TCensus::Rows() const {
  std::string rows = "measure,value,worlds\n";
  for (int m = 0; m < MeasureCount; ++m)
    for (int v = 0; v < kValues; ++v)
      if (const int64_t n = Histogram[m][v])
        rows += std::string(MeasureNames[m]) + "," + std::to_string(v) + "," +
                std::to_string(n) + "\n";
  // The second table, heading included, exists only when record holders are kept, which the
  // header's records line tells the reader.
  if (Records == 0) return rows;
  rows += "record,measure,seed,value\n";
  for (int m = 0; m < MeasureCount; ++m)
    for (const auto& [side, records] :
         {std::pair{"most,", &Most[m]}, std::pair{"fewest,", &Fewest[m]}})
      for (const auto& e : records->Sorted())
        rows += side + std::string(MeasureNames[m]) + "," +
                std::to_string(e.Seed) + "," + std::to_string(e.Payload.Value) +
                "\n";
  return rows;
}

std::string TCensus::Format() const {
  const std::string header =
      "# vorlune-census 3\n# rule: " + Rule.Text() +
      "\n# shard: " + std::to_string(ShardIndex) + "/" +
      std::to_string(ShardCount) + "\n# next: " + std::to_string(Next) +
      "\n# worlds: " + std::to_string(Worlds) +
      "\n# records: " + std::to_string(Records) +
      "\n# made by: " + Rule.Command() +
      (Records > 0 ? " --records " + std::to_string(Records) : std::string()) +
      "\n";
  const std::string rows = Rows();
  char checksum[32];
  // The checksum of the header is the starting value for that of the rows, as if the two were one
  // text; the checksum line between them is left out. The format pads to eight digits, the length
  // the parser insists on.
  std::snprintf(
      checksum, sizeof checksum, "# checksum: %08x\n",
      Crc32(rows.data(), rows.size(), Crc32(header.data(), header.size())));
  return header + checksum + rows;
}

namespace {

struct TRecordRow {
  bool Most = true;
  int Measure = 0;
  int32_t Seed = 0;
  int Value = 0;
};

// "most,desert,4778012,268" or "fewest,...": a value a census counts.
std::optional<TRecordRow> RecordRowOf(std::string_view line) {
  TRecordRow r;
  const size_t c1 = line.find(',');
  const std::string_view side = line.substr(0, c1);
  if (c1 == std::string_view::npos || (side != "most" && side != "fewest"))
    return std::nullopt;
  r.Most = side == "most";
  line.remove_prefix(c1 + 1);
  // The rest is "desert,4778012,268": the measure ends at the first comma and the value starts
  // after the last. If the two are the same comma, a field is missing; with too many commas the
  // extra ones fall into the seed, which then fails to parse.
  const size_t c2 = line.find(','), c3 = line.rfind(',');
  if (c2 == std::string_view::npos || c2 == c3) return std::nullopt;
  const std::optional<int> measure = MeasureNamed(line.substr(0, c2));
  const std::string_view seed = line.substr(c2 + 1, c3 - c2 - 1);
  const auto value = ParseCount(line.substr(c3 + 1));
  int64_t n = 0;
  const auto [end, error] =
      std::from_chars(seed.data(), seed.data() + seed.size(), n);
  // Seeds may be negative, hence a signed parse and a test of the 32-bit range before the cast
  // below.
  if (!measure || !value || *value >= TCensus::kValues ||
      error != std::errc() || end != seed.data() + seed.size() ||
      n < INT32_MIN || n > INT32_MAX)
    return std::nullopt;
  r.Measure = *measure;
  r.Seed = static_cast<int32_t>(n);
  r.Value = static_cast<int>(*value);
  return r;
}

}  // namespace

// The header comes first because later checks rest on it: the rule and shard give the number of
// positions, that bounds the counts, and the count of records sizes the lists. Then come the
// histogram rows, the record holders and, last, the checksum, so a fault in a line is reported
// with its number where possible.
TCensus ParseCensus(std::string_view text) {
  TCensus census;
  // The lines one by one, never all at once: a file of blank lines costs
  // nothing but its reading.
  size_t at = 0;
  int64_t number = 0;  // of the line last taken
  const auto next = [&]() -> std::optional<std::string_view> {
    if (at >= text.size()) return std::nullopt;
    // A last line without a newline ends at the text's size and leaves `at` one past it, which is
    // why later uses of `at` take the smaller of the two.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    return line;
  };
  const auto header = [&](std::string_view key) {
    const std::string prefix = "# " + std::string(key) + ": ";
    const auto line = next();
    // When the text has ended, next has not counted a line, so 1 is added to name the one that was
    // expected.
    if (!line || !line->starts_with(prefix))
      Damaged("line " + std::to_string(number + (line ? 0 : 1)) + " is not " +
              Quoted(prefix));
    return line->substr(prefix.size());
  };
  const auto first = next();
  if (first &&
      (*first == "# vorlune-census 1" || *first == "# vorlune-census 2"))
    Damaged(
        "it was made by an older version, without the measures of where the "
        "land lies (largest_land_x ... continents); count it again with the "
        "command on its line '# made by:'");
  // An empty text has no first line and is refused here too.
  if (first != "# vorlune-census 3")
    Damaged("its first line is not '# vorlune-census 3'");
  const std::string_view rule = header("rule");
  if (rule.starts_with("sample ")) {
    census.Rule.Kind = TCensusRule::Sample;
    const auto n = ParseCount(rule.substr(7));
    // The upper limit is the number of 32-bit seeds there are.
    if (!n || *n < 1 || *n > (int64_t{1} << 32)) Damaged("a bad sample size");
    census.Rule.Count = *n;
  } else if (rule.starts_with("range ")) {
    const std::string_view range = rule.substr(6);
    const size_t dots = range.find("..");
    // "-5..10" gives -5 and 10. Without dots the whole text goes to a, b stays empty, and the test
    // below refuses it.
    const auto a = Number(range.substr(0, dots));
    const auto b = dots == std::string_view::npos
                       ? std::nullopt
                       : Number(range.substr(dots + 2));
    if (!a || !b || *a > *b || *a < INT32_MIN || *b > INT32_MAX)
      Damaged("a bad range");
    census.Rule.Seeds = {*a, *b};
  } else if (rule.starts_with("list ")) {
    census.Rule.Kind = TCensusRule::List;
    census.Rule.ListId = std::string(rule.substr(5));
    // A list's id begins with its length, up to the colon: an id that starts "500:" sets Count to
    // 500.
    const auto n = ParseCount(std::string_view(census.Rule.ListId)
                                  .substr(0, census.Rule.ListId.find(':')));
    if (!n) Damaged("a bad list");
    census.Rule.Count = *n;
  } else {
    Damaged("an unknown rule " + Quoted(rule));
  }
  const auto shard = ParseShard(header("shard"));
  if (!shard) Damaged("a bad shard");
  std::tie(census.ShardIndex, census.ShardCount) = *shard;
  const auto counted = ParseCount(header("next"));
  const auto worlds = ParseCount(header("worlds"));
  // Positions needs the rule and shard read above. Each position done has counted one world, so
  // the two numbers must be equal and within the shard.
  if (!counted || !worlds || *counted > census.Positions().Count() ||
      *worlds != *counted)
    Damaged("its counts do not agree");
  census.Next = *counted;
  const auto records = ParseCount(header("records"));
  if (!records || *records > kMaxRecords) Damaged("a bad count of records");
  // Makes the lists that the record rows below are offered to.
  census.KeepRecords(static_cast<int>(*records));
  // The line must be there, but its content is not compared with the rule.
  header("made by");
  // The checksum covers every line but its own.
  uint32_t crc = Crc32(text.data(), std::min(at, text.size()));
  uint32_t checksum = 0;
  {
    const std::string_view hex = header("checksum");
    const auto [end, error] =
        std::from_chars(hex.data(), hex.data() + hex.size(), checksum, 16);
    if (hex.size() != 8 || error != std::errc() ||
        end != hex.data() + hex.size())
      Damaged("a bad checksum " + Quoted(hex));
  }
  // The sum so far stops before the checksum line; the rows after it are added at the end,
  // starting from here.
  const size_t rowsStart = std::min(at, text.size());
  if (next() != "measure,value,worlds")
    Damaged("line " + std::to_string(number) +
            " is not 'measure,value,worlds'");
  int64_t sums[MeasureCount] = {};
  // Starting from -1 lets a first row with value 0 pass the test for rising values, which also
  // refuses a pair given twice.
  int lastMeasure = 0, lastValue = -1;
  bool recordsFollow = false;
  while (const auto row = next()) {
    const std::string_view line = *row;
    // If the header promised no records, this line falls through to the checks below and is
    // refused, as "record" is no measure.
    if (line == "record,measure,seed,value" && census.Records > 0) {
      recordsFollow = true;
      break;
    }
    const size_t c1 = line.find(','), c2 = line.rfind(',');
    int measure = 0;
    while (measure < MeasureCount &&
           line.substr(0, c1) != MeasureNames[measure])
      ++measure;
    // A number that does not parse becomes -1 here, or 0 for the count, both of which the test
    // below refuses. With no comma at all c2 + 1 wraps to 0, so substr stays within the line.
    const int64_t value =
        c1 == c2 ? -1
                 : ParseCount(line.substr(c1 + 1, c2 - c1 - 1)).value_or(-1);
    const int64_t count = ParseCount(line.substr(c2 + 1)).value_or(0);
    if (c1 == std::string_view::npos || measure == MeasureCount || value < 0 ||
        value >= TCensus::kValues || count < 1 || measure < lastMeasure ||
        (measure == lastMeasure && value <= lastValue))
      Damaged("line " + std::to_string(number) +
              " is no row in order: " + Quoted(line, 60));
    // No count, nor any sum, beyond the worlds counted: never an overflow.
    if (count > census.Next - sums[measure])
      Damaged("the rows of " + std::string(MeasureNames[measure]) +
              " count more than its " + std::to_string(census.Next) +
              " worlds");
    lastValue = static_cast<int>(value);
    lastMeasure = measure;
    census.Histogram[measure][static_cast<size_t>(value)] = count;
    sums[measure] += count;
  }
  // Every world has a value of every measure, so each sum must reach the worlds counted: 999 of
  // 1000 is refused.
  for (int m = 0; m < MeasureCount; ++m)
    if (sums[m] != census.Next)
      Damaged("the rows of " + std::string(MeasureNames[m]) + " count " +
              std::to_string(sums[m]) + " worlds, not " +
              std::to_string(census.Next));
  // The record holders: each list in its order, of values that occur.
  int64_t row = 0;
  int lastList = -1, lastRecord = 0;
  while (const auto record = recordsFollow ? next() : std::nullopt) {
    const std::optional<TRecordRow> r = RecordRowOf(*record);
    // Lists are numbered as Rows writes them, most before fewest: for measure 3 they are 6 and 7.
    // A number lower than the last one means the file is out of order.
    const int list = r ? 2 * r->Measure + (r->Most ? 0 : 1) : -1;
    auto* kept =
        r ? &(r->Most ? census.Most : census.Fewest)[r->Measure] : nullptr;
    // The order of the tests matters: r is known to be set before it is used, and a full list is
    // refused before anything is offered to it. Equal neighbours pass, since ties are allowed.
    if (!r || list < lastList ||
        census.Histogram[r->Measure][static_cast<size_t>(r->Value)] == 0 ||
        (list == lastList &&
         (r->Most ? r->Value > lastRecord : r->Value < lastRecord)) ||
        kept->Size() == static_cast<size_t>(census.Records) ||
        !kept->Offer(r->Most ? -r->Value : r->Value,
                     RecordOrder(census.ShardIndex, row, false), r->Seed,
                     {r->Seed, r->Value}))
      Damaged("line " + std::to_string(number) +
              " is no record holder in order: " + Quoted(*record, 60));
    lastList = list;
    lastRecord = r->Value;
    // Rows are numbered across all the lists, so ties keep the order they have in the file.
    ++row;
  }
  crc = Crc32(text.data() + rowsStart, text.size() - rowsStart, crc);
  if (crc != checksum)
    Damaged(
        "its checksum does not match its lines: it was changed after "
        "vorlune-cli wrote it");
  // Next was matched with the worlds line and with every measure's sum, so it can stand for
  // Worlds.
  census.Worlds = census.Next;
  return census;
}

// The shard's index is left out on purpose: two shards of one census are the same census here,
// while CensusDifference tells them apart.
bool SameCensus(const TCensus& a, const TCensus& b) {
  return a.Rule.Text() == b.Rule.Text() && a.ShardCount == b.ShardCount &&
         a.Records == b.Records;
}

// Describes a by the first point in which it differs from b, from the rule down to the shard, and
// gives nothing if the two are the same shard of one census.
std::optional<std::string> CensusDifference(const TCensus& a,
                                            const TCensus& b) {
  if (a.Rule.Text() != b.Rule.Text()) return "the census of " + a.Rule.Text();
  if (a.ShardCount != b.ShardCount)
    return "the census of " + a.Rule.Text() + " in " +
           std::to_string(a.ShardCount) + " shards";
  if (a.Records != b.Records)
    return "the census of " + a.Rule.Text() + " with " +
           std::to_string(a.Records) + " record holders";
  if (a.ShardIndex != b.ShardIndex)
    return "shard " + std::to_string(a.ShardIndex) + "/" +
           std::to_string(a.ShardCount) + " of the census of " + a.Rule.Text();
  return std::nullopt;
}
