#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <exception>
#include <string>
#include <vector>

#include "atlas/AtlasWindow.h"
#include "atlas/Favourites.h"
#include "window/Application.h"

// vorlune-atlas [SEED-LIST]: the Atlas, showing the seed list if given.
namespace {

const char* const kUsage =
    "usage: vorlune-atlas [SEED-LIST]\n"
    "Vorlune Atlas: the wall of all 2^32 worlds, or of the seeds in\n"
    "SEED-LIST (one seed a line, or the CSV or JSON output of vorlune-cli).\n"
    "  -h, --help  show this help\n  --version   show the version\n";

}  // namespace

int main(int argc, char** argv) {
  // The help needs no display: answered before Qt starts.
  for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i)
    if (const std::string arg = argv[i];
        arg == "--help" || arg == "-h" || arg == "--version")
      return ReadCommandLine({argv[0], arg}, kUsage).Exit.value_or(0);
  try {
    TApplication application(argc, argv);
    // What is left once Qt took its own options (-platform ...).
    std::vector<std::string> args;
    for (const QString& arg : QCoreApplication::arguments())
      args.push_back(arg.toLocal8Bit().toStdString());
    const TCommandLine line = ReadCommandLine(args, kUsage);
    if (line.Exit) return *line.Exit;
    QCoreApplication::setApplicationName("vorlune-atlas");
    QGuiApplication::setApplicationDisplayName("Vorlune Atlas");
    QGuiApplication::setDesktopFileName("vorlune-atlas");
    // Japanese, as the main window is; English where the system speaks it.
    const bool english = QLocale().language() == QLocale::English;
    InstallTranslations(QLocale(english ? QLocale::English : QLocale::Japanese),
                        english ? "vorlune-atlas" : "");
    TFavourites favourites;
    const QString damaged = favourites.Load();
    TAtlasWindow window(&favourites);
    // ~/.config/vorlune-atlas/settings.ini, read only when it is a file (a
    // FIFO with no writer would keep the window from opening).
    const QString settingsPath =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
        "/settings.ini";
    const QFileInfo settingsFile(settingsPath);
    const bool settingsUsable = settingsFile.isFile() || !settingsFile.exists();
    QSettings settings(settingsUsable ? settingsPath : QString(),
                       QSettings::IniFormat);
    if (settingsUsable) window.RestoreSettings(settings);
    window.show();
    if (!damaged.isEmpty()) ShowException(damaged);
    if (!line.Operands.empty())
      window.OpenSeedList(QString::fromLocal8Bit(line.Operands.front()));
    const int status = TApplication::exec();
    if (settingsUsable) window.SaveSettings(settings);
    favourites.LastSave().waitForFinished();  // nothing lost on quitting
    return status;
  } catch (const std::exception& e) {
    ShowException(MessageOf(e));
  }
  return 1;
}
