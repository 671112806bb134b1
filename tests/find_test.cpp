#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "core/Measures.h"
#include "core/Shape.h"
#include "core/StatsFormat.h"
#include "io/Quoted.h"
#include "picture/Formats.h"
#include "tests/CliRun.h"
#include "tests/TestFiles.h"

namespace {

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<none>";
  return {std::istreambuf_iterator<char>(file), {}};
}

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The CSV rows of `stats` over a range whose counts pass a test.
template <class Pass>
std::string FilteredStats(const std::string& range, Pass pass) {
  const CliRun run = Cli({"stats", "--", range});
  std::string kept;
  for (const std::string& line : Lines(run.out)) {
    const std::vector<std::string> cells = Cells(line);
    int counts[6] = {};
    if (cells[0] != "seed")
      for (int c = 0; c < 6; ++c) counts[c] = std::stoi(cells[c + 1]);
    if (cells[0] == "seed" || pass(counts)) kept += line + '\n';
  }
  return kept;
}

struct FindTest : ::testing::Test {
  TTempDir dir;
  std::string Path(const std::string& name) const {
    return dir.path() + "/" + name;
  }

  // `search` with `ranking` run as three shards, the second killed on the
  // way and resumed, each with its output `name`-I.csv and checkpoint
  // `name`-I.ckpt; then the merge of the checkpoints.
  std::vector<std::string> ShardedAndMerged(
      const std::vector<std::string>& search,
      const std::vector<std::string>& ranking, const std::string& name,
      CliRun& merged) {
    std::vector<std::string> merge{"merge"};
    for (int i = 0; i < 3; ++i) {
      std::vector<std::string> shard = search;
      const std::string part = Path(name + "-" + std::to_string(i));
      std::filesystem::remove(part + ".csv");
      std::filesystem::remove(part + ".ckpt");
      shard.insert(shard.end(), ranking.begin(), ranking.end());
      shard.insert(shard.end(),
                   {"--shard", std::to_string(i) + "/3", "-o", part + ".csv",
                    "--checkpoint", part + ".ckpt", "--block-seeds", "50",
                    "--checkpoint-ms", "0"});
      if (i == 1) {
        std::vector<std::string> stopped = shard;
        stopped.insert(stopped.end(), {"--signal-after", "6:9"});
        EXPECT_EQ(Cli(stopped).exitCode, 128 + 9);
      }
      EXPECT_EQ(Cli(shard).exitCode, 0);
      merge.push_back(part + ".ckpt");
    }
    merged = Cli(merge);
    return merge;
  }
};

}  // namespace

TEST_F(FindTest, EqualsFilteringTheStatsOfEverySeed) {
  const struct {
    std::vector<std::string> filters;
    bool (*pass)(const int*);
  } kCases[] = {
      {{"--max", "sea=3850"}, [](const int* n) { return n[0] <= 3850; }},
      {{"--min", "plain=1000", "--max", "forest=700"},
       [](const int* n) { return n[1] >= 1000 && n[2] <= 700; }},
      {{"--min", "mountain=450", "--min", "ice=60"},
       [](const int* n) { return n[3] >= 450 && n[4] >= 60; }},
      {{"--min", "desert=140", "--max", "ice=70"},
       [](const int* n) { return n[5] >= 140 && n[4] <= 70; }},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args{"find", "--quiet", "-500..500"};
    args.insert(args.end(), c.filters.begin(), c.filters.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string expected = FilteredStats("-500..500", c.pass);
    EXPECT_EQ(run.out, expected) << c.filters[1];
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 2);
  }
}

TEST_F(FindTest, LikeAndLimit) {
  // Seed 3's own row comes first among the maps like it.
  const CliRun run = Cli({"find", "0..400", "--like", "3", "--within", "0"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, Cli({"stats", "3"}).out);

  const CliRun limited = Cli({"find", "0..400", "--max", "sea=3900", "--limit",
                              "2", "--format", "json"});
  EXPECT_EQ(std::count(limited.out.begin(), limited.out.end(), '\n'), 2);
  EXPECT_EQ(limited.out.rfind("{\"seed\":", 0), 0u);
}

// A list's notes come along in stats's JSON rows (from a file or standard
// input), escaped as JSON escapes; CSV rows stay as they are.
TEST_F(FindTest, AListsNotesGoWithItsRows) {
  const std::string list = Path("favourites.txt");
  Put(list, "# mine\n4778012  # twin \"deserts\" \\ here\n12\n-5  # 砂漠\n");
  const std::string stats =
      Cli({"stats", "--format", "json", "4778012", "12", "-5"}).out;
  const std::vector<std::string> plain = Lines(stats);
  ASSERT_EQ(plain.size(), 3u);
  const auto noted = [](std::string row, const char* note) {
    return row.substr(0, row.size() - 1) + ",\"note\":" + note + "}";
  };
  const std::string withNotes =
      noted(plain[0], R"("twin \"deserts\" \\ here")") + "\n" + plain[1] +
      "\n" + noted(plain[2], R"("砂漠")") + "\n";
  EXPECT_EQ(Cli({"stats", "--format", "json", "--seeds-from", list}).out,
            withNotes);
  CliSetup fromStdin;
  fromStdin.stdinPath = list;
  EXPECT_EQ(
      Cli({"stats", "--format", "json", "--seeds-from", "-"}, fromStdin).out,
      withNotes);
  EXPECT_EQ(Cli({"stats", "--seeds-from", list}).out,
            Cli({"stats", "4778012", "12", "-5"}).out);
}

TEST_F(FindTest, SameOutputForAnyThreadCountAndForConcatenatedShards) {
  const std::vector<std::string> search{
      "find", "--quiet", "--max", "sea=3900",
      "-5000..5000"};  // three blocks and more
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = search;
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args).out;
  };
  const std::string one = with({"--threads", "1"});
  EXPECT_GT(std::count(one.begin(), one.end(), '\n'), 10);
  EXPECT_EQ(with({"--threads", "2"}), one);
  EXPECT_EQ(with({"--threads", "5", "--block-seeds", "7"}), one);
  std::string shards;
  for (int i = 0; i < 3; ++i)
    shards += with({"--shard", std::to_string(i) + "/3"});
  EXPECT_EQ(shards, one);
}

TEST_F(FindTest, ShardsAtTheEndsOfTheWholeRange) {
  // 2^32 shards of one seed each: the first and the last.
  EXPECT_EQ(Cli({"find", "--shard", "0/4294967296"}).out,
            Cli({"stats", "-2147483648"}).out);
  EXPECT_EQ("seed,sea,plain,forest,mountain,ice,desert,checksum\n" +
                Cli({"find", "--shard", "4294967295/4294967296"}).out,
            Cli({"stats", "2147483647"}).out);
  const CliRun empty = Cli({"find", "0..2", "--shard", "2/5"});  // no seeds
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_EQ(empty.out, "");
}

// A row is written as soon as its block is done, not when the search ends.
TEST_F(FindTest, RowsComeAsTheyAreFound) {
  CliProcess endless({"find", "--quiet", "--threads", "1"});  // all 2^32 seeds
  ASSERT_TRUE(endless.ReadLines(2)) << "no row before the end";
  EXPECT_EQ(kill(endless.Pid(), SIGTERM), 0);
  const CliRun run = endless.Wait();
  EXPECT_EQ(run.exitCode, 128 + SIGTERM);
  EXPECT_EQ(run.out.rfind("seed,sea,", 0), 0u);
}

// A worker thread the system will not start is an error, not a crash.
TEST_F(FindTest, AThreadThatCannotStartIsReported) {
  const CliRun run = Cli({"find", "--quiet", "--threads", "2", "0..100000"},
                         {.maxThreads = 2});
  // The ordinary user may not reach the tool in a private folder.
  if (run.exitCode == 127) GTEST_SKIP() << "nobody cannot run " VORLUNE_CLI;
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("vorlune-cli: cannot start worker thread "),
            std::string::npos)
      << run.err;
}

// Stopped at a chosen point (the tool signals itself after N blocks, so
// the point does not depend on the machine's speed) and run again: the
// finished file is that of a run never interrupted.
TEST_F(FindTest, ResumesAfterAnyInterruption) {
  const std::string out = Path("found.csv"), checkpoint = Path("found.ckpt");
  const std::vector<std::string> search{
      "find",     "--quiet",      "--threads",     "2",    "--max",
      "sea=3900", "0..30000",     "--block-seeds", "1000", "-o",
      out,        "--checkpoint", checkpoint};
  const std::string reference =
      Cli({"find", "--quiet", "--max", "sea=3900", "0..30000"}).out;
  const struct {
    std::vector<std::string> stops;  // one run each, in turn
    const char* name;
  } kCases[] = {
      {{"3:9"}, "killed between two records"},
      {{"1:2"}, "interrupted"},
      {{"2:15", "4:9", "1:2", "5:9"}, "stopped again and again"},
  };
  for (const auto& c : kCases) {
    std::filesystem::remove(out);
    std::filesystem::remove(checkpoint);
    for (const std::string& stop : c.stops) {
      std::vector<std::string> args = search;
      args.insert(args.end(),
                  {"--checkpoint-ms", stop == "3:9" ? "100000" : "0",
                   "--signal-after", stop});
      const CliRun run = Cli(args);
      const int signal = std::stoi(stop.substr(stop.find(':') + 1));
      EXPECT_EQ(run.exitCode, 128 + signal) << c.name << run.err;
      if (signal != SIGKILL) {
        EXPECT_NE(run.err.find("run the same command again to resume"),
                  std::string::npos);
      }
      EXPECT_NE(Read(checkpoint).find("\ndone 0\n"), std::string::npos)
          << c.name;
    }
    const CliRun resumed = Cli(search);
    EXPECT_EQ(resumed.exitCode, 0) << c.name << resumed.err;
    EXPECT_EQ(Read(out), reference) << c.name;
    EXPECT_NE(Read(checkpoint).find("\ndone 1\n"), std::string::npos);
  }
  // Once done, the same command changes nothing.
  const CliRun again = Cli(search);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.err.find("complete"), std::string::npos);
  EXPECT_EQ(Read(out), reference);
}

// A checkpoint vouches only for the output it was made with, as it was.
TEST_F(FindTest, ResumeIsRefusedWhenTheOutputIsNotWhatTheCheckpointRecords) {
  const std::string out = Path("found.csv"), checkpoint = Path("found.ckpt");
  const auto search = [&](const std::string& output,
                          std::vector<std::string> more = {}) {
    std::vector<std::string> args{"find",     "--quiet",
                                  "--max",    "sea=3900",
                                  "0..20000", "--block-seeds",
                                  "1000",     "--checkpoint-ms",
                                  "0",        "-o",
                                  output,     "--checkpoint",
                                  checkpoint};
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args);
  };
  const struct {
    std::function<void(const std::string& partial)> change;
    std::string otherOutput;
    const char* message;
  } kCases[] = {
      {[&](const std::string&) { std::filesystem::remove(out); }, "",
       "is missing"},
      {[&](const std::string& p) { Put(out, p.substr(0, p.size() / 2)); }, "",
       "holds less"},
      {[&](const std::string& p) {
         std::string changed = p;
         changed[0] = 'X';
         Put(out, changed);
       },
       "", "was changed"},
      {[&](const std::string&) {
         Put(Path("other.csv"), std::string(100000, 'k'));
       },
       Path("other.csv"), "records the output"},
  };
  for (const auto& c : kCases) {
    std::filesystem::remove(checkpoint);
    ASSERT_EQ(search(out, {"--signal-after", "4:9"}).exitCode, 128 + 9);
    const std::string partial = Read(out);
    c.change(partial);
    const std::string target = c.otherOutput.empty() ? out : c.otherOutput;
    const std::string before = Read(target);
    const std::string ckptBefore = Read(checkpoint);
    const CliRun run = search(target);
    EXPECT_EQ(run.exitCode, 2) << c.message << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(Read(target), before) << c.message;  // nothing touched
    EXPECT_EQ(Read(checkpoint), ckptBefore);
  }
  // A finished search whose output is gone is not reported complete.
  std::filesystem::remove(checkpoint);
  ASSERT_EQ(search(out).exitCode, 0);
  std::filesystem::remove(out);
  const CliRun gone = search(out);
  EXPECT_EQ(gone.exitCode, 2);
  EXPECT_NE(gone.err.find("is missing"), std::string::npos) << gone.err;
}

TEST_F(FindTest, CheckpointAndOutputMustBeTwoFiles) {
  const std::string out = Path("out.csv");
  Put(out, "precious\n");
  ASSERT_EQ(symlink(out.c_str(), Path("link.ckpt").c_str()), 0);
  ASSERT_EQ(link(out.c_str(), Path("hard.ckpt").c_str()), 0);
  ASSERT_EQ(symlink(Path("c.ckpt").c_str(), Path("link.csv").c_str()), 0);
  const std::string two = "must be two different files";
  // The name of the final result before it takes the output's place.
  const std::string pending = "is the name find gives the final result";
  const struct {
    std::string output, checkpoint, message;
  } kCases[] = {
      {out, out, two},
      {out, Path("link.ckpt"), two},
      {out, Path("hard.ckpt"), two},
      {Path("link.csv"), Path("c.ckpt"), two},
      {out, out + ".pending", pending},
      {Path("link.csv"), Path("c.ckpt.pending"), pending},
  };
  for (const auto& c : kCases) {
    for (const char* nearest : {"", "--nearest"}) {
      std::vector<std::string> args{"find",   "0..100",       "-o",
                                    c.output, "--checkpoint", c.checkpoint};
      if (*nearest) args.insert(args.end(), {"--like", "12", "--nearest", "3"});
      const CliRun run = Cli(args);
      EXPECT_EQ(run.exitCode, 2) << c.checkpoint;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(Read(out), "precious\n");
      EXPECT_FALSE(std::filesystem::exists(Path("c.ckpt")));
      EXPECT_FALSE(std::filesystem::exists(out + ".pending"));
    }
  }
}

// While a search runs, no second run may use its output or checkpoint,
// and no other command may write its output.
TEST_F(FindTest, OneRunAtATime) {
  const std::string out = Path("found"), checkpoint = Path("c.ckpt");
  ASSERT_EQ(Cli({"find", "0..99", "-o", Path("part.csv"), "--checkpoint",
                 Path("part.ckpt")})
                .exitCode,
            0);
  CliProcess first({"find", "--quiet", "--threads", "1", "--checkpoint-ms", "0",
                    "-o", out, "--checkpoint", checkpoint});
  // The first record means the output is locked.
  for (int i = 0; i < 6000 && Read(checkpoint) == "<none>"; ++i) usleep(10000);
  ASSERT_NE(Read(checkpoint), "<none>");
  const std::string inUse =
      Quoted(out) + " is in use by another run (process " +
      std::to_string(first.Pid()) + "); wait for it to end or stop it first";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{"find", "--quiet", "-o", out, "--checkpoint", checkpoint}, inUse},
      {{"find", "--quiet", "0..999", "-o", out}, inUse},
      {{"merge", "-o", out, Path("part.ckpt")}, inUse},
      {{"render", "1", "-o", out}, inUse},
      {{"find", "--quiet", "--format", "json", "-o", out, "--checkpoint",
        checkpoint},
       "different search"},
      {{"find", "--quiet", "-o", Path("other.csv"), "--checkpoint", checkpoint},
       "records the output"},
      {{"find", "--quiet", "-o", out, "--checkpoint", Path("d.ckpt")},
       "is in use by another run"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_EQ(kill(first.Pid(), SIGINT), 0);
  const CliRun run = first.Wait();
  EXPECT_EQ(run.exitCode, 128 + SIGINT) << run.err;
  // Every row in the output is the search's own, in CSV.
  EXPECT_EQ(Read(out).rfind("seed,sea,", 0), 0u);
  EXPECT_EQ(Read(out).find('{'), std::string::npos);
}

// A search whose output is taken from it while it runs says so and stops;
// its checkpoint never vouches for what is no longer there.
TEST_F(FindTest, AnOutputTakenFromARunningSearchStopsIt) {
  const std::string out = Path("out.csv"), checkpoint = Path("c.ckpt");
  const struct {
    const char* name;
    std::function<void()> take;
  } kCases[] = {
      {"deleted", [&] { std::filesystem::remove(out); }},
      {"renamed", [&] { std::filesystem::rename(out, Path("moved.csv")); }},
      {"replaced",
       [&] {
         Put(Path("other.csv"), "seed,other\n");
         std::filesystem::rename(Path("other.csv"), out);
       }},
      // `: > out.csv`: the same file, emptied in place (it once ended as
      // done, its start NUL bytes).
      {"emptied in place", [&] { std::filesystem::resize_file(out, 0); }},
  };
  for (const auto& c : kCases) {
    std::filesystem::remove(checkpoint);
    CliProcess run({"find", "--quiet", "--threads", "1", "--checkpoint-ms", "0",
                    "--block-seeds", "256", "-o", out, "--checkpoint",
                    checkpoint});
    for (int i = 0; i < 6000 && Read(checkpoint) == "<none>"; ++i)
      usleep(10000);
    ASSERT_NE(Read(checkpoint), "<none>");
    c.take();
    const CliRun stopped = run.Wait();  // at its next record
    EXPECT_EQ(stopped.exitCode, 1) << c.name;
    EXPECT_NE(stopped.err.find(Quoted(out) + " is no longer"),
              std::string::npos)
        << stopped.err;
    EXPECT_NE(Read(checkpoint).find("\ndone 0\n"), std::string::npos);
  }
}

// An output that is one of the search's inputs is refused before it is
// emptied: the seed list (it once emptied itself for good) or the sketch.
TEST_F(FindTest, AnOutputThatIsAnInputIsRefused) {
  const std::string list = Path("list.txt"), link = Path("link.txt");
  Put(list, "1\n2\n3\n");
  ASSERT_EQ(symlink(list.c_str(), link.c_str()), 0);
  for (const std::string& out : {list, link}) {
    const CliRun run = Cli({"find", "--seeds-from", list, "-o", out,
                            "--checkpoint", Path("c.ckpt")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("an input of the search"), std::string::npos)
        << run.err;
    EXPECT_EQ(Read(list), "1\n2\n3\n");
  }
}

// Started with Ctrl-C ignored (a background job of a script), the search
// keeps ignoring it; SIGTERM still ends it cleanly.
TEST_F(FindTest, AnInheritedIgnoreOfCtrlCIsKept) {
  CliSetup setup;
  setup.ignoreInterrupts = true;
  CliProcess run({"find", "--quiet", "--threads", "1", "0..100000000"}, setup);
  ASSERT_TRUE(run.ReadLines(3));  // searching, its handlers in place
  kill(run.Pid(), SIGINT);
  usleep(300000);
  kill(run.Pid(), SIGTERM);
  EXPECT_EQ(run.Wait().exitCode, 128 + SIGTERM);
}

TEST_F(FindTest, ACheckpointThatIsNoFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(Path("fifo.ckpt").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", Path("zero.ckpt").c_str()), 0);
  Put(Path("huge.ckpt"), std::string(1 << 20, 'x'));
  Put(Path("junk.ckpt"), "vorlune-find-checkpoint 2\nsearch x\n");
  Put(Path("old.ckpt"), "vorlune-find-checkpoint 1\nsearch x\nnext 1\n");
  const struct {
    const char* name;
    const char* message;
  } kCases[] = {
      {"fifo.ckpt", "it is not a regular file"},
      {"zero.ckpt", "it is not a regular file"},
      {"huge.ckpt", "it is too large to be a checkpoint"},
      {"junk.ckpt", "it is damaged"},
      {"old.ckpt", "it is damaged"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(
        {"find", "0..10", "-o", Path("out.csv"), "--checkpoint", Path(c.name)});
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.csv")));
  }
  // Nor is an output that could not be resumed: a FIFO.
  const CliRun fifo = Cli({"find", "0..10", "-o", Path("fifo.ckpt"),
                           "--checkpoint", Path("new.ckpt")});
  EXPECT_EQ(fifo.exitCode, 2);
  EXPECT_NE(fifo.err.find("-o must be a regular file"), std::string::npos)
      << fifo.err;
}

TEST_F(FindTest, FailedWritesNameTheFileAndTheReason) {
  TFileSizeLimit limit(
      1000);  // the child inherits it: a disk full at 1000 bytes
  for (const bool checkpointed : {false, true}) {
    std::vector<std::string> args{"find", "--quiet", "0..3000", "-o",
                                  Path("out.csv")};
    if (checkpointed) args.insert(args.end(), {"--checkpoint", Path("c.ckpt")});
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "vorlune-cli: cannot write '" + Path("out.csv") +
                           "': File too large\n");
  }
}

TEST_F(FindTest, BadArgumentsFailBeforeAnyWork) {
  const std::string out = Path("out.csv");
  const struct {
    std::vector<std::string> args;
    const char* message;
  } kCases[] = {
      {{"--min", "lava=3"}, "NAME one of sea"},
      {{"--max", "sea"}, "NAME=N or NAME@X0..X1,Y0..Y1=N"},
      {{"--min", "islands@0..95=3"}, "the region '0..95' is not"},
      {{"--min", "plain@0..96,0..63=3"}, "X1 <= 95"},
      {{"--min", "plain@5..4,0..63=3"}, "X0 <= X1"},
      {{"--max", "coast@0..9,0..64=3"}, "Y1 <= 63"},
      {{"--max", "coast@0..9,-1..6=3"}, "is not X0..X1,Y0..Y1"},
      {{"--min", "Lakes=3"}, "not 'Lakes=3'"},
      {{"--min", "sea=-1"}, "N a count from 0"},
      {{"--shard", "3/2"}, "0 <= I < N"},
      {{"--shard", "1/0"}, "0 <= I < N"},
      {{"--threads", "0"}, "--threads takes a number from 1 to 1024"},
      {{"--limit", "-1"}, "--limit"},
      {{"5..1"}, "is empty"},
      {{"1..x"}, "'x' is not a seed"},
      {{"--like", "3"}, "need --within N, --nearest K or both"},
      {{"--nearest", "3"}, "need --like SEED or --shape-of FILE"},
      {{"--like", "3", "--nearest", "0"}, "--nearest takes a number from 1"},
      {{"--like", "3", "--nearest", "2", "--limit", "2"}, "not both"},
      {{"--like", "1..2", "--within", "4"}, "one seed"},
      {{"--checkpoint", "c.ckpt", "-o", "-"}, "needs -o FILE"},
      {{"--format", "xml"}, "unknown format"},
      {{"0..5", "9..10"}, "one RANGE"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args{"find", "-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.message;
  }
}

// The shards of one search, each with its own output and checkpoint, as
// a cluster runs them.
struct MergeTest : FindTest {
  std::vector<std::string> search{"find", "--quiet", "--max", "sea=3900",
                                  "-6000..6000"};
  // Runs shard i of n (or resumes it) and checks how it ended.
  std::string Shard(int i, int n, std::vector<std::string> more = {},
                    int exitCode = 0) {
    std::vector<std::string> args = search;
    args.insert(args.end(), more.begin(), more.end());
    const std::string name = "part-" + std::to_string(i);
    args.insert(args.end(),
                {"--shard", std::to_string(i) + "/" + std::to_string(n), "-o",
                 Path(name + ".csv"), "--checkpoint", Path(name + ".ckpt")});
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, exitCode) << name << run.err;
    return Path(name + ".ckpt");
  }
  // Shard i of n run afresh and stopped half-way.
  std::string StoppedShard(int i, int n) {
    std::filesystem::remove(Path("part-" + std::to_string(i) + ".ckpt"));
    return Shard(i, n,
                 {"--block-seeds", "500", "--checkpoint-ms", "0",
                  "--signal-after", "2:15"},
                 128 + 15);
  }
  std::string Whole(std::vector<std::string> more = {}) {
    std::vector<std::string> args = search;
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args).out;
  }
};

TEST_F(MergeTest, FinishedShardsMergeIntoTheWholeSearch) {
  const struct {
    std::vector<std::string> options;
    int shards;
  } kCases[] = {
      {{}, 3},
      {{"--format", "json"}, 4},
      {{"--limit", "7"}, 3},  // the 7 smallest lie in the first shards
      {{"--limit", "1000"}, 2},
      {{"--limit", "0"}, 2},
  };
  for (const auto& c : kCases) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    std::vector<std::string> merge{"merge"};
    for (int i = c.shards - 1; i >= 0; --i)  // any order
      merge.push_back(Shard(i, c.shards, c.options));
    const std::string whole = Whole(c.options);
    const CliRun toStdout = Cli(merge);
    EXPECT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, whole) << c.options.size();
    merge.insert(merge.end(), {"-o", Path("result")});
    EXPECT_EQ(Cli(merge).exitCode, 0);
    EXPECT_EQ(Read(Path("result")), whole);
  }
}

// Nothing is merged until every shard is there, finished and intact; the
// refusal names every shard that is not ready and leaves -o as it was.
TEST_F(MergeTest, RefusesUntilEveryShardIsReady) {
  const std::string s0 = Shard(0, 3), s1 = Shard(1, 3), s2 = Shard(2, 3);
  const std::string other = Path("other.ckpt");
  {
    std::vector<std::string> args = search;
    args[3] = "sea=3800";
    args.insert(args.end(), {"--shard", "1/3", "-o", Path("other.csv"),
                             "--checkpoint", other});
    ASSERT_EQ(Cli(args).exitCode, 0);
  }
  Put(Path("result"), "old");
  const auto refused = [&](std::vector<std::string> checkpoints,
                           const std::vector<std::string>& messages) {
    checkpoints.insert(checkpoints.begin(), "merge");
    checkpoints.insert(checkpoints.end(), {"-o", Path("result")});
    const CliRun run = Cli(checkpoints);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    for (const std::string& m : messages)
      EXPECT_NE(run.err.find(m), std::string::npos) << run.err;
    EXPECT_EQ(Read(Path("result")), "old");
  };
  refused({s0, s2}, {"shard 1/3 is missing"});
  refused({s0, s1, other}, {"of another search", "sea=0..3800"});
  refused({s0, s1, s2, s1}, {"shard 1/3 ('" + s1 + "') is given twice"});
  refused({s0, s1, Path("part-2.ckpt.new")},
          {"part-2.ckpt.new' does not exist: its shard has not started",
           "shard 2/3 is missing"});

  // A shard stopped half-way; then one whose output was changed since.
  StoppedShard(1, 3);
  refused({s0, s1},
          {"2 of 3 shards are not ready",
           "shard 1/3 ('" + s1 + "') is not finished", "shard 2/3 is missing"});
  Shard(1, 3);  // resumed to the end
  EXPECT_EQ(Cli({"merge", s0, s1, s2}).out, Whole());
  for (const char* damage : {"append", "change"}) {
    const std::string output = Path("part-2.csv"), kept = Read(output);
    std::string bytes = kept;
    if (damage == std::string("append"))
      bytes += "1,2\n";
    else
      bytes[bytes.size() - 2] ^= 1;
    Put(output, bytes);
    refused({s0, s1, s2}, {"shard 2/3 ('" + s2 + "'): its output",
                           "is not what the checkpoint records"});
    Put(output, kept);
  }
  Put(s2, "vorlune-find-checkpoint 2\nsearch shard=x\n");
  refused({s0, s1, s2}, {"damaged or not a checkpoint"});
}

// merge never writes over what it reads, and believes a checkpoint only as
// far as its shard's output and position bear it out.
TEST_F(MergeTest, InputsAreKeptAndCheckpointsChecked) {
  const std::string s0 = Shard(0, 3), s1 = Shard(1, 3), s2 = Shard(2, 3);
  const std::string whole = Whole();
  ASSERT_EQ(symlink(Path("part-2.csv").c_str(), Path("link.csv").c_str()), 0);
  for (const std::string& target :
       {Path("part-0.csv"), s1, Path("link.csv"), s2}) {
    const std::string before = Read(target);
    const CliRun run = Cli({"merge", "-o", target, s0, s1, s2});
    EXPECT_EQ(run.exitCode, 2) << target;
    EXPECT_NE(run.err.find(", an input of shard "), std::string::npos)
        << run.err;
    EXPECT_EQ(Read(target), before);
  }
  EXPECT_EQ(Cli({"merge", s0, s1, s2}).out, whole);

  // Checkpoints and outputs fetched into another folder, while the
  // recorded output now holds something else: the copy is used.
  std::filesystem::create_directories(Path("fetched"));
  for (const char* name : {"part-0", "part-1", "part-2"})
    for (const char* suffix : {".csv", ".ckpt"})
      std::filesystem::copy_file(Path(std::string(name) + suffix),
                                 Path("fetched/" + std::string(name) + suffix));
  Put(Path("part-1.csv"), "seed,sea\n");
  const CliRun fetched =
      Cli({"merge", Path("fetched/part-0.ckpt"), Path("fetched/part-1.ckpt"),
           Path("fetched/part-2.ckpt")});
  EXPECT_EQ(fetched.exitCode, 0) << fetched.err;
  EXPECT_EQ(fetched.out, whole);

  // A shard stopped half-way whose checkpoint was edited to say "done 1".
  StoppedShard(1, 3);
  std::string forged = Read(s1);
  forged.replace(forged.find("\ndone 0\n"), 8, "\ndone 1\n");
  Put(s1, forged);
  const CliRun refused = Cli({"merge", s0, s1, s2});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("shard 1/3 (" + Quoted(s1) +
                             ") says it is finished, but it searched only"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");
  // Nor does the search itself take it for finished.
  const CliRun resumed =
      Cli({"find", "--quiet", "--max", "sea=3900", "-6000..6000", "--shard",
           "1/3", "-o", Path("part-1.csv"), "--checkpoint", s1});
  EXPECT_EQ(resumed.exitCode, 2);
  EXPECT_NE(resumed.err.find("it is damaged"), std::string::npos)
      << resumed.err;
}

// Pictures as editors save them are read as drawn: a map re-saved as an
// interlaced PNG is its own nearest world; an RGB PNG, a top-down BMP and a
// BMP with BI_BITFIELDS masks are the same sketch.
TEST_F(FindTest, ShapeOfReadsPicturesAsEditorsSaveThem) {
  const std::string sketches = VORLUNE_SKETCHES;
  const CliRun map =
      Cli({"find", "--quiet", "2259300..2259400", "--shape-of",
           sketches + "/map-2259388-interlaced.png", "--nearest", "1"});
  EXPECT_EQ(map.exitCode, 0) << map.err;
  EXPECT_NE(map.out.find("\n2259388,"), std::string::npos) << map.out;
  EXPECT_NE(map.out.find(",0\n"), std::string::npos) << map.out;
  std::string first;
  for (const char* file :
       {"rgb8-interlaced.png", "rgb16.png", "grey8.png", "bmp24-topdown.bmp",
        "bmp32-bitfields.bmp", "bmp32-v5-alpha.bmp", "ppm-comments.ppm"}) {
    const CliRun run = Cli({"find", "--quiet", "0..300", "--shape-of",
                            sketches + "/" + file, "--nearest", "3"});
    EXPECT_EQ(run.exitCode, 0) << file << run.err;
    if (file == std::string("grey8.png")) continue;  // asks land only
    if (first.empty()) first = run.out;
    EXPECT_EQ(run.out, first) << file;
  }
}

// --nearest over a list that names a seed more than once: one world, once.
TEST_F(FindTest, NearestKeepsEachListedSeedOnce) {
  Put(Path("list.txt"), "12\n12\n13\n12\n14\n13\n");
  const CliRun run = Cli({"find", "--quiet", "--seeds-from", Path("list.txt"),
                          "--like", "12", "--nearest", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> seeds;
  const std::vector<std::string> rows = Lines(run.out);
  for (size_t i = 1; i < rows.size(); ++i) seeds.push_back(Cells(rows[i])[0]);
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(seeds, (std::vector<std::string>{"12", "13", "14"}));
}

// A list of seeds, as a user keeps one: comments, blank lines, CR LF.
TEST_F(FindTest, SeedListsAreSearchedInTheirOrder) {
  std::string list = "# candidates\r\n\n";
  std::vector<std::string> seeds;
  for (int i = 0; i < 3000; ++i) {  // not in order, some twice
    const int64_t seed = (i * 2654435761LL) % 4294967296LL - 2147483648LL;
    seeds.push_back(std::to_string(i % 7 == 3 ? 5 : seed));
    // Some with a note after the seed, as the Atlas writes favourites.
    const std::string note = i % 3 == 1    ? "  # twin deserts " + seeds.back()
                             : i % 11 == 2 ? "#"
                                           : "";
    list += (i % 2 ? "  " : "") + seeds.back() + note + (i % 5 ? "\n" : "\r\n");
  }
  Put(Path("list.txt"), list);
  // What the filter keeps of the stats of every listed seed.
  std::string expected;
  {
    std::vector<std::string> args{"stats", "--"};
    args.insert(args.end(), seeds.begin(), seeds.end());
    for (const std::string& line : Lines(Cli(args).out))
      if (line.starts_with("seed") || std::stoi(Cells(line)[1]) <= 3900)
        expected += line + "\n";
  }
  const std::vector<std::string> search{
      "find", "--quiet", "--max", "sea=3900", "--seeds-from", Path("list.txt")};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = search;
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args).out;
  };
  EXPECT_EQ(with({"--threads", "1"}), expected);
  EXPECT_EQ(with({"--threads", "3", "--block-seeds", "50"}), expected);
  std::string shards;
  for (int i = 0; i < 3; ++i)
    shards += with({"--shard", std::to_string(i) + "/3"});
  EXPECT_EQ(shards, expected);
  EXPECT_EQ(
      Cli({"stats", "--seeds-from", Path("list.txt")}).out,
      Cli({"stats", "--seeds-from", "-"}, {.stdinPath = Path("list.txt")}).out);

  // Resumed from its checkpoint; refused once the list has changed.
  const std::vector<std::string> resumable{"find",
                                           "--quiet",
                                           "--max",
                                           "sea=3900",
                                           "--seeds-from",
                                           Path("list.txt"),
                                           "-o",
                                           Path("out.csv"),
                                           "--checkpoint",
                                           Path("out.ckpt"),
                                           "--block-seeds",
                                           "200",
                                           "--checkpoint-ms",
                                           "0"};
  std::vector<std::string> stopped = resumable;
  stopped.insert(stopped.end(), {"--signal-after", "3:15"});
  EXPECT_EQ(Cli(stopped).exitCode, 128 + 15);
  EXPECT_EQ(Cli(resumable).exitCode, 0);
  EXPECT_EQ(Read(Path("out.csv")), expected);
  Put(Path("list.txt"), list + "12\n");
  std::filesystem::remove(Path("out.ckpt"));
  EXPECT_EQ(Cli(stopped).exitCode, 128 + 15);
  Put(Path("list.txt"), list);
  const CliRun changed = Cli(resumable);
  EXPECT_EQ(changed.exitCode, 2);
  EXPECT_NE(changed.err.find("different search"), std::string::npos)
      << changed.err;
}

TEST_F(FindTest, ABadSeedListFailsBeforeAnyOutput) {
  const std::string list = Path("list.txt");
  const struct {
    std::string text;  // of list.txt
    std::string message, absent;
  } kCases[] = {
      {"1\n# fine\n2\nbanana\n",
       "vorlune-cli: the seed list " + Quoted(list) +
           ", line 4: 'banana' is not a seed (a whole number",
       "''"},
      // Read as text on a terminal: no byte of it may reach the screen raw.
      {"1\n\x1b[2J\bspoof\x9b\n",
       "line 2: '\\x1B[2J\\x08spoof\\x9B' is not a seed", "\x1b"},
      {std::string("12\n3\0"
                   "4\n",
                   7),
       "line 2: it holds a NUL byte", ""},
      {std::string(8 << 20, '\0'), "line 1: it holds a NUL byte", ""},
      {"7\n" + std::string(50 << 20, '1') + "\n",
       "line 2: it is longer than 2048 bytes, which no list of seeds needs: "
       "'1111",
       ""},
  };
  for (const auto& c : kCases) {
    Put(list, c.text);
    for (const char* command : {"stats", "find"}) {
      std::vector<std::string> args{command, "--seeds-from", list};
      if (command == std::string("find"))
        args.insert(args.end(), {"-o", Path("out.csv")});
      const CliRun run = Cli(args);
      EXPECT_EQ(run.exitCode, 2) << c.message;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      if (!c.absent.empty()) {
        EXPECT_EQ(run.err.find(c.absent), std::string::npos) << run.err;
      }
      EXPECT_LT(run.err.size(), 400u);  // never the whole line
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(std::filesystem::exists(Path("out.csv")));
    }
  }
  // Endless or binary inputs are refused at once, in bounded memory.
  ASSERT_EQ(symlink("/dev/zero", Path("zero.txt").c_str()), 0);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kRefused[] = {
      {{"stats", "--seeds-from", Path("zero.txt")}, "line 1: it holds a NUL"},
      {{"stats", "--seeds-from", "/dev/urandom"}, ", line "},
      {{"stats", "--seeds-from", Path("none.txt")},
       "cannot read the seed list " + Quoted(Path("none.txt")) +
           ": No such file"},
      {{"find", "0..9", "--seeds-from", list},
       "a RANGE or --seeds-from, not both"},
  };
  for (const auto& c : kRefused) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// find's own output, CSV or JSON Lines, is a list of its seeds: a search
// can be narrowed by another over what the first one found.
TEST_F(FindTest, TheToolsOutputIsASeedList) {
  const std::string first = Cli({"find", "0..3000", "--max", "sea=3800"}).out;
  const std::vector<std::string> rows = Lines(first);
  ASSERT_GT(rows.size(), 3u);
  std::string seeds;
  for (size_t i = 1; i < rows.size(); ++i) seeds += Cells(rows[i])[0] + "\n";
  Put(Path("plain.txt"), seeds);
  const std::string plain =
      Cli({"stats", "--seeds-from", Path("plain.txt")}).out;
  for (const char* format : {"csv", "json"}) {
    Put(Path("found.txt"),
        Cli({"find", "0..3000", "--max", "sea=3800", "--format", format}).out);
    const CliRun run = Cli({"stats", "--seeds-from", Path("found.txt")});
    EXPECT_EQ(run.exitCode, 0) << format << run.err;
    EXPECT_EQ(run.out, plain) << format;
  }
  Put(Path("found.txt"), "{\"seed\":12,\"sea\":1}\n13\n");
  const CliRun bad = Cli({"stats", "--seeds-from", Path("found.txt")});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("line 2: a row of the tool's JSON output starts with"),
            std::string::npos)
      << bad.err;
}

// Lists as people write them by hand: blanks and tabs around a seed.
TEST_F(FindTest, BlanksAndTabsAroundListedSeedsAreAccepted) {
  Put(Path("list.txt"), "12 \n\t-3\t\r\n  $1F \t \n");
  const CliRun run = Cli({"stats", "--seeds-from", Path("list.txt")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, Cli({"stats", "--", "12", "-3", "31"}).out);
}

// Shape measures and regions, each decided as early as it can be, equal
// counting every cell of every map.
TEST_F(FindTest, ShapeAndRegionFiltersEqualCountingEveryMap) {
  const struct {
    std::vector<std::string> filters;
    bool (*pass)(const TGenMap&, const TShape&);
  } kCases[] = {
      {{"--min", "islands=24"},
       [](const TGenMap&, const TShape& s) { return s.Islands >= 24; }},
      {{"--min", "plain@0..47,0..63=450", "--max", "ice@0..95,0..7=0"},
       [](const TGenMap& m, const TShape&) {
         int plain = 0, ice = 0;
         for (int x = 0; x < 96; ++x)
           for (int y = 0; y < 64; ++y) {
             plain += x < 48 && m.Terrain[x][y] == tcPlain;
             ice += y < 8 && m.Terrain[x][y] == tcIce;
           }
         return plain >= 450 && ice == 0;
       }},
      {{"--max", "coast@48..95,0..63=300", "--min", "lakes=9"},
       [](const TGenMap& m, const TShape& s) {
         TSeaMask isSea;
         SeaMaskOfTerrain(m, isSea);
         return ShapeOf(isSea, {48, 95, 0, 63}).Coast <= 300 && s.Lakes >= 9;
       }},
      {{"--min", "desert@0..95,20..43=110", "--max", "largest_land=1500"},
       [](const TGenMap& m, const TShape& s) {
         int desert = 0;
         for (int x = 0; x < 96; ++x)
           for (int y = 20; y <= 43; ++y) desert += m.Terrain[x][y] == tcDesert;
         return desert >= 110 && s.LargestLand <= 1500;
       }},
      {{"--max", "sea@10..20,30..40=10", "--min", "mountain@0..95,0..31=200"},
       [](const TGenMap& m, const TShape&) {
         int sea = 0, mountain = 0;
         for (int x = 0; x < 96; ++x)
           for (int y = 0; y < 64; ++y) {
             sea += x >= 10 && x <= 20 && y >= 30 && y <= 40 &&
                    m.Terrain[x][y] == tcSea;
             mountain += y < 32 && m.Terrain[x][y] == tcMountain;
           }
         return sea <= 10 && mountain >= 200;
       }},
  };
  auto map = std::make_unique<TGenMap>();
  for (const auto& c : kCases) {
    std::string expected = StatsHeader(TOutputFormat::Csv, true);
    int found = 0;
    for (int32_t seed = -1000; seed <= 1000; ++seed) {
      map->Clear();
      map->Generate(seed);
      TSeaMask isSea;
      SeaMaskOfTerrain(*map, isSea);
      TMapStats stats = MapStatsOf(*map, seed);
      stats.Shape = ShapeOf(isSea);
      if (!c.pass(*map, *stats.Shape)) continue;
      expected += StatsRow(stats, TOutputFormat::Csv);
      ++found;
    }
    std::vector<std::string> args{"find", "--quiet", "--shape", "-1000..1000"};
    args.insert(args.end(), c.filters.begin(), c.filters.end());
    EXPECT_GT(found, 2) << c.filters[1];
    EXPECT_LT(found, 2000) << c.filters[1];
    EXPECT_EQ(Cli(args).out, expected) << c.filters[1];
  }
}

namespace {

// A sketch: sea in the east, a piece of land (or, with `classes`, of
// mountain above and land below) in the west, the rest "don't care".
TRgbRaster SketchPicture(bool classes) {
  TRgbRaster r(96, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      TColor c = clBlack;  // don't care
      if (x >= 60)
        c = TerrainColors[tcSea];
      else if (x >= 10 && x < 40 && y >= 15 && y < 50)
        c = classes && y < 30 ? TerrainColors[tcMountain]
                              : TColor{128, 128, 128};
      r.SetPixel(x, y, c);
    }
  return r;
}

struct TRanked {
  int Distance;
  int32_t Seed;
  std::string Row;  // CSV, with the distance
};

// Every map of first ... last with its distance to the picture, counted
// cell by cell, in seed order.
std::vector<TRanked> RankedMaps(const TRgbRaster& picture, int32_t first,
                                int32_t last) {
  auto map = std::make_unique<TGenMap>();
  std::vector<TRanked> ranked;
  for (int32_t seed = first; seed <= last; ++seed) {
    map->Clear();
    map->Generate(seed);
    int distance = 0;
    for (int x = 0; x < 96; ++x)
      for (int y = 0; y < 64; ++y) {
        const TColor want = picture.Pixel(x, y);
        const uint8_t is = map->Terrain[x][y];
        if (want == TColor{128, 128, 128})
          distance += is == tcSea;
        else if (!(want == clBlack))
          distance += !(TerrainColors[is] == want);
      }
    TMapStats stats = MapStatsOf(*map, seed);
    stats.Distance = distance;
    ranked.push_back({distance, seed, StatsRow(stats, TOutputFormat::Csv)});
  }
  return ranked;
}

}  // namespace

// "Find the world I drew": a sketch of sea and land only (decided on the
// heights) and one that asks for classes, against distances counted here.
TEST_F(FindTest, ShapeOfEqualsCountingTheDistanceOfEveryMap) {
  for (const bool classes : {false, true}) {
    const TRgbRaster picture = SketchPicture(classes);
    const auto png = EncodePng(picture);
    Put(Path("sketch.png"), std::string(png.begin(), png.end()));
    const int within = classes ? 1700 : 1300;
    std::string expected = StatsHeader(TOutputFormat::Csv, false, true);
    for (const TRanked& r : RankedMaps(picture, -2000, 2000))
      if (r.Distance <= within) expected += r.Row;
    EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 5);
    const CliRun run =
        Cli({"find", "--quiet", "-2000..2000", "--shape-of", Path("sketch.png"),
             "--within", std::to_string(within), "--threads", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected) << classes;
  }
  // Bad sketches are refused before any work, naming what was expected.
  Put(Path("small.png"), "\x89PNG\r\n\x1a\n");
  const CliRun bad = Cli({"find", "0..9", "--shape-of", Path("small.png"),
                          "--within", "5", "-o", Path("out.csv")});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("truncated or damaged"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(Path("out.csv")));
  EXPECT_NE(Cli({"find", "0..9", "--shape-of", Path("sketch.png"), "--like",
                 "3", "--within", "5"})
                .err.find("--like or --shape-of, not both"),
            std::string::npos);
}

// --nearest K against sorting the distance of every map: the same answer
// for any thread count, block size, limit on the distance, shard split and
// interruption, and after a crash between recording the answer and
// writing it.
TEST_F(FindTest, NearestEqualsSortingEveryDistance) {
  const TRgbRaster picture = SketchPicture(true);
  const auto png = EncodePng(picture);
  Put(Path("sketch.png"), std::string(png.begin(), png.end()));
  std::vector<TRanked> ranked = RankedMaps(picture, -1500, 1500);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    return a.Distance != b.Distance ? a.Distance < b.Distance : a.Seed < b.Seed;
  });
  // K cuts between two maps at the same distance: the smaller seed stays.
  size_t k = 1;
  while (ranked[k - 1].Distance != ranked[k].Distance) ++k;
  ASSERT_LT(k, 30u);
  const std::string K = std::to_string(k);
  const auto nearest = [&](size_t k, int within) {
    std::string rows = StatsHeader(TOutputFormat::Csv, false, true);
    for (size_t i = 0;
         i < std::min(k, ranked.size()) && ranked[i].Distance <= within; ++i)
      rows += ranked[i].Row;
    return rows;
  };
  const std::vector<std::string> search{"find", "--quiet", "-1500..1500",
                                        "--shape-of", Path("sketch.png")};
  const struct {
    std::vector<std::string> more;
    std::string expected;
  } kCases[] = {
      {{"--nearest", K}, nearest(k, 6144)},
      {{"--nearest", K, "--threads", "2", "--block-seeds", "100"},
       nearest(k, 6144)},
      {{"--nearest", "40", "--within", std::to_string(ranked[20].Distance)},
       nearest(40, ranked[20].Distance)},
      {{"--nearest", "5000"}, nearest(5000, 6144)},  // more than there are
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = search;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.expected) << c.more[1];
  }

  // Shards, one of them interrupted and resumed, merge into the answer.
  CliRun merged;
  const std::vector<std::string> merge =
      ShardedAndMerged(search, {"--nearest", K}, "part", merged);
  EXPECT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out, nearest(k, 6144));

  // The answer was recorded, but the run ended before it took the output's
  // place: the next run puts it there.
  const std::string out = Path("part-0.csv"), pending = out + ".pending";
  const std::string answer = Read(out);
  std::filesystem::rename(out, pending);
  Put(out, "seed,sea\n");
  // merge takes the answer from where it waits.
  const CliRun fromPending = Cli(merge);
  EXPECT_EQ(fromPending.exitCode, 0) << fromPending.err;
  EXPECT_EQ(fromPending.out, nearest(k, 6144));
  // A run that holds the output keeps it: the answer is not moved onto it.
  {
    CliProcess other({"find", "--quiet", "--threads", "1", "--checkpoint-ms",
                      "0", "-o", out, "--checkpoint", Path("other.ckpt")});
    for (int i = 0; i < 6000 && Read(Path("other.ckpt")) == "<none>"; ++i)
      usleep(10000);
    const CliRun refused =
        Cli({"find", "--quiet", "-1500..1500", "--shape-of", Path("sketch.png"),
             "--nearest", K, "--shard", "0/3", "-o", out, "--checkpoint",
             Path("part-0.ckpt"), "--block-seeds", "50"});
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("is in use by another run (process " +
                               std::to_string(other.Pid()) + ")"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(Read(pending), answer);
    kill(other.Pid(), SIGINT);
    EXPECT_EQ(other.Wait().exitCode, 128 + SIGINT);
    Put(out, "seed,sea\n");
  }
  const CliRun completed =
      Cli({"find", "--quiet", "-1500..1500", "--shape-of", Path("sketch.png"),
           "--nearest", K, "--shard", "0/3", "-o", out, "--checkpoint",
           Path("part-0.ckpt"), "--block-seeds", "50"});
  EXPECT_EQ(completed.exitCode, 0) << completed.err;
  EXPECT_NE(completed.err.find("complete"), std::string::npos);
  EXPECT_EQ(Read(out), answer);
  EXPECT_FALSE(std::filesystem::exists(pending));
}

// --top K --by MEASURE against ranking every `stats --shape` row: ties in
// the order of the range or list, for any thread count, block size,
// filter, shard split and interruption.
TEST_F(FindTest, TopEqualsRankingEveryStatsRow) {
  // The seeds: a range, and a list out of seed order naming each twice.
  std::vector<int32_t> list;
  for (int32_t i = 0; i < 2400; ++i) list.push_back((i * 7919) % 1200 - 600);
  std::string listText;
  for (const int32_t seed : list) listText += std::to_string(seed) + "\n";
  Put(Path("list.txt"), listText);
  const CliRun stats = Cli({"stats", "--shape", "--", "-1500..1500"});
  ASSERT_EQ(stats.exitCode, 0);
  std::map<int32_t, std::pair<std::vector<int>, std::string>> rows;
  std::istringstream lines(stats.out);
  std::string header, line;
  std::getline(lines, header);
  while (std::getline(lines, line)) {
    std::vector<int> values;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');)
      values.push_back(field.size() == 8 ? 0 : std::stoi(field));  // checksum
    rows[values[0]] = {values, line + "\n"};
  }
  // Columns: seed, six classes, checksum, the shape measures.
  const auto ranked = [&](const std::vector<int32_t>& seeds, int column,
                          bool fewest, size_t k, int minPlain = 0) {
    std::vector<int32_t> order;
    for (const int32_t seed : seeds)
      if (rows.at(seed).first[2] >= minPlain &&
          std::find(order.begin(), order.end(), seed) == order.end())
        order.push_back(seed);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      const int x = rows.at(a).first[column], y = rows.at(b).first[column];
      return fewest ? x < y : x > y;
    });
    std::string expected = header + "\n";
    for (size_t i = 0; i < std::min(k, order.size()); ++i)
      expected += rows.at(order[i]).second;
    return expected;
  };
  std::vector<int32_t> range;
  for (int32_t seed = -1500; seed <= 1500; ++seed) range.push_back(seed);
  const std::vector<std::string> onRange{"find", "--quiet", "--shape",
                                         "-1500..1500"};
  const std::vector<std::string> onList{"find", "--quiet", "--shape",
                                        "--seeds-from", Path("list.txt")};
  const struct {
    std::vector<std::string> search, more;
    std::string expected;
  } kCases[] = {
      {onRange, {"--top", "7", "--by", "desert"}, ranked(range, 6, false, 7)},
      {onRange, {"--top", "25", "--by=-ice"}, ranked(range, 5, true, 25)},
      {onRange,
       {"--top", "9", "--by", "mountain", "--min", "plain=700", "--threads",
        "2", "--block-seeds", "100"},
       ranked(range, 4, false, 9, 700)},
      {onRange, {"--top", "12", "--by=-islands"}, ranked(range, 8, true, 12)},
      {onRange,
       {"--top", "5", "--by", "largest_land", "--threads", "2"},
       ranked(range, 9, false, 5)},
      {onRange,
       {"--top", "4000", "--by", "lakes"},
       ranked(range, 10, false, 4000)},
      {onList, {"--top", "30", "--by=-desert"}, ranked(list, 6, true, 30)},
      {onList,
       {"--top", "15", "--by", "coast", "--threads", "2", "--block-seeds",
        "64"},
       ranked(list, 11, false, 15)},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> args = c.search;
    args.insert(args.end(), c.more.begin(), c.more.end());
    const CliRun run = Cli(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.expected) << c.more[1] << " " << c.more.back();
  }

  // Shards, one of them interrupted and resumed, merge into the answer.
  for (const auto& [search, expected] :
       {std::pair{onRange, ranked(range, 6, true, 40)},
        std::pair{onList, ranked(list, 6, true, 40)}}) {
    CliRun merged;
    ShardedAndMerged(search, {"--top", "40", "--by=-desert"}, "top", merged);
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, expected) << search.back();
  }
}

// A misspelt command, option or measure is answered with the one meant.
TEST_F(FindTest, MisspellingsGetADidYouMean) {
  const struct {
    std::vector<std::string> args;
    const char* meant;
  } kCases[] = {
      {{"fnd", "0..9"}, "did you mean 'find'?"},
      {{"find", "0..9", "--mn", "sea=3"}, "did you mean '--min'?"},
      {{"find", "0..9", "--min", "desrt=150"}, "did you mean 'desert'?"},
      {{"find", "0..9", "--min", "desert>150"},
       "(a bound is written NAME=N, such as desert=3"},
      {{"stats", "--shap", "0"}, "did you mean '--shape'?"},
      {{"census", "--sampel", "5"}, "did you mean '--sample'?"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.meant), std::string::npos) << run.err;
  }
  // Nothing near: no guess.
  EXPECT_EQ(Cli({"find", "0..9", "--min", "zzzzzz=1"}).err.find("did you mean"),
            std::string::npos);
}

// Stopped by Ctrl-C, a search writing a file without a checkpoint says that
// nothing was written and how to keep the work next time.
TEST_F(FindTest, AnInterruptedSearchSaysWhatBecameOfItsFile) {
  const std::string out = Path("long.csv");
  CliProcess run({"find", "--quiet", "--threads", "1", "-o", out});
  usleep(300000);
  kill(run.Pid(), SIGINT);
  const CliRun stopped = run.Wait();
  EXPECT_EQ(stopped.exitCode, 128 + SIGINT);
  EXPECT_NE(stopped.err.find("--checkpoint"), std::string::npos) << stopped.err;
  EXPECT_NE(stopped.err.find(Quoted(out)), std::string::npos) << stopped.err;
}
