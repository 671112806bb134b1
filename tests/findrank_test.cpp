// find --top --by rarity and --by SCORE: the ranking of every stats row by
// its rarity (counted here from the census file's rows) or its score,
// ties in the order of the range or list, whatever the threads, shards or
// interruptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TestFiles.h"

namespace {

// One row printed by "stats": the split cells let a test look up measures by number, and the
// untouched line lets Ranked reproduce the output byte for byte.
struct TRow {
  std::vector<std::string> Cells;  // seed, classes, checksum, shape measures
  std::string Line;
};

// Runs the tool itself for census and stats data, then works out the expected rankings here in
// plain loops, so the tool's own ranking is checked against an independent one.
class FindRankTest : public ::testing::Test {
 protected:
  // The census spans -4000..4000, so it counts every seed of the smaller stats range -1500..1500
  // that gets ranked. A fatal assertion here makes gtest skip the test body.
  void SetUp() override {
    census_ = dir_.path() + "/census.csv";
    ASSERT_EQ(
        Cli({"census", "--quiet", "-o", census_, "--", "-4000..4000"}).exitCode,
        0);
    // How many of the census's worlds have each value of each measure.
    for (const std::string& line : Lines(ReadAll(census_))) {
      // Only data rows may reach the number parsing below; std::stoi would throw on the text of a
      // comment or heading row.
      if (line.starts_with('#') || line.starts_with("measure")) continue;
      const std::vector<std::string> c = Cells(line);
      histogram_[c[0]][std::stoi(c[1])] += std::stoll(c[2]);
    }
    const CliRun stats = Cli({"stats", "--shape", "--", "-1500..1500"});
    ASSERT_EQ(stats.exitCode, 0);
    const std::vector<std::string> lines = Lines(stats.out);
    // The first line of stats holds the column names, which is why the rows are read from index 1.
    header_ = Cells(lines.front());
    for (size_t i = 1; i < lines.size(); ++i) {
      TRow row{Cells(lines[i]), lines[i]};
      rows_[std::stoi(row.Cells[0])] = row;
    }
    // 7919 and 1200 share no factor, so the first 1200 steps visit each of -600..599 once in
    // scrambled order and the next 1200 repeat it: i = 0, 1, 2 give -600, 119, -362, and i = 1200
    // gives -600 again. This exercises duplicates and ties in list order, with every seed inside
    // rows_.
    std::string list;
    for (int32_t i = 0; i < 2400; ++i)
      list += std::to_string((i * 7919) % 1200 - 600) + "\n";  // each twice
    Put("list.txt", list);
  }

  void Put(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the tool is started to read the file.
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Path(const std::string& name) const {
    return dir_.path() + "/" + name;
  }
  // Finds the column by its name in header_, so the measure must be one of the stats columns and
  // its cell must begin with an integer.
  int Value(const TRow& row, const std::string& measure) const {
    const auto at = std::find(header_.begin(), header_.end(), measure);
    return std::stoi(row.Cells[static_cast<size_t>(at - header_.begin())]);
  }
  // The fewest worlds of the census at least, or at most, as extreme in
  // any measure.
  int64_t RarerWorlds(const TRow& row) const {
    // The largest value is a neutral start for the minimum, so the first measure always replaces
    // it.
    int64_t fewest = INT64_MAX;
    for (const auto& [measure, counts] : histogram_) {
      const int value = Value(row, measure);
      int64_t atLeast = 0, atMost = 0;
      for (const auto& [v, n] : counts) {
        // The row's own value counts on both sides. With counts {0: 5, 1: 3, 2: 1} and value 1,
        // atLeast is 3 + 1 = 4 and atMost is 5 + 3 = 8, so this measure gives 4.
        if (v >= value) atLeast += n;
        if (v <= value) atMost += n;
      }
      fewest = std::min({fewest, atLeast, atMost});
    }
    return fewest;
  }

  // The K best of `seeds` (each once, in the order given) by `key` (the
  // least first; ties in that order), as the tool prints them with the
  // column `column` of value `shown`.
  std::string Ranked(const std::vector<int32_t>& seeds, size_t k,
                     const std::string& column,
                     const std::function<int64_t(const TRow&)>& key,
                     const std::function<int64_t(const TRow&)>& shown) const {
    std::vector<int32_t> order;
    // Keeps the first appearance of a repeated seed, which also fixes its place among ties.
    for (const int32_t seed : seeds)
      if (std::find(order.begin(), order.end(), seed) == order.end())
        order.push_back(seed);
    // The sort must be stable: seeds with equal keys keep the order of the range or list, as the
    // expected output requires.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return key(rows_.at(a)) < key(rows_.at(b));
    });
    std::string text;
    for (const std::string& name : header_) text += name + ",";
    text += column + "\n";
    // A k beyond the number of distinct seeds just prints them all.
    for (size_t i = 0; i < std::min(k, order.size()); ++i)
      text += rows_.at(order[i]).Line + "," +
              std::to_string(shown(rows_.at(order[i]))) + "\n";
    return text;
  }

  // The search run as three shards, the second killed on the way and
  // resumed, then merged.
  CliRun ShardedAndMerged(const std::vector<std::string>& search) {
    std::vector<std::string> merge{"merge"};
    for (int i = 0; i < 3; ++i) {
      const std::string part = Path("part-" + std::to_string(i));
      // Each case reuses the same part names, so the output and checkpoint of the previous search
      // have to go before a new one starts.
      std::filesystem::remove(part + ".csv");
      std::filesystem::remove(part + ".ckpt");
      std::vector<std::string> shard = search;
      shard.insert(shard.end(),
                   {"--shard", std::to_string(i) + "/3", "-o", part + ".csv",
                    "--checkpoint", part + ".ckpt", "--checkpoint-ms", "0"});
      // A case that sets its own block size keeps it; the others get 50.
      if (std::find(search.begin(), search.end(), "--block-seeds") ==
          search.end())
        shard.insert(shard.end(), {"--block-seeds", "50"});
      if (i == 1) {
        std::vector<std::string> stopped = shard;
        stopped.insert(stopped.end(), {"--signal-after", "6:9"});
        const CliRun killed = Cli(stopped);
        // 128 + 9 is the usual exit status for a process ended by signal 9, so this proves the run
        // really was cut short.
        EXPECT_EQ(killed.exitCode, 128 + 9) << killed.err;
      }
      // For shard 1 this repeats the killed command without the signal, on the same checkpoint
      // path, so it resumes; shards 0 and 2 run here for the first time.
      const CliRun run = Cli(shard);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      // The merge is given the checkpoints, not the CSV parts.
      merge.push_back(part + ".ckpt");
    }
    return Cli(merge);
  }

  TTempDir dir_;
  std::string census_;
  // Measure name, then value, then the number of census worlds with that value.
  std::map<std::string, std::map<int, int64_t>> histogram_;
  std::vector<std::string> header_;
  // Stats rows by seed, covering -1500..1500; Ranked looks seeds up with at(), which throws for
  // any other.
  std::map<int32_t, TRow> rows_;
};

}  // namespace

TEST_F(FindRankTest, RarityAndScoresEqualRankingEveryStatsRow) {
  std::vector<int32_t> range, list;
  for (int32_t seed = -1500; seed <= 1500; ++seed) range.push_back(seed);
  // Must stay the same formula as the one that writes list.txt in SetUp, or the expected order no
  // longer matches the tool's input.
  for (int32_t i = 0; i < 2400; ++i) list.push_back((i * 7919) % 1200 - 600);
  const auto rarity = [&](const TRow& r) { return RarerWorlds(r); };
  const auto score = [&](const TRow& r) -> int64_t {
    return Value(r, "desert") + 2 * Value(r, "ice") - Value(r, "lakes");
  };
  const auto west = [&](const TRow& r) -> int64_t {
    return -3 * Value(r, "largest_land_x") + Value(r, "continents");
  };
  // Ranked puts the least key first while the best score is the highest, so scores are sorted
  // negated but shown as they are: 7 and 4 become -7 and -4, and 7 leads. Rarity needs no
  // negation, as fewer worlds rank first.
  const auto negated = [](auto f) {
    return [f](const TRow& r) { return -f(r); };
  };
  // The range stands without a "--" before it because more options are appended after it, here and
  // in ShardedAndMerged.
  const std::vector<std::string> onRange{"find", "--quiet", "-1500..1500"};
  const std::vector<std::string> onList{"find", "--quiet", "--seeds-from",
                                        Path("list.txt")};
  const struct {
    std::vector<std::string> Search, More;
    std::string Expected;
  } kCases[] = {
      {onRange,
       {"--top", "12", "--by", "rarity", "--census", census_},
       Ranked(range, 12, "rarity_worlds", rarity, rarity)},
      {onList,
       {"--top", "20", "--by", "rarity", "--census", census_, "--threads", "3",
        "--block-seeds", "64"},
       Ranked(list, 20, "rarity_worlds", rarity, rarity)},
      {onRange,
       {"--top", "9", "--by", "desert + 2 * ice - lakes"},
       Ranked(range, 9, "score", negated(score), score)},
      {onRange,
       {"--top", "30", "--by", "-3*largest_land_x+continents", "--threads", "2",
        "--block-seeds", "100"},
       Ranked(range, 30, "score", negated(west), west)},
      {onList,
       {"--top", "15", "--by", "desert+2*ice-lakes"},
       Ranked(list, 15, "score", negated(score), score)},
  };
  for (const auto& c : kCases) {
    // More[3] is the value given to --by, so a failure names the ranking.
    SCOPED_TRACE(c.More[3]);
    std::vector<std::string> args = c.Search;
    args.insert(args.end(), c.More.begin(), c.More.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.Expected);
    // The same expected text must come out of the sharded, interrupted and merged search as out of
    // the single run.
    const CliRun merged = ShardedAndMerged(args);
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, c.Expected);
  }
}

// A score that is no score, or rarity with no census, fails before any
// work, saying where; a resume with another census is refused.
TEST_F(FindRankTest, BadRankingsAreRefused) {
  // Args[1] is the faulty --by value, or "rarity" where the census path is at fault. "desert + 2
  // *" has 12 characters, so column 13 is just past its end, where an operand is missing.
  const struct {
    std::vector<std::string> Args;
    std::string Message;
  } kCases[] = {
      {{"--by", "desert + 2 *"}, "at column 13"},
      {{"--by", "desert + 0 * ice"}, "a weight from 1 to 10000"},
      {{"--by", "desrt + ice"}, "did you mean 'desert'?"},
      {{"--by", "rarty"}, "did you mean 'rarity'?"},
      {{"--by", "rarity", "--census", "/nonexistent/census.csv"},
       "/nonexistent/census.csv"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args{"find", "--top", "3", "0..9"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 2) << c.Args[1];
    // Nothing may be printed to standard output, not even a header, when the arguments are
    // refused.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
  }
  // A valid census of a different range, so the later refusal is not about an unreadable file.
  const std::string other = Path("other.csv");
  ASSERT_EQ(Cli({"census", "--quiet", "-o", other, "--", "0..500"}).exitCode,
            0);
  const std::vector<std::string> search{"find",
                                        "--quiet",
                                        "--top",
                                        "5",
                                        "--by",
                                        "rarity",
                                        "-o",
                                        Path("out.csv"),
                                        "--checkpoint",
                                        Path("c"),
                                        "--block-seeds",
                                        "50",
                                        "--checkpoint-ms",
                                        "0",
                                        "--",
                                        "0..2000"};
  std::vector<std::string> stopped = search;
  // end() - 2 puts the options before "--" and the range, since what follows "--" is no longer
  // read as options.
  stopped.insert(stopped.end() - 2,
                 {"--census", census_, "--signal-after", "4:9"});
  // Fatal, because without an interrupted search and its checkpoint there is nothing for the next
  // run to refuse.
  ASSERT_EQ(Cli(stopped).exitCode, 128 + 9);
  std::vector<std::string> elsewhere = search;
  // Apart from the signal, the census path is the only difference from the killed run, so it alone
  // must cause the refusal.
  elsewhere.insert(elsewhere.end() - 2, {"--census", other});
  const CliRun refused = Cli(elsewhere);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("made by a different search"), std::string::npos)
      << refused.err;
}
