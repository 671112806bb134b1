// make_screenshots FOLDER: pictures of the Atlas at work for the README
// (atlas-wall.png, atlas-search.png, atlas-records.png, atlas-sketch.png,
// atlas-top.png, atlas-sorted.png, atlas-compare.png; in English
// atlas-top-en.png alone),
// taken offscreen (on the screen the platform gives: scripts/screenshots.sh
// takes them on screens of the sizes reviewed).
//
// make_screenshots FOLDER --layout NAME SETTINGS: the whole screen with the
// Atlas as it opens with the settings file SETTINGS (if there is one), saved
// as NAME; then the settings saved there, as on quitting. Run once on one
// screen and again on another, it shows what a restart there looks like.

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "atlas/AtlasWindow.h"
#include "atlas/DetailView.h"
#include "atlas/Favourites.h"
#include "atlas/SearchPanel.h"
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

bool Save(const QPixmap& picture, const QString& path) {
  if (picture.save(path)) return true;
  std::fprintf(stderr, "make_screenshots: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

// The screen as the Atlas opens on it with the settings of `path`, and the
// settings it leaves there.
int Layout(const QString& picture, const QString& path) {
  QTemporaryDir home;
  TFavourites favourites(home.filePath("favourites.txt"));
  QSettings settings(path, QSettings::IniFormat);
  TAtlasWindow window(&favourites);
  window.RestoreSettings(settings);
  window.show();
  Wait(2500);
  if (!Save(window.screen()->grabWindow(0), picture)) return 1;
  window.SaveSettings(settings);
  return 0;
}

int main(int argc, char** argv) {
  // Offscreen unless a display is chosen (xvfb-run for a real X server).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const bool layout = argc == 5 && QString(argv[2]) == "--layout";
  if (argc != 2 && !layout) {
    std::fprintf(stderr,
                 "usage: make_screenshots FOLDER [--layout NAME SETTINGS]\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // The window's language, as the Atlas picks it (LANG=en_US.UTF-8: English).
  const bool english = QLocale().language() == QLocale::English;
  InstallTranslations(QLocale(english ? QLocale::English : QLocale::Japanese),
                      english ? "vorlune-atlas" : "");
  // atlas-top.png, atlas-top-en.png in English.
  const auto name = [&](const char* stem) {
    return QString(stem) + (english ? "-en" : "") + ".png";
  };
  if (layout)
    return Layout(folder + "/" + QString::fromLocal8Bit(argv[3]),
                  QString::fromLocal8Bit(argv[4]));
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
  if (!Save(window.grab(), folder + "/" + name("atlas-top"))) return 1;
  // The same world's relief.
  window.findChild<QComboBox*>("view")->setCurrentIndex(1);
  Wait(300);
  if (!Save(window.Detail()->grab(), folder + "/" + name("atlas-relief")))
    return 1;
  window.findChild<QComboBox*>("view")->setCurrentIndex(0);
  if (english) return 0;
  window.findChild<QComboBox*>("rank")->setCurrentIndex(0);
  window.GoTo("1");
  Wait(1500);  // thumbnails, the sample
  if (!Save(window.grab(), folder + "/" + name("atlas-wall"))) return 1;
  // The worlds with at most 4000 sea cells, much desert or much ice, and
  // a lake; world 12 in the detail, with why it is not found.
  const struct {
    int Measure, Low, High, Group;
  } rows[] = {{tcSea, 0, 4000, TSearchPanel::kAllOf},
              {tcDesert, 140, 6144, TSearchPanel::kAnyOf},
              {tcIce, 100, 6144, TSearchPanel::kAnyOf},
              {msLakes, 0, 0, TSearchPanel::kNoneOf}};
  auto* bounds = window.findChild<QTableWidget*>();
  for (const auto& r : rows) {
    window.findChild<TSearchPanel*>()->AddBoundRow();
    const int row = bounds->rowCount() - 1;
    auto* measure = static_cast<QComboBox*>(bounds->cellWidget(row, 0));
    measure->setCurrentIndex(measure->findData(r.Measure));
    static_cast<QSpinBox*>(bounds->cellWidget(row, 1))->setValue(r.Low);
    static_cast<QSpinBox*>(bounds->cellWidget(row, 2))->setValue(r.High);
    auto* group = static_cast<QComboBox*>(bounds->cellWidget(row, 4));
    group->setCurrentIndex(group->findData(r.Group));
  }
  window.StartSearch(false);
  Wait(1200);
  window.Detail()->ShowSeed(12);
  Wait(800);
  if (!Save(window.grab(), folder + "/" + name("atlas-search"))) return 1;
  window.Runner()->Stop();
  Wait(300);
  // What was found, the rarest first, in the colour-blind palette.
  window.findChild<QAction*>("colourBlind")->trigger();
  window.SetOrder({TListOrder::ByRarity});
  for (int i = 0; i < 300 && window.Wall()->SelectedPosition() != 0; ++i)
    Wait(100);
  Wait(1500);
  if (!Save(window.grab(), folder + "/" + name("atlas-sorted"))) return 1;
  // The rarest compared with the next.
  window.SetColourBlind(false);
  window.CompareWith(window.Wall()->List().SeedAt(0));
  window.Wall()->ShowPosition(1);
  Wait(1500);
  if (!Save(window.grab(), folder + "/" + name("atlas-compare"))) return 1;
  window.CompareDock()->hide();
  // The record holders of the census of all worlds, the most desert first,
  // the first in the detail.
  auto* source = window.findChild<QComboBox*>("source");
  source->setCurrentIndex(TWallSource::Records);
  emit source->activated(TWallSource::Records);
  window.SetOrder({TListOrder::ByMeasure, tcDesert, false});
  Wait(3000);  // the census read, the records sorted
  if (window.Wall()->List().Count() > 0)
    window.Detail()->ShowSeed(window.Wall()->List().SeedAt(0));
  Wait(1500);
  if (!Save(window.grab(), folder + "/" + name("atlas-records"))) return 1;
  window.ShowSource(TWallSource::AllWorlds);
  window.SetOrder({});
  window.Pad()->SetSketch(WestContinent());
  window.findChild<QTabWidget*>()->setCurrentIndex(1);
  window.StartSearch(true);
  Wait(4000);
  window.Runner()->Stop();
  Wait(300);
  window.Wall()->ShowPosition(0);
  Wait(1000);
  return Save(window.grab(), folder + "/" + name("atlas-sketch")) ? 0 : 1;
}
