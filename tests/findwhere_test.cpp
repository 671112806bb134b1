// find --where: the rows of every stats row for which the condition holds,
// whatever the threads, shards or interruptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TestFiles.h"
#include "core/Measures.h"
#include "search/Where.h"

namespace {

// The rows of `stats --shape RANGE` for which `where` holds, the header
// first: the condition decided on each row's printed values.
std::string FilteredRows(const std::string& range, const std::string& where) {
  // The condition is parsed once and then decided for each row, so the expected rows come from
  // single-row decisions and owe nothing to how find walks the range.
  const TCondition condition = ParseWhere(where);
  std::istringstream rows(Cli({"stats", "--shape", "--", range}).out);
  std::string line, kept;
  while (std::getline(rows, line)) {
    std::vector<std::string> cells;
    std::istringstream split(line);
    for (std::string cell; std::getline(split, cell, ',');)
      cells.push_back(cell);
    // The header is known by its first cell and kept without deciding it, since its cells are
    // names that std::stoi would throw on.
    if (cells[0] == "seed") {
      kept += line + '\n';
      continue;
    }
    // seed, the six classes, checksum, then the shape measures.
    const auto value = [&](const TComparison& t) -> std::optional<int> {
      // Cell 0 is the seed, so class m stands at cell m + 1; later measures move one further to
      // step over the checksum. With six classes, measure 5 reads cell 6, the checksum is cell 7
      // and measure 6 reads cell 8.
      const size_t at = t.Measure < TerrainClassCount
                            ? static_cast<size_t>(t.Measure) + 1
                            : static_cast<size_t>(t.Measure) + 2;
      return std::stoi(cells[at]);
    };
    // Each comparison gets a value here, so a verdict is expected. Were one left open, value()
    // would throw and fail the test rather than quietly drop the row.
    if (Decide(condition, value).value()) kept += line + '\n';
  }
  return kept;
}

}  // namespace

// The expected text is worked out once per condition, then find must print it byte for byte,
// header and row order included: on one thread, on five, in shards, and after a kill and a resume.
TEST(FindWhere, EqualsDecidingEveryStatsRow) {
  TTempDir dir;
  const char* const conditions[] = {
      "desert >= 150 or ice >= 110",
      "sea <= 3750 or islands >= 32",
      "desert >= 100 and (ice <= 60 or islands >= 30) and not lakes = 0",
      "not (plain < 1000 or forest > 700)",
      "largest_land > 1500 and coast < 700",
      // where the land lies
      "largest_land >= 1200 and largest_land_x <= 40",
      "continents >= 3 or (largest_land_y >= 36 and largest_land_x0 > 3 and "
      "not largest_land_x1 = 95)",
      "largest_land_y0 <= 2 and largest_land_y1 >= 61 or continents = 4",
  };
  const std::string range = "-2000..2000";
  for (const char* where : conditions) {
    SCOPED_TRACE(where);
    const std::string expected = FilteredRows(range, where);
    // The header is one of these lines, so at least ten rows must match. Without this, a condition
    // that matches nothing would let every comparison below pass on a bare header.
    ASSERT_GT(std::count(expected.begin(), expected.end(), '\n'), 10);
    const auto find = [&](std::vector<std::string> more) {
      std::vector<std::string> args{"find", "--quiet", "--shape", "--where",
                                    where};
      args.insert(args.end(), more.begin(), more.end());
      // The range begins with a minus sign, so it follows "--", and extra options have to be
      // inserted before that point.
      args.insert(args.end(), {"--", range});
      return Cli(args);
    };
    EXPECT_EQ(find({"--threads", "1"}).out, expected);
    // The 4001 seeds make 63 blocks of 64, the last holding 33. Blocks may finish in any order
    // across five threads, yet the rows must come out in seed order.
    EXPECT_EQ(find({"--threads", "5", "--block-seeds", "64"}).out, expected);
    // Joined in order, the shards equal the whole output only if they are consecutive pieces of
    // the range and the header appears just once.
    std::string shards;
    for (int i = 0; i < 3; ++i)
      shards += find({"--shard", std::to_string(i) + "/3"}).out;
    EXPECT_EQ(shards, expected);
    // Killed on the way, then resumed from its checkpoint.
    const std::string out = dir.path() + "/out.csv", ckpt = dir.path() + "/c";
    // The directory is shared by all conditions, so files left by the previous one are removed
    // first. On the first pass there are none, and the failed remove does no harm.
    std::remove(out.c_str());
    std::remove(ckpt.c_str());
    const std::vector<std::string> resumable{"-o",
                                             out,
                                             "--checkpoint",
                                             ckpt,
                                             "--block-seeds",
                                             "100",
                                             "--checkpoint-ms",
                                             "0"};
    std::vector<std::string> stopped = resumable;
    // Only this copy gets the signal; the resume below uses the same options without it.
    stopped.insert(stopped.end(), {"--signal-after", "7:9"});
    // 128 + 9 is the shell's way of reporting death by signal 9, which a process cannot catch, so
    // the run gets no chance to tidy up.
    EXPECT_EQ(find(stopped).exitCode, 128 + 9);
    // A checkpoint of another condition is not resumed.
    std::vector<std::string> other{"find", "--quiet", "--shape", "--where",
                                   "sea < 1"};
    // Output, checkpoint, block size and range are those of the stopped run, which leaves the
    // condition as the only difference. This must run before the resume: the resume then also
    // shows that the refusal left both files usable.
    other.insert(other.end(), resumable.begin(), resumable.end());
    other.insert(other.end(), {"--", range});
    EXPECT_EQ(Cli(other).exitCode, 2);
    ASSERT_EQ(find(resumable).exitCode, 0);
    EXPECT_EQ(ReadAll(out), expected);
  }
}

// With --min and --max, all of them hold; a condition that is no
// condition fails before any work, naming the column.
TEST(FindWhere, JoinsTheBoundsAndRefusesWhatIsNoCondition) {
  // Each bound becomes one more term joined by "and": desert=120 under --min means desert >= 120.
  // The parentheses keep the whole "or" as a single term.
  EXPECT_EQ(
      Cli({"find", "--quiet", "--shape", "--min", "desert=120", "--where",
           "ice <= 70 or islands > 30", "--", "0..3000"})
          .out,
      FilteredRows("0..3000", "desert >= 120 and (ice <= 70 or islands > 30)"));
  const CliRun bad =
      Cli({"find", "--where", "desert >= 150 andd ice < 3", "0..10"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("--where takes a condition"), std::string::npos)
      << bad.err;
  // Columns count from 1: "desert >= 150 " fills 1 to 14, so the misspelt "andd" starts at 15.
  EXPECT_NE(bad.err.find("at column 15"), std::string::npos) << bad.err;
}

// explain says "found" of exactly the worlds find finds with the same
// conditions, and says each condition's value and verdict.
TEST(FindWhere, ExplainAgreesWithFind) {
  const std::vector<std::vector<std::string>> searches = {
      {"--min", "desert=140"},
      {"--max", "sea=3900", "--min", "plain@0..47,0..63=480"},
      {"--where", "desert >= 120 and (ice <= 60 or islands >= 25)"},
      {"--where", "not (lakes = 0 or coast < 720)", "--max", "ice=80"},
      {"--like", "12", "--within", "2700"},
  };
  for (const auto& search : searches) {
    SCOPED_TRACE(search[1]);
    std::vector<std::string> find{"find", "--quiet"};
    find.insert(find.end(), search.begin(), search.end());
    find.insert(find.end(), {"--", "0..400"});
    std::istringstream rows(Cli(find).out);
    std::string expected, line;
    // The header is skipped and each row is cut at its first comma, which leaves one seed per line
    // in the order find printed them.
    while (std::getline(rows, line))
      if (line.rfind("seed,", 0) != 0)
        expected += line.substr(0, line.find(',')) + "\n";
    std::vector<std::string> explain{"explain"};
    explain.insert(explain.end(), search.begin(), search.end());
    explain.insert(explain.end(), {"--", "0..400"});
    const CliRun run = Cli(explain);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream said(run.out);
    std::string found;
    // The suffix ": found" is 7 characters long, and a line must be longer to have a seed before
    // it: "12: found" gives "12".
    while (std::getline(said, line))
      if (line.size() > 7 && line.compare(line.size() - 7, 7, ": found") == 0)
        found += line.substr(0, line.size() - 7) + "\n";
    EXPECT_EQ(found, expected);
    EXPECT_GT(std::count(found.begin(), found.end(), '\n'), 1);
  }
  // A ranking: found are exactly the K that find keeps, each said with
  // its value against the K-th's.
  for (const std::vector<std::string>& ranking :
       {std::vector<std::string>{"--top", "12", "--by",
                                 "desert + 2 * ice - lakes"},
        {"--top", "9", "--by=-islands", "--min", "plain=900"},
        {"--top", "20", "--by", "rarity"}}) {
    SCOPED_TRACE(ranking[2]);
    std::vector<std::string> find{"find", "--quiet"};
    find.insert(find.end(), ranking.begin(), ranking.end());
    find.insert(find.end(), {"--", "0..400"});
    std::vector<std::string> expected;
    for (const std::string& row : Lines(Cli(find).out))
      if (!row.starts_with("seed,")) expected.push_back(Cells(row)[0]);
    // Both lists are sorted as text, so "100" comes before "12". That is enough here, as only the
    // set of seeds is compared, not the rank order.
    std::sort(expected.begin(), expected.end());
    // --in names the range the ranking is taken over, while the range after "--" names the worlds
    // to explain. Here they are the same, so every world find keeps is also explained.
    std::vector<std::string> explain{"explain", "--in", "0..400"};
    explain.insert(explain.end(), ranking.begin(), ranking.end());
    explain.insert(explain.end(), {"--", "0..400"});
    const CliRun run = Cli(explain);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> found;
    for (const std::string& line : Lines(run.out))
      if (line.ends_with(": found"))
        found.push_back(line.substr(0, line.size() - 7));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    // The values of K are 12, 9 and 20, whose ordinals all end in "th".
    EXPECT_NE(run.out.find("th: "), std::string::npos) << run.out;
  }
  EXPECT_EQ(Cli({"explain", "--top", "3", "--by", "desert", "12"}).exitCode,
            2);  // no --in

  // One world, its values: seed 12 has 51 desert.
  EXPECT_NE(
      Cli({"explain", "--where", "desert >= 150 or ice > 100", "12"})
          .out.find(
              "    desert >= 150                           51        fails\n"),
      std::string::npos);
  EXPECT_EQ(Cli({"explain", "12"}).exitCode, 2);  // no conditions
}

// --print-search writes the search's one text, and --search FILE runs it:
// the same rows as the options it came from. What is no search, or no
// file, is refused before any work.
TEST(FindWhere, ASearchAsAFile) {
  TTempDir dir;
  const std::string file = dir.path() + "/search.txt";
  const std::vector<std::vector<std::string>> searches = {
      {"--min", "desert=140", "--where", "ice <= 60 or islands >= 28", "--",
       "0..3000"},
      {"--max", "sea=3900", "--top", "5", "--by=-islands", "--", "-2000..2000"},
      {"--top", "6", "--by", "desert+2*ice - lakes", "--", "-2000..2000"},
      {"--like", "12", "--nearest", "4", "--", "0..2000"},
      {"--limit", "7", "--min", "lakes=10", "--", "0..50000"},
  };
  for (const auto& search : searches) {
    SCOPED_TRACE(search[1]);
    std::vector<std::string> print{"find", "--print-search"};
    print.insert(print.end(), search.begin(), search.end());
    const CliRun printed = Cli(print);
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before find opens it. Opening it also truncates the previous search's text.
    std::ofstream(file) << printed.out;
    std::vector<std::string> find{"find", "--quiet"};
    find.insert(find.end(), search.begin(), search.end());
    const CliRun expected = Cli(find);
    // More than two lines means the header and at least two rows, so the comparison below is never
    // between empty results.
    EXPECT_GT(std::count(expected.out.begin(), expected.out.end(), '\n'), 2);
    // The thread count may be given beside --search, and it must not change the rows.
    EXPECT_EQ(Cli({"find", "--quiet", "--search", file, "--threads", "3"}).out,
              expected.out);
    // Its text again is the same text.
    EXPECT_EQ(Cli({"find", "--print-search", "--search", file}).out,
              printed.out);
  }
  // The file still holds the last valid search from the loop, so the first two refusals are due to
  // the extra argument and not to the text.
  const struct {
    std::vector<std::string> Args;
    const char* Says;
  } refused[] = {
      {{"find", "--search", file, "0..9"}, "it takes no RANGE"},
      {{"find", "--search", file, "--min", "sea=1"}, "it takes no --min"},
      {{"find", "--search", "/dev/zero"}, "it is not a regular file"},
      {{"find", "--search", dir.path() + "/none"}, "no such file"},
      {{"find", "--print-search", "--shape-of",
        VORLUNE_SKETCHES "/map-2259388.png", "--within", "3", "0..9"},
       "a sketch picture has no text"},
  };
  for (const auto& r : refused) {
    const CliRun run = Cli(r.Args);
    EXPECT_EQ(run.exitCode, 2) << r.Says;
    EXPECT_EQ(run.out, "") << r.Says;
    EXPECT_NE(run.err.find(r.Says), std::string::npos) << run.err;
  }
  // This overwrites the valid search, so it has to come after the refusals that rely on it. The
  // misspelt key must be answered with the nearest known one.
  std::ofstream(file) << "range=0..9; wher=sea < 3";
  EXPECT_NE(Cli({"find", "--search", file}).err.find("did you mean 'where'?"),
            std::string::npos);
}
