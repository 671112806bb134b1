// make_screenshots FOLDER: pictures of the Atlas at work for the README
// (atlas-wall.png, atlas-search.png, atlas-sketch.png, atlas-top.png; in
// English atlas-top-en.png alone), taken offscreen.

#include <QComboBox>
#include <QEventLoop>
#include <QLocale>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "atlas/AtlasWindow.h"
#include "atlas/Favourites.h"
#include "atlas/SearchRunner.h"
#include "atlas/SketchPad.h"
#include "atlas/WorldWall.h"
#include "window/Application.h"

namespace {

// Lets the window work (thumbnails, searches) for `ms` milliseconds.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A continent in the west, sea in the east, the rest left open.
TSketch WestContinent() {
  TSketch west;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y)
      west.Cell[x][y] = x >= 56 ? uint8_t{tcSea}
                        : x >= 8 && x < 44 && y >= 10 && y < 54
                            ? uint8_t{TSketch::AnyLand}
                            : uint8_t{TSketch::DontCare};
  return west;
}

bool Save(QWidget& window, const QString& path) {
  if (window.grab().save(path)) return true;
  std::fprintf(stderr, "make_screenshots: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless a display is chosen (xvfb-run for a real X server).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_screenshots FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The window's language, as the Atlas picks it (LANG=en_US.UTF-8: English).
  const bool english = QLocale().language() == QLocale::English;
  InstallTranslations(QLocale(english ? QLocale::English : QLocale::Japanese),
                      english ? "vorlune-atlas" : "");
  QTemporaryDir home;  // favourites of their own, not the user's
  TFavourites favourites(home.filePath("favourites.txt"));
  favourites.Set(1, true);
  TAtlasWindow window(&favourites);
  window.show();
  // The ten worlds with the most desert of a million, the first chosen:
  // its detail says how rare it is.
  window.findChild<QComboBox*>("rank")->setCurrentIndex(
      window.findChild<QComboBox*>("rank")->findData(QString("desert")));
  window.findChild<QSpinBox*>("top")->setValue(10);
  window.StartSearch(false);
  for (int i = 0; i < 600 && window.Runner()->Running(); ++i) Wait(100);
  Wait(1500);
  if (!Save(window,
            folder + (english ? "/atlas-top-en.png" : "/atlas-top.png")))
    return 1;
  if (english) return 0;
  window.findChild<QComboBox*>("rank")->setCurrentIndex(0);
  window.GoTo("1");
  Wait(1500);  // thumbnails, the sample
  if (!Save(window, folder + "/atlas-wall.png")) return 1;
  window.StartSearch(false);
  Wait(1200);
  if (!Save(window, folder + "/atlas-search.png")) return 1;
  window.Runner()->Stop();
  Wait(300);
  window.Pad()->SetSketch(WestContinent());
  window.findChild<QTabWidget*>()->setCurrentIndex(1);
  window.StartSearch(true);
  Wait(4000);
  window.Runner()->Stop();
  Wait(300);
  window.Wall()->ShowPosition(0);
  Wait(1000);
  return Save(window, folder + "/atlas-sketch.png") ? 0 : 1;
}
