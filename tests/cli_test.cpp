#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Bmp.h"
#include "TestFiles.h"

namespace {

struct CliRun {
  int exitCode;
  QByteArray out, err;
};

CliRun Cli(const QStringList& args, const QString& workDir = {}) {
  QProcess process;
  if (!workDir.isEmpty()) process.setWorkingDirectory(workDir);
  process.start(VORLUNE_CLI, args);
  process.waitForFinished(60000);
  return {process.exitCode(), process.readAllStandardOutput(),
          process.readAllStandardError()};
}

}  // namespace

TEST(Cli, StatsPrintsCountsAndChecksums) {
  const CliRun run = Cli({"stats", "0", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out,
            "seed,sea,plain,forest,mountain,ice,desert,checksum\n"
            "0,3959,936,663,411,79,96,d4c28e92\n"
            "1,4122,751,638,493,53,87,07774248\n");
}

TEST(Cli, StatsAsJsonLinesWithSeedTextsAndRanges) {
  const CliRun run = Cli({"stats", "--format", "json", "--", "$10", "-1",
                       " 12", "-2147483648..-2147483647"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QList<QByteArray> lines = run.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith("{\"seed\":16,\"sea\":"));
  EXPECT_EQ(lines[1],
            "{\"seed\":-1,\"sea\":4061,\"plain\":847,\"forest\":639,"
            "\"mountain\":373,\"ice\":78,\"desert\":146,"
            "\"checksum\":\"9586c488\"}");
  EXPECT_TRUE(lines[2].startsWith("{\"seed\":12,"));
  EXPECT_TRUE(lines[3].startsWith("{\"seed\":-2147483648,"));
  EXPECT_TRUE(lines[3].endsWith("\"checksum\":\"20d32d0e\"}"));
  EXPECT_TRUE(lines[4].startsWith("{\"seed\":-2147483647,"));
}

TEST(Cli, RenderOneSeedIsTheEnginesBmp) {
  QTemporaryDir dir;
  const QString file = dir.filePath("map.bmp");
  const CliRun run = Cli({"render", "0x10", "-o", file});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(ReadAll(file), Bytes(MapBmp(16)));

  const CliRun piped = Cli({"render", "-o", "-", "--", "-1"});
  EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
  EXPECT_EQ(piped.out, Bytes(MapBmp(-1)));

  EXPECT_EQ(Cli({"render", "7"}, dir.path()).exitCode, 0);
  EXPECT_EQ(ReadAll(dir.filePath("7.bmp")), Bytes(MapBmp(7)));
}

TEST(Cli, RenderSeveralSeedsIntoAFolder) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("maps/new");
  const CliRun run = Cli({"render", "-o", folder, "--", "-2..0", "2147483647"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
            (QStringList{"-1.bmp", "-2.bmp", "0.bmp", "2147483647.bmp"}));
  EXPECT_EQ(ReadAll(folder + "/-2.bmp"), Bytes(MapBmp(-2)));
  EXPECT_EQ(ReadAll(folder + "/2147483647.bmp"), Bytes(MapBmp(2147483647)));
}

// Every bad argument fails before anything is written.
TEST(Cli, BadArgumentsFailWithAClearMessageAndWriteNothing) {
  const struct {
    QStringList args;
    const char* message;
  } kCases[] = {
      {{"render", "1", "12 ", "-o", "out"}, "''12 '' は整数ではありません"},
      {{"render", "1", "2147483648", "-o", "out"},
       "''2147483648'' は整数ではありません"},
      {{"render", "5..1", "-o", "out"}, "is empty"},
      {{"render", "-o", "out"}, "at least one seed"},
      {{"stats", "-1"}, "negative seeds and ranges go after '--'"},
      {{"stats", "--format", "xml", "1"}, "unknown format 'xml'"},
      {{"stats", "1..x"}, "''x'' は整数ではありません"},
      {{"paint", "1"}, "unknown command 'paint'"},
      {{}, "no command given"},
  };
  for (const auto& c : kCases) {
    QTemporaryDir dir;
    const CliRun run = Cli(c.args, dir.path());
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << c.args.join(' ').toStdString();
  }
}

TEST(Cli, UnwritablePathGivesThePathAndTheReason) {
  QTemporaryDir dir;
  QFile(dir.filePath("plain")).open(QIODevice::WriteOnly);
  const QString file = dir.filePath("plain/map.bmp");
  const CliRun run = Cli({"render", "1", "-o", file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(file.toUtf8() + ": Not a directory"))
      << run.err.toStdString();
}

TEST(Cli, HelpExplainsEveryCommand) {
  for (const QString& command : QStringList{"render", "stats", "find"}) {
    const CliRun run = Cli({command, "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: vorlune-cli " + command.toUtf8()))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Examples:"));
  }
  const CliRun run = Cli({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  for (const char* word : {"render", "stats", "find", "--"})
    EXPECT_TRUE(run.out.contains(word)) << word;
  EXPECT_EQ(Cli({"--version"}).out, "vorlune-cli 1.00\n");
}
