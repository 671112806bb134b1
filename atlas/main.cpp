#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <exception>

#include "atlas/AtlasWindow.h"
#include "atlas/Favourites.h"
#include "window/Application.h"

// vorlune-atlas [SEED-LIST]: the Atlas, showing the seed list if given.
int main(int argc, char** argv) {
  try {
    TApplication application(argc, argv);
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
    // ~/.config/vorlune-atlas/settings.ini
    QSettings settings(
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
            "/settings.ini",
        QSettings::IniFormat);
    window.RestoreSettings(settings);
    window.show();
    if (!damaged.isEmpty()) ShowException(damaged);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1) window.OpenSeedList(args.at(1));
    const int status = TApplication::exec();
    window.SaveSettings(settings);
    favourites.LastSave().waitForFinished();  // nothing lost on quitting
    return status;
  } catch (const std::exception& e) {
    ShowException(MessageOf(e));
  }
  return 1;
}
