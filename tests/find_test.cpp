#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include "TestFiles.h"

namespace {

struct CliRun {
  int exitCode;
  QByteArray out, err;
};

CliRun Cli(const QStringList& args) {
  QProcess process;
  process.start(VORLUNE_CLI, args);
  process.waitForFinished(300000);
  return {process.exitCode(), process.readAllStandardOutput(),
          process.readAllStandardError()};
}

// The CSV rows of `stats` over a range whose counts pass a test.
template <class Pass>
QByteArray FilteredStats(const QString& range, Pass pass) {
  const CliRun run = Cli({"stats", "--", range});
  QByteArray kept;
  for (const QByteArray& line : run.out.split('\n')) {
    if (line.isEmpty()) continue;
    const QList<QByteArray> cells = line.split(',');
    if (cells[0] == "seed") {
      kept += line + '\n';
      continue;
    }
    int counts[6];
    for (int c = 0; c < 6; ++c) counts[c] = cells[c + 1].toInt();
    if (pass(counts)) kept += line + '\n';
  }
  return kept;
}

}  // namespace

TEST(Find, EqualsFilteringTheStatsOfEverySeed) {
  const struct {
    QStringList filters;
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
    const CliRun run = Cli(QStringList{"find", "--quiet"} + c.filters +
                           QStringList{"--", "-500..500"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray expected = FilteredStats("-500..500", c.pass);
    EXPECT_EQ(run.out, expected) << c.filters.join(' ').toStdString();
    EXPECT_GT(expected.count('\n'), 2);
  }
}

TEST(Find, LikeAndLimit) {
  // Seed 3's own row comes first among the maps like it.
  const CliRun run = Cli({"find", "0..400", "--like", "3", "--within", "0"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QByteArray seed3 = Cli({"stats", "3"}).out;
  EXPECT_EQ(run.out, seed3);

  const CliRun limited = Cli({"find", "0..400", "--max", "sea=3900",
                              "--limit", "2", "--format", "json"});
  EXPECT_EQ(limited.out.count('\n'), 2);
  EXPECT_TRUE(limited.out.startsWith("{\"seed\":"));
}

TEST(Find, SameOutputForAnyThreadCountAndForConcatenatedShards) {
  const QStringList search{"find", "--quiet", "--max", "sea=3900"};
  const QStringList range{"--", "-5000..5000"};  // three blocks and more
  const QByteArray one = Cli(search + QStringList{"--threads", "1"} + range).out;
  EXPECT_GT(one.count('\n'), 10);
  EXPECT_EQ(Cli(search + QStringList{"--threads", "2"} + range).out, one);
  EXPECT_EQ(Cli(search + QStringList{"--threads", "5"} + range).out, one);
  QByteArray shards;
  for (int i = 0; i < 3; ++i)
    shards += Cli(search + QStringList{"--shard", QString("%1/3").arg(i)} + range).out;
  EXPECT_EQ(shards, one);
}

TEST(Find, ShardsAtTheEndsOfTheWholeRange) {
  // 2^32 shards of one seed each: the first and the last.
  EXPECT_EQ(Cli({"find", "--shard", "0/4294967296"}).out,
            Cli({"stats", "--", "-2147483648"}).out);
  EXPECT_EQ("seed,sea,plain,forest,mountain,ice,desert,checksum\n" +
                Cli({"find", "--shard", "4294967295/4294967296"}).out,
            Cli({"stats", "2147483647"}).out);
  // More shards than seeds: some are empty.
  const CliRun empty = Cli({"find", "0..2", "--shard", "2/5"});
  EXPECT_EQ(empty.exitCode, 0);
  EXPECT_TRUE(empty.out.isEmpty());
}

// Killed mid-search, at any moment, and run again: the finished file is
// that of a run that was never interrupted.
TEST(Find, ResumesAfterBeingKilled) {
  QTemporaryDir dir;
  const QString out = dir.filePath("found.csv");
  const QString checkpoint = dir.filePath("found.ckpt");
  const QStringList search{"find", "--quiet", "--threads", "2", "--max",
                           "sea=3900", "0..30000", "-o", out,
                           "--checkpoint", checkpoint};

  for (int signal : {SIGINT, SIGKILL}) {
    QProcess process;
    process.start(VORLUNE_CLI, search);
    ASSERT_TRUE(process.waitForStarted());
    // Wait for a checkpoint past where this run started, then stop it.
    const QByteArray before = ReadAll(checkpoint);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
      const QByteArray now = ReadAll(checkpoint);
      if (now.contains("\nnext ") && now != before) break;
      ASSERT_LT(waited.elapsed(), 60000);
      ASSERT_EQ(process.state(), QProcess::Running) << "finished too soon";
      QThread::msleep(20);
    }
    ::kill(static_cast<pid_t>(process.processId()), signal);
    ASSERT_TRUE(process.waitForFinished(60000));
    if (signal == SIGINT) {
      EXPECT_EQ(process.exitCode(), 130);
      EXPECT_TRUE(process.readAllStandardError().contains("resume"));
    }
    EXPECT_TRUE(ReadAll(checkpoint).contains("\ndone 0\n"));
  }

  const CliRun resumed = Cli(search);
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
  const CliRun reference =
      Cli({"find", "--quiet", "--max", "sea=3900", "0..30000"});
  EXPECT_EQ(ReadAll(out), reference.out);
  EXPECT_TRUE(ReadAll(checkpoint).contains("\ndone 1\n"));

  // Once done, the same command changes nothing.
  const CliRun again = Cli(search);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_TRUE(again.err.contains("complete"));
  EXPECT_EQ(ReadAll(out), reference.out);
}

TEST(Find, BadArgumentsFailBeforeAnyWork) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.csv");
  const struct {
    QStringList args;
    const char* message;
  } kCases[] = {
      {{"--min", "lava=3"}, "CLASS one of sea"},
      {{"--max", "sea"}, "CLASS=N"},
      {{"--min", "sea=-1"}, "N a count from 0"},
      {{"--shard", "3/2"}, "0 <= I < N"},
      {{"--shard", "1/0"}, "0 <= I < N"},
      {{"--threads", "0"}, "--threads"},
      {{"--limit", "-1"}, "--limit"},
      {{"5..1"}, "is empty"},
      {{"1..x"}, "''x'' は整数ではありません"},
      {{"--like", "3"}, "go together"},
      {{"--like", "1..2", "--within", "4"}, "one seed"},
      {{"--checkpoint", "c.ckpt", "-o", "-"}, "needs -o FILE"},
      {{"--checkpoint", out}, "two different files"},
      {{"--format", "xml"}, "unknown format"},
      {{"0..5", "9..10"}, "one RANGE"},
  };
  for (const auto& c : kCases) {
    const CliRun run = Cli(QStringList{"find", "-o", out} + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
  }

  // A checkpoint of another search is refused, and its output kept.
  const QString checkpoint = dir.filePath("c.ckpt");
  ASSERT_EQ(Cli({"find", "0..100", "-o", out, "--checkpoint", checkpoint}).exitCode, 0);
  const QByteArray kept = ReadAll(out);
  const CliRun other =
      Cli({"find", "0..200", "-o", out, "--checkpoint", checkpoint});
  EXPECT_EQ(other.exitCode, 2);
  EXPECT_TRUE(other.err.contains("different search")) << other.err.toStdString();
  EXPECT_EQ(ReadAll(out), kept);
}
