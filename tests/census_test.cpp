// vorlune-cli census, and the census files every program reads for rarity.
#include "search/Census.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Measures.h"
#include "io/Quoted.h"
#include "tests/CliRun.h"
#include "tests/TestFiles.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<none>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct CensusTest : ::testing::Test {
  TTempDir dir;
  std::string Path(const std::string& name) const {
    return dir.path() + "/" + name;
  }
};

// The census of a range is the histogram of `stats --shape` rows over it;
// its shards merged are the whole, byte for byte, and a census stopped and
// run again ends as one never stopped.
TEST_F(CensusTest, CensusCountsWhatStatsMeasures) {
  const CliRun stats = Cli({"stats", "--shape", "--", "-3000..2999"});
  ASSERT_EQ(stats.exitCode, 0);
  std::map<std::pair<int, int>, int64_t> counts;
  std::istringstream rows(stats.out);
  std::string line;
  std::getline(rows, line);  // the header
  while (std::getline(rows, line)) {
    std::istringstream cells(line);
    std::string cell;
    for (int column = 0; std::getline(cells, cell, ','); ++column) {
      const int measure = column <= 6 ? column - 1 : column - 2;
      if (column == 0 || column == 7) continue;  // seed, checksum
      ++counts[{measure, std::stoi(cell)}];
    }
  }
  std::string expected = "measure,value,worlds\n";
  for (const auto& [key, n] : counts)
    expected += std::string(MeasureNames[key.first]) + "," +
                std::to_string(key.second) + "," + std::to_string(n) + "\n";
  EXPECT_EQ(Cli({"census", "--", "-3000..2999"}).out, expected);

  const std::string whole = Path("whole.csv");
  ASSERT_EQ(Cli({"census", "--threads", "2", "-o", whole, "--", "-3000..2999"})
                .exitCode,
            0);
  std::vector<std::string> merge = {"census", "--merge"};
  for (const std::string shard : {"2/3", "0/3", "1/3"}) {
    const std::string part = Path("part-" + shard.substr(0, 1) + ".csv");
    ASSERT_EQ(Cli({"census", "--shard", shard, "--threads", "1", "-o", part,
                   "--", "-3000..2999"})
                  .exitCode,
              0);
    merge.push_back(part);
  }
  merge.insert(merge.end(), {"-o", Path("merged.csv")});
  ASSERT_EQ(Cli(merge).exitCode, 0);
  EXPECT_EQ(Read(Path("merged.csv")), Read(whole));
  merge.erase(merge.begin() + 3);  // a shard missing
  EXPECT_EQ(Cli(merge).exitCode, 2);
}

TEST_F(CensusTest, ACensusResumesWhereItStopped) {
  const std::string whole = Path("whole.csv"), stopped = Path("stopped.csv");
  ASSERT_EQ(
      Cli({"census", "--quiet", "--sample", "60000", "-o", whole}).exitCode, 0);
  CliProcess run({"census", "--quiet", "--threads", "1", "--block-seeds", "64",
                  "--checkpoint-ms", "0", "--sample", "60000", "-o", stopped});
  for (int i = 0; i < 6000 && Read(stopped) == "<none>"; ++i) usleep(10000);
  kill(run.Pid(), SIGINT);
  const CliRun first = run.Wait();
  EXPECT_EQ(first.exitCode, 128 + SIGINT);
  EXPECT_NE(Read(stopped), Read(whole));
  const CliRun second =
      Cli({"census", "--quiet", "--sample", "60000", "-o", stopped});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(Read(stopped), Read(whole)) << first.exitCode;
  // Another census's file is refused, not overwritten.
  EXPECT_EQ(Cli({"census", "--sample", "60001", "-o", stopped}).exitCode, 2);
  EXPECT_EQ(Read(stopped), Read(whole));
}

// A census of 3 worlds whose rows are `rows` (after the header line), its
// checksum not yet checked when the rows are wrong.
std::string CensusText(const std::string& rows) {
  return "# vorlune-census 3\n# rule: range 0..2\n# shard: 0/1\n# next: 3\n"
         "# worlds: 3\n# records: 0\n# made by: vorlune-cli census 0..2\n"
         "# checksum: 00000000\nmeasure,value,worlds\n" +
         rows;
}

// Every census input that is no census is refused at once, in bounded
// memory, by each command that reads one: never read whole first.
TEST_F(CensusTest, ANonCensusIsRefusedBeforeItIsRead) {
  ASSERT_EQ(symlink("/dev/zero", Path("zero.csv").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("fifo.csv").c_str(), 0600), 0);
  {
    std::ofstream huge(Path("blank.csv"));  // 200 MB of blank lines
    const std::string blank(1 << 20, '\n');
    for (int i = 0; i < 200; ++i) huge << blank;
  }
  // Counts that overflow 64 bits, yet add up to the 3 worlds mod 2^64:
  // 18 * 999999999999999999 + 446744073709551637 = 2^64 + 3.
  std::string rows;
  for (const char* m : MeasureNames) {
    for (int v = 0; v < 18; ++v)
      rows +=
          std::string(m) + "," + std::to_string(v) + ",999999999999999999\n";
    rows += std::string(m) + ",18,446744073709551637\n";
  }
  Put(Path("overflow.csv"), CensusText(rows));
  const CliRun made = Cli({"census", "-o", Path("made.csv"), "--", "0..2"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::string edited = Read(Path("made.csv"));
  edited.replace(edited.find("census 0..2"), 11, "census 0..3");
  Put(Path("edited.csv"), edited);
  const long baseline = Cli({"stats", "--shape", "12"}).maxRssKb;
  const struct {
    std::string File, Message;
  } kCases[] = {
      {Path("zero.csv"), "it is not a regular file"},
      {"/dev/full", "it is not a regular file"},
      {Path("fifo.csv"), "it is not a regular file"},
      {Path("blank.csv"), "larger than any census"},
      {Path("overflow.csv"), "count more than its 3 worlds"},
      {Path("edited.csv"), "its checksum does not match"},
  };
  for (const auto& c : kCases) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"stats", "--rarity", "--census", c.File,
                                   "12"},
          std::vector<std::string>{"census", "-o", c.File, "--", "0..2"},
          std::vector<std::string>{"census", "--merge", c.File}}) {
      const CliRun run = Cli(args);
      EXPECT_EQ(run.exitCode, 2) << args[0] << " " << c.File;
      EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
      EXPECT_LT(run.maxRssKb, baseline + 64 * 1024) << run.err;
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_EQ(Read(Path("edited.csv")), edited);  // never written over
}

// A census resumes only from a file that vouches for itself, of its own
// shard; a merge takes census files only and never replaces one of them.
TEST_F(CensusTest, WhatIsResumedOrMergedIsChecked) {
  const std::string part = Path("part.csv");
  ASSERT_EQ(
      Cli({"census", "--shard", "0/4", "-o", part, "--", "0..99"}).exitCode, 0);
  for (const std::string s : {"1/4", "2/4", "3/4"})
    ASSERT_EQ(Cli({"census", "--shard", s, "-o", Path("part-" + s.substr(0, 1)),
                   "--", "0..99"})
                  .exitCode,
              0);
  const std::string kept = Read(part);
  // A file of an older version, without the measures of where the land
  // lies: refused, with the way to make it again.
  std::string old = kept;
  old.replace(old.find("# vorlune-census 3"), 18, "# vorlune-census 2");
  Put(Path("old.csv"), old);
  const CliRun oldRarity =
      Cli({"stats", "--rarity", "--census", Path("old.csv"), "12"});
  EXPECT_NE(oldRarity.exitCode, 0);
  EXPECT_NE(oldRarity.err.find("made by an older version"), std::string::npos)
      << oldRarity.err;
  const struct {
    std::vector<std::string> Args;
    std::string Message;
  } kCases[] = {
      {{"census", "--shard", "1/4", "-o", part, "--", "0..99"},
       Quoted(part) + " holds shard 0/4 of the census of range 0..99, not "
                      "shard 1/4 of the census of range 0..99"},
      {{"census", "--shard", "0/2", "-o", part, "--", "0..99"},
       "holds the census of range 0..99 in 4 shards, not the census of range "
       "0..99 in 2 shards"},
      {{"census", "--shard", "0/4", "-o", Path("old.csv"), "--", "0..99"},
       "made by an older version"},
      {{"census", "--merge", part, Path("part-1"), Path("part-2"),
        Path("part-3"), "-o", part},
       "is " + Quoted(part) + ", an input of the merge"},
      {{"census", "--merge", part, "--", "0..99"}, "it takes no RANGE"},
      {{"census", "--merge", part, "--shard", "0/4"}, "it takes no --shard"},
      {{"census", "--merge", part, "--sample", "5"}, "it takes no --sample"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(c.Args);
    EXPECT_EQ(run.exitCode, 2) << c.Message;
    EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
  }
  EXPECT_EQ(Read(part), kept);
  EXPECT_EQ(Read(Path("old.csv")), old);
}

// Rarity from a census that is unfinished, or only a shard, says so.
TEST_F(CensusTest, RarityFromAPartialCensusSaysSo) {
  const std::string whole = Path("whole.csv"), shard = Path("shard.csv");
  ASSERT_EQ(Cli({"census", "-o", whole, "--", "0..99"}).exitCode, 0);
  ASSERT_EQ(
      Cli({"census", "--shard", "1/4", "-o", shard, "--", "0..99"}).exitCode,
      0);
  CliProcess run({"census", "--quiet", "--threads", "1", "--block-seeds", "32",
                  "--checkpoint-ms", "0", "-o", Path("unfinished.csv"), "--",
                  "0..99999"});
  for (int i = 0; i < 6000 && Read(Path("unfinished.csv")) == "<none>"; ++i)
    usleep(10000);
  kill(run.Pid(), SIGINT);
  ASSERT_EQ(run.Wait().exitCode, 128 + SIGINT);
  const struct {
    std::string File, Said;
  } kCases[] = {
      {whole, ""},
      {shard, "only shard 1/4 of it"},
      {Path("unfinished.csv"), "unfinished: "},
  };
  for (const auto& c : kCases) {
    const CliRun r = Cli({"stats", "--rarity", "--census", c.File, "12"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (c.Said.empty()) {
      EXPECT_EQ(r.err.find("unfinished"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("only shard"), std::string::npos) << r.err;
    } else {
      EXPECT_NE(r.err.find(c.Said), std::string::npos) << r.err;
    }
  }
}

}  // namespace

// For reading in a terminal: each world's measures, and its three rarest in
// the windows' words (SayRarity's figures, the rarest first), with a
// listed seed's note.
TEST_F(CensusTest, RarityForReading) {
  const std::string census = Path("census.csv"), list = Path("list.txt");
  ASSERT_EQ(Cli({"census", "-o", census, "--", "0..9999"}).exitCode, 0);
  Put(list, "4778012  # twin deserts\n12\n");
  const CliRun run = Cli({"stats", "--rarity", "--format", "text", "--census",
                          census, "--seeds-from", list});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const CliRun csv =
      Cli({"stats", "--rarity", "--census", census, "4778012", "12"});
  std::istringstream rows(csv.out), text(run.out);
  std::string header, row, line;
  std::getline(rows, header);
  for (const char* first : {"4778012  # twin deserts", "12"}) {
    ASSERT_TRUE(std::getline(rows, row) && std::getline(text, line));
    EXPECT_EQ(line, first);
    std::vector<std::string> cells;
    std::istringstream split(row);
    for (std::string cell; std::getline(split, cell, ',');)
      cells.push_back(cell);
    // The seed, the checksum and each measure, then two shares of each.
    const size_t shares = 2 + MeasureCount;
    ASSERT_EQ(cells.size(), shares + 2 * MeasureCount);
    // The measures, as the CSV has them.
    std::string measures = " ";
    for (int m = 0; m < MeasureCount; ++m)
      measures += std::string(m ? ", " : " ") + MeasureNames[m] + " " +
                  cells[static_cast<size_t>(m < 6 ? m + 1 : m + 2)];
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line, measures);
    // The three least shared sides, in that order, in three figures.
    std::vector<std::pair<double, std::string>> sides;
    for (int m = 0; m < MeasureCount; ++m) {
      const double least =
          std::stod(cells[shares + 2 * static_cast<size_t>(m)]);
      const double most =
          std::stod(cells[shares + 1 + 2 * static_cast<size_t>(m)]);
      const TRaritySaid said = SayRarity({m, least, most});
      sides.emplace_back(std::min(least, most),
                         std::string(MeasureNames[m]) +
                             (said.Most ? " top " : " bottom ") + said.Percent +
                             " %");
    }
    std::stable_sort(
        sides.begin(), sides.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_TRUE(std::getline(text, line));
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
      at = line.find(sides[static_cast<size_t>(i)].second, at);
      EXPECT_NE(at, std::string::npos) << line << " lacks " << sides[i].second;
    }
    // A census of 10,000 worlds: the rare sides are said as exact counts.
    EXPECT_NE(line.find(" of 10,000 worlds ha"), std::string::npos) << line;
  }
}
