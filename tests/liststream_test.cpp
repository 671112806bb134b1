// Seed lists on standard input: searched and measured as they come, in
// bounded memory, with the same answers as the same list in a file.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/CliRun.h"
#include "tests/TestFiles.h"

namespace {

struct ListStreamTest : ::testing::Test {
  static void SetUpTestSuite() { signal(SIGPIPE, SIG_IGN); }
  TTempDir dir;
  std::string Path(const std::string& name) const {
    return dir.path() + "/" + name;
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
};

// Writes "5\n" to the tool's standard input until it closes it, or `most`
// bytes are written.
std::thread EndlessFives(CliProcess& run, size_t most) {
  return std::thread([&run, most] {
    std::string fives;
    for (int i = 0; i < 1 << 15; ++i) fives += "5\n";
    for (size_t written = 0; written < most; written += fives.size())
      if (!run.WriteIn(fives)) break;
    run.CloseIn();
  });
}

constexpr long kBoundKb = 64 * 1024;  // beyond the program's own

// A row for each seed as soon as its line has come, while the writer
// still holds the pipe open.
TEST_F(ListStreamTest, RowsComeBeforeTheListEnds) {
  for (const std::string command : {"find", "stats"}) {
    CliProcess run({command, "--seeds-from", "-"}, {.stdinPipe = true});
    ASSERT_TRUE(run.WriteIn("5\n"));
    ASSERT_TRUE(run.ReadLines(2))
        << command << ": no row while the list is open";
    ASSERT_TRUE(run.WriteIn("6\n"));
    ASSERT_TRUE(run.ReadLines(3)) << command;
    run.CloseIn();
    const CliRun done = run.Wait();
    EXPECT_EQ(done.exitCode, 0) << command << done.err;
    const std::vector<std::string> rows = Lines(done.out);
    ASSERT_EQ(rows.size(), 3u) << done.out;
    EXPECT_TRUE(rows[1].starts_with("5,") && rows[2].starts_with("6,"))
        << done.out;
  }
}

// An endless list ends at the limit, in little more memory than a list of
// one seed takes.
TEST_F(ListStreamTest, AnEndlessListStopsAtTheLimit) {
  const std::vector<std::string> args{"find", "--seeds-from", "-", "--limit",
                                      "1"};
  CliProcess one(args, {.stdinPipe = true});
  ASSERT_TRUE(one.WriteIn("5\n"));
  one.CloseIn();
  const long baselineKb = one.Wait().maxRssKb;
  CliProcess run(args, {.stdinPipe = true});
  std::thread writer = EndlessFives(run, size_t{256} << 20);
  const CliRun done = run.Wait();
  writer.join();
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_EQ(Lines(done.out).size(), 2u) << done.out;
  EXPECT_LT(done.maxRssKb, baselineKb + kBoundKb);
}

// The same answers as from the file, whether the list comes in one round
// or several (a round is sixteen blocks for each thread).
TEST_F(ListStreamTest, AnswersAreThoseOfTheFile) {
  std::string list = "# candidates\r\n";
  for (int i = 0; i < 3000; ++i)
    list += std::to_string(i % 7 == 3 ? 5 : (i * 2654435761LL) % 200003) +
            (i % 3 ? "\n" : "  # a note\r\n");
  Put("list.txt", list);
  const std::vector<std::vector<std::string>> kSearches = {
      {"--max", "sea=3900"},
      {"--max", "sea=3900", "--threads", "3", "--block-seeds", "50"},
      {"--min", "ice=60", "--limit", "7", "--threads", "2", "--block-seeds",
       "20"},
      {"--top", "9", "--by=-desert", "--threads", "3", "--block-seeds", "30"},
      {"--like", "5", "--nearest", "4", "--block-seeds", "40"},
      {"--format", "json", "--shape", "--min", "islands=20"},
  };
  for (const std::vector<std::string>& search : kSearches) {
    const auto from = [&](const std::string& list) {
      std::vector<std::string> args{"find", "--quiet", "--seeds-from", list};
      args.insert(args.end(), search.begin(), search.end());
      return args;
    };
    const CliRun expected = Cli(from(Path("list.txt")));
    const CliRun got = Cli(from("-"), {.stdinPath = Path("list.txt")});
    EXPECT_EQ(expected.exitCode, 0) << expected.err;
    EXPECT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(got.out, expected.out) << search[1];
  }
}

// A bad line stops the work where it stands: the rows before it are given,
// the line is named, and exit status 2 says the input was bad. A file named
// by -o is not written.
TEST_F(ListStreamTest, ABadLineEndsTheStreamWithItsName) {
  Put("list.txt", "5\n7\nxyz\n9\n");
  for (const std::string command : {"find", "stats"}) {
    const CliRun run =
        Cli({command, "--seeds-from", "-"}, {.stdinPath = Path("list.txt")});
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_EQ(Lines(run.out).size(), 3u) << command << run.out;
    EXPECT_NE(run.err.find("standard input, line 3: 'xyz' is not a seed"),
              std::string::npos)
        << run.err;
  }
  const CliRun toFile =
      Cli({"find", "--seeds-from", "-", "-o", Path("out.csv")},
          {.stdinPath = Path("list.txt")});
  EXPECT_EQ(toFile.exitCode, 2);
  EXPECT_FALSE(std::ifstream(Path("out.csv")).good());
}

// A list held whole (a checkpoint needs its length and sum) that outgrows
// memory is bad input of its own: exit 2, not a failure to write.
TEST_F(ListStreamTest, AListTooLargeForMemoryIsRefused) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "not run under a sanitizer: its shadow memory needs more "
                  "address space than the bound this test sets";
#endif
  CliProcess run({"find", "--quiet", "--seeds-from", "-", "--checkpoint",
                  Path("out.ckpt"), "-o", Path("out.csv")},
                 {.stdinPipe = true, .maxMemoryKb = 256 * 1024});
  std::thread writer = EndlessFives(run, size_t{1} << 31);
  const CliRun done = run.Wait();
  writer.join();
  EXPECT_EQ(done.exitCode, 2) << done.err;
  EXPECT_NE(done.err.find("more seeds than memory can hold"), std::string::npos)
      << done.err;
}

}  // namespace
