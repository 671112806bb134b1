#include <QDir>
#include <QFileInfo>
#include <memory>

#include "Bmp.h"
#include "CliCommon.h"
#include "Progress.h"
#include "SaveFile.h"

int RunRender(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Writes the map of each seed as a BMP file, byte for byte the file that "
      "the window saves for that seed.");
  parser.addPositionalArgument(
      "seeds", "Seeds (12, -5, $1F, 0x1f) or ranges A..B, both ends included.",
      "SEED...");
  const QCommandLineOption output(
      {"o", "output"},
      "One seed: the file to write (- for standard output; default "
      "<seed>.bmp). Several seeds: the folder for the files <seed>.bmp "
      "(default: the current folder; made if missing).",
      "path");
  parser.addOption(output);
  if (auto done = ParseCommand(
          parser, args,
          "\nExamples:\n"
          "  vorlune-cli render 12 -o map.bmp\n"
          "  vorlune-cli render 0..99 -o maps\n"
          "  vorlune-cli render -o minus-one.bmp -- -1\n"))
    return *done;

  const auto seeds = RequiredSeeds(parser, "render");
  if (!seeds) return ExitUsage;

  const bool single = seeds->Total == 1;
  const QString path = parser.value(output);
  if (single && path == "-") {
    const auto bmp = MapBmp(static_cast<int32_t>(seeds->Ranges.front().First));
    return WriteStdout(bmp.data(), bmp.size()) && std::fflush(stdout) == 0
               ? ExitOk
               : ExitFailure;
  }
  const QString folder = single ? QString() : (path.isEmpty() ? "." : path);
  if (!single && !QDir().mkpath(folder)) {
    PrintError("cannot make the folder " + QFileInfo(folder).absoluteFilePath() +
               (QFileInfo(folder).exists() ? ": a file of that name is in the way"
                                           : ""));
    return ExitFailure;
  }

  auto map = std::make_unique<TGenMap>();
  TProgress progress("rendered", seeds->Total);
  int64_t done = 0;
  for (const TSeedRange& range : seeds->Ranges) {
    for (int64_t seed = range.First; seed <= range.Last; ++seed) {
      const QString file =
          single ? (path.isEmpty() ? QString::number(seed) + ".bmp" : path)
                 : QDir(folder).filePath(QString::number(seed) + ".bmp");
      map->Clear();
      map->Generate(static_cast<int32_t>(seed));
      const auto bmp = EncodeBmp(MapPicture(*map));
      const TWriteResult result = WriteFileAtomically(file, bmp);
      if (!result.ok()) {
        progress.Finish();
        PrintError("cannot write " + QFileInfo(file).absoluteFilePath() +
                   ": " + result.Reason);
        return ExitFailure;
      }
      progress.Update(++done);
    }
  }
  return ExitOk;
}
