// census --records K: for every measure, the K worlds with the most and
// the K with the fewest, exactly what find --top K --by NAME and --by
// -NAME keep, over ranges, lists and shards, and through a resume.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CliRun.h"
#include "TestFiles.h"
#include "core/Measures.h"

namespace {

class CensusRecordsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const {
    return dir_.path() + "/" + name;
  }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << text;
  }

  // The record rows of a census file: "most,desert" -> "seed,value\n"...
  static std::map<std::string, std::string> RecordsOf(const std::string& file) {
    std::map<std::string, std::string> lists;
    bool records = false;
    for (const std::string& line : Lines(ReadAll(file))) {
      if (line == "record,measure,seed,value") records = true;
      if (!records || line.starts_with("record,")) continue;
      const std::vector<std::string> c = Cells(line);
      lists[c[0] + "," + c[1]] += c[2] + "," + c[3] + "\n";
    }
    return lists;
  }

  // What find keeps of the seeds, by each measure both ways, as the same
  // lists.
  static std::map<std::string, std::string> TopsOf(
      const std::vector<std::string>& seeds, int k) {
    std::map<std::string, std::string> lists;
    for (int m = 0; m < MeasureCount; ++m)
      for (const bool most : {true, false}) {
        std::vector<std::string> args{
            "find",   "--quiet",
            "--top",  std::to_string(k),
            "--by",   std::string(most ? "" : "-") + MeasureNames[m],
            "--shape"};
        args.insert(args.end(), seeds.begin(), seeds.end());
        const std::vector<std::string> rows = Lines(Cli(args).out);
        const std::vector<std::string> header = Cells(rows.front());
        const auto column = static_cast<size_t>(
            std::find(header.begin(), header.end(), MeasureNames[m]) -
            header.begin());
        std::string& list =
            lists[std::string(most ? "most," : "fewest,") + MeasureNames[m]];
        for (size_t i = 1; i < rows.size(); ++i) {
          const std::vector<std::string> c = Cells(rows[i]);
          list += c[0] + "," + c[column] + "\n";
        }
      }
    return lists;
  }

  TTempDir dir_;
};

}  // namespace

TEST_F(CensusRecordsTest, RecordsAreWhatFindTopKeeps) {
  // A range, whole and in shards merged (ties: the smaller seed first).
  const std::string whole = Path("whole.csv");
  ASSERT_EQ(Cli({"census", "--quiet", "--records", "4", "-o", whole, "--",
                 "-600..600"})
                .exitCode,
            0);
  const auto records = RecordsOf(whole);
  ASSERT_EQ(records.size(), size_t{2 * MeasureCount});
  EXPECT_EQ(records, TopsOf({"--", "-600..600"}, 4));
  std::vector<std::string> merge{"census", "--merge"};
  for (int i = 0; i < 3; ++i) {
    const std::string part = Path("part-" + std::to_string(i) + ".csv");
    ASSERT_EQ(Cli({"census", "--quiet", "--records", "4", "--shard",
                   std::to_string(i) + "/3", "-o", part, "--", "-600..600"})
                  .exitCode,
              0);
    merge.push_back(part);
  }
  // Merged in any order of the files: the census of the whole, byte for
  // byte.
  std::swap(merge[2], merge[4]);
  merge.insert(merge.end(), {"-o", Path("merged.csv")});
  ASSERT_EQ(Cli(merge).exitCode, 0);
  EXPECT_EQ(ReadAll(Path("merged.csv")), ReadAll(whole));
  EXPECT_NE(ReadAll(whole).find("# made by: vorlune-cli census -600..600 "
                                "--records 4\n"),
            std::string::npos);

  // The records command says them, rank by rank.
  const CliRun said =
      Cli({"records", "--census", whole, "--most", "desert", "continents"});
  ASSERT_EQ(said.exitCode, 0) << said.err;
  std::string expected = "measure,side,rank,seed,value\n";
  for (const char* m : {"desert", "continents"}) {
    int rank = 0;
    for (const std::string& row : Lines(records.at(std::string("most,") + m)))
      expected +=
          std::string(m) + ",most," + std::to_string(++rank) + "," + row + "\n";
  }
  EXPECT_EQ(said.out, expected);
  const std::string plain = Path("plain.csv");
  ASSERT_EQ(Cli({"census", "--quiet", "-o", plain, "--", "0..99"}).exitCode, 0);
  for (const auto& [args, says] :
       {std::pair{std::vector<std::string>{"records", "--census", plain},
                  "holds no record holders"},
        std::pair{
            std::vector<std::string>{"records", "--census", whole, "desrt"},
            "not 'desrt'"}}) {
    const CliRun refused = Cli(args);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find(says), std::string::npos) << refused.err;
  }

  // A list out of seed order naming seeds twice: ties in its order, each
  // seed once.
  std::string list;
  for (int i = 0; i < 900; ++i)
    list += std::to_string((i * 7919) % 450 - 225) + "\n";
  Put("list.txt", list);
  const std::string listed = Path("listed.csv");
  ASSERT_EQ(Cli({"census", "--quiet", "--records", "5", "--seeds-from",
                 Path("list.txt"), "-o", listed})
                .exitCode,
            0);
  EXPECT_EQ(RecordsOf(listed), TopsOf({"--seeds-from", Path("list.txt")}, 5));
}

// Stopped on the way and resumed: the same file as counted at once. A
// census file with records not in order, or of another K, is refused.
TEST_F(CensusRecordsTest, RecordsResumeAndAreChecked) {
  const std::string whole = Path("whole.csv"), stopped = Path("stopped.csv");
  ASSERT_EQ(Cli({"census", "--quiet", "--records", "6", "-o", whole, "--",
                 "0..20000"})
                .exitCode,
            0);
  CliProcess run({"census", "--quiet", "--threads", "1", "--block-seeds", "64",
                  "--checkpoint-ms", "0", "--records", "6", "-o", stopped, "--",
                  "0..20000"});
  for (int i = 0; i < 6000 && ReadAll(stopped).empty(); ++i) usleep(10000);
  kill(run.Pid(), SIGINT);
  EXPECT_EQ(run.Wait().exitCode, 128 + SIGINT);
  EXPECT_NE(ReadAll(stopped), ReadAll(whole));
  const CliRun resumed = Cli(
      {"census", "--quiet", "--records", "6", "-o", stopped, "--", "0..20000"});
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
  EXPECT_EQ(ReadAll(stopped), ReadAll(whole));
  const CliRun other = Cli(
      {"census", "--quiet", "--records", "5", "-o", stopped, "--", "0..20000"});
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_NE(other.err.find("with 6 record holders"), std::string::npos)
      << other.err;
  // Two holders of one list, of different values, swapped: not in order
  // (found before the checksum is).
  std::string text = ReadAll(whole);
  for (int m = 0; m < MeasureCount; ++m) {
    const std::string list = std::string("\nmost,") + MeasureNames[m] + ",";
    const size_t first = text.find(list) + 1;
    const size_t second = text.find(list, first) + 1;
    const size_t end = text.find('\n', second) + 1;
    const std::string a = text.substr(first, second - first),
                      b = text.substr(second, end - second);
    if (a.substr(a.rfind(',')) == b.substr(b.rfind(','))) continue;  // a tie
    text.replace(first, end - first, b + a);
    break;
  }
  ASSERT_NE(text, ReadAll(whole));
  Put("swapped.csv", text);
  const CliRun swapped =
      Cli({"stats", "--rarity", "--census", Path("swapped.csv"), "12"});
  EXPECT_EQ(swapped.exitCode, 2);
  EXPECT_NE(swapped.err.find("is no record holder in order"), std::string::npos)
      << swapped.err;
}
