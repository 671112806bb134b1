// vorlune-cli explain: why a world is found by a search, or not: each
// condition of the search with the world's value and whether it holds.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "core/GenMap.h"
#include "core/SeedSearch.h"
#include "core/SeedText.h"
#include "search/Census.h"
#include "search/SearchDriver.h"
#include "search/SearchError.h"
#include "search/SearchRequest.h"
#include "search/SearchText.h"
#include "search/Where.h"

namespace {

std::string Verdict(bool holds) { return holds ? "holds" : "fails"; }

// "1st", "2nd", "3rd", "4th" ... "11th", "12th", "13th", "21st".
std::string Ordinal(int64_t n) {
  // The last two digits are tried before the last one, so the teens keep "th" in every hundred:
  // 112 leaves 12 and gives "112th", while 122 leaves 22, then 2, and gives "122nd".
  const int64_t tens = n % 100, ones = n % 10;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : ones == 1              ? "st"
                       : ones == 2              ? "nd"
                       : ones == 3              ? "rd"
                                                : "th";
  return std::to_string(n) + suffix;
}

// A line of the table: what is asked, the world's value, the verdict.
std::string Line(size_t indent, const std::string& asked,
                 const std::string& value, bool holds) {
  std::string line(indent, ' ');
  line += asked;
  // Pads to the value's column but never cuts: a condition of 20 characters is filled up to 44,
  // one of 50 becomes 51. A long text so pushes the value to the right and still has a space
  // before it. The verdict's column at 54 works the same way.
  line.resize(std::max(line.size() + 1, size_t{44}), ' ');
  line += value;
  line.resize(std::max(line.size() + 1, size_t{54}), ' ');
  line += Verdict(holds);
  line += "\n";
  return line;
}

// The lines of a condition's parts under it, in the order of its text: a
// comparison (or "not" of one) with its value, a group with its verdict
// and its parts under it.
template <class TValueOf>
void ExplainParts(const TCondition& c, size_t indent, const TValueOf& valueOf,
                  std::string& lines) {
  for (const TCondition& part : c.Parts) {
    const TCondition* term = &part;
    // A "not" around a single comparison stays one line, so that its value can be shown; `term`
    // then points at the inner comparison, whose measure is read.
    if (part.Kind == TCondition::Not &&
        part.Parts.front().Kind == TCondition::Compare)
      term = &part.Parts.front();
    if (term->Kind == TCondition::Compare) {
      // The verdict is that of the whole part. `term == &part` is true without a "not", and the
      // result of Holds is then taken as it is; with one it is turned round. For "not" of desert
      // >= 150 and a desert of 120, Holds is false, the pointers differ, and false == false gives
      // "holds".
      const int value = *valueOf(term->Term);
      lines += Line(indent, WhereText(part), std::to_string(value),
                    term->Term.Holds(value) == (term == &part));
      continue;
    }
    // A group has no single value, so that column stays empty. The parts below carry their own
    // verdicts: under a "not" of a group they are not turned round, and may all fail where the
    // group's line holds.
    lines += Line(indent, WhereText(part), "", *Decide(part, valueOf));
    ExplainParts(part, indent + 2, valueOf, lines);
  }
}

}  // namespace

int RunExplain(const std::vector<std::string>& args) {
  TCommand command(
      "explain",
      "Says, for each seed, why `find` with the same conditions finds its "
      "world or not: each condition with the world's value and whether it "
      "holds; with --top, the value it is ranked by against the K-th's, "
      "from the search of --in run first.",
      "\nExamples:\n"
      "  vorlune-cli explain --min desert=150 12\n"
      "  vorlune-cli explain --where 'desert >= 150 or ice >= 110' 12 4778012\n"
      "  vorlune-cli explain --like 7 --within 2600 12\n"
      "  vorlune-cli explain --top 10 --by 'desert + 2 * ice' --in 0..99999 "
      "52658\n");
  std::vector<std::string> texts;
  AddSeedArguments(command.App, texts);
  TSearchTexts search;
  command.App
      .add_option("--min", search.Min, "At least N of NAME, as find takes it.")
      ->type_name("NAME=N")
      ->allow_extra_args(false);
  command.App
      .add_option("--max", search.Max, "At most N of NAME, as find takes it.")
      ->type_name("NAME=N")
      ->allow_extra_args(false);
  command.App
      .add_option("--where", search.Where,
                  "A condition, as find takes it: each of its comparisons "
                  "is said, and the condition as a whole.")
      ->type_name("EXPR");
  command.App
      .add_option("--like", search.Like, "A seed to be like, as find's.")
      ->type_name("SEED");
  command.App
      .add_option("--within", search.Within,
                  "The most cells a world may differ from --like's.")
      ->type_name("N");
  command.App.add_option("--top", search.Top, "The K kept, as find's ...")
      ->type_name("K");
  command.App
      .add_option("--by", search.By,
                  "... by this measure, score or rarity, as find takes it ...")
      ->type_name("MEASURE");
  std::string censusPath;
  command.App
      .add_option("--census", censusPath,
                  "... and the census of its rarity ...")
      ->type_name("FILE");
  command.App
      .add_option("--in", search.Range,
                  "... among the seeds of RANGE (A..B), searched first, with "
                  "--threads N as find's.")
      ->type_name("RANGE");
  command.App.add_option("--threads", search.Threads)->type_name("N");
  if (!command.Parse(args)) return ExitOk;
  const TGivenSeeds seeds = RequiredSeeds(texts, "explain");
  // Refused before the request is built or a census loaded: the rank of a value means nothing
  // without the seeds it is ranked among.
  if (!search.Top.empty() && search.Range.empty())
    throw TCliError(ExitUsage,
                    "explain --top needs --in RANGE: the seeds it ranks");
  TSearchRequest request;
  try {
    // The census is loaded only for a ranking by rarity. A TCliError from LoadCensus passes the
    // catch below, which takes the search's own errors alone and turns them into usage errors.
    request = SearchRequestOf(search, nullptr, nullptr,
                              search.By == "rarity"
                                  ? std::make_shared<const TRarityCounts>(
                                        LoadCensus(censusPath, "--by rarity"))
                                  : nullptr);
  } catch (const TSearchError& e) {
    std::string message;
    // The field is the name of the option at fault, so a field "within" starts the message with
    // "--within "; an error without a field is printed as it stands.
    if (!e.Field.empty()) {
      message = "--";
      message += e.Field;
      message += " ";
    }
    message += e.Message();
    throw TCliError(ExitUsage, message);
  }
  // The bounds and --where as one condition, said part by part.
  const std::optional<TCondition> condition = ConditionOf(request.Filter);
  // With nothing to check, every seed would come out as "found" with no line to say why.
  if (!condition && !request.Filter.LikeSeed && !request.Top)
    throw TCliError(ExitUsage,
                    "explain needs the conditions of a search: --min, --max, "
                    "--where, --like with --within, or --top with --by");
  // A ranking: the K kept, and the K-th's value, by the search itself.
  std::unordered_set<int32_t> kept;
  std::string bar;
  // The search runs once, before any seed is explained, and leaves the set of kept seeds and the
  // text with the K-th's value, which each seed's line repeats. Without a K-th value, as when only
  // 7 worlds pass for --top 10, the text is " (the 10th: none, fewer are found)".
  if (request.Top) {
    TSearchDriver driver(request);
    driver.Run();
    for (const TMapStats& stats : driver.Kept()) kept.insert(stats.Seed);
    bar = " (the " + Ordinal(*request.Top) + ": " +
          (driver.Progress().Kth ? std::to_string(*driver.Progress().Kth)
                                 : std::string("none, fewer are found")) +
          ")";
  }
  std::unique_ptr<TGenMap> like;
  // The world to be like is generated once and kept beside `map`, which is generated anew for each
  // seed.
  if (request.Filter.LikeSeed) {
    like = std::make_unique<TGenMap>();
    like->GenerateAnew(*request.Filter.LikeSeed);
  }
  auto map = std::make_unique<TGenMap>();
  std::string out;
  // The counter is wider than a seed: in a range that ends at 2147483647, a 32-bit one would
  // overflow at the last step instead of ending the loop.
  for (const TSeedRange& range : seeds.Ranges)
    for (int64_t s = range.First; s <= range.Last; ++s) {
      const auto seed = static_cast<int32_t>(s);
      map->GenerateAnew(seed);
      // Reads from the world just generated, whole, so every measure has a value; that is why the
      // results of valueOf and Decide are used here without a check for none.
      const auto valueOf = [&](const TComparison& t) -> std::optional<int> {
        return MeasureIn(*map, t.Measure, t.Region);
      };
      std::string lines;
      bool found = true;
      // `found` gathers the verdicts, but a failed condition does not end the work: the later ones
      // are still measured, so that each gets its line. A lone comparison is its own whole and
      // takes one line with its value; anything else has a line for the whole, then its parts.
      if (condition) {
        const bool holds = *Decide(*condition, valueOf);
        found = found && holds;
        if (condition->Kind == TCondition::Compare) {
          lines += Line(2, WhereText(*condition),
                        std::to_string(*valueOf(condition->Term)), holds);
        } else {
          lines += Line(2, WhereText(*condition), "", holds);
          ExplainParts(*condition, 4, valueOf, lines);
        }
      }
      if (like) {
        int differs = 0;
        // Each cell whose terrain differs adds one. The limit itself still passes: 2600 differing
        // cells hold for --within 2600, 2601 fail.
        for (int x = 0; x < MapWidth; ++x)
          for (int y = 0; y < MapHeight; ++y)
            differs += map->Terrain[x][y] != like->Terrain[x][y];
        const bool holds = differs <= request.Filter.Within;
        found = found && holds;
        lines += Line(2,
                      "like " + std::to_string(*request.Filter.LikeSeed) +
                          ", within " + std::to_string(request.Filter.Within),
                      std::to_string(differs), holds);
      }
      if (request.Top) {
        TMapStats stats = MapStatsOf(*map, seed);
        stats.Shape = ShapeOfTerrain(*map);
        // The verdict is whether the search kept the seed, not how its value compares with the
        // K-th's. A world outside RANGE, one that fails another condition or one that ties with
        // the K-th can fail here although its value looks good enough.
        const bool holds = kept.count(seed) > 0;
        found = found && holds;
        lines += Line(2,
                      "top " + std::to_string(*request.Top) + " by " +
                          RankingText(request) + bar,
                      std::to_string(RankValueOf(request, stats)), holds);
      }
      out += std::to_string(seed);
      out += found ? ": found\n" : ": not found\n";
      out += lines;
    }
  // The text is written in one go after the last seed, so an error on the way leaves no half table
  // on standard output. The exit code is ExitOk for "not found" too: it says that the explaining
  // worked, not what came out.
  WriteOut(out);
  return ExitOk;
}
