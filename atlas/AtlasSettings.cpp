// What the Atlas keeps between runs: the window's size and docks, the
// wall's zoom, source and place, the search panel and the sketch. Every
// value read back is bounded before anything is built from it. And the
// first layout, fitted to the screen.
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "atlas/AtlasWindow.h"
#include "atlas/ViewPalette.h"
#include "search/ListOrder.h"

namespace {

// The screen a layout was made for: its room and scale ("1600x1000@2").
QString ScreenKey(const QScreen* screen) {
  const QSize room = screen->availableGeometry().size();
  return QString("%1x%2@%3")
      .arg(room.width())
      .arg(room.height())
      .arg(screen->devicePixelRatio());
}

}  // namespace

void TAtlasWindow::SaveSettings(QSettings& settings) const {
  settings.setValue("window/geometry", saveGeometry());
  settings.setValue("window/state", saveState());
  settings.setValue("window/screen", ScreenKey(screen()));
  settings.setValue("wall/zoom", zoom_->currentIndex());
  settings.setValue("wall/order",
                    QString::fromStdString(ListOrderText(Order())));
  settings.setValue("view/colourBlind", ViewPalette() == TPalette::ColourBlind);
  // Search results and records are not kept: the wall opens on all
  // worlds there.
  const TWallSource::TSource source = source_->Source();
  settings.setValue("wall/source", source == TWallSource::Results ||
                                           source == TWallSource::Records
                                       ? TWallSource::AllWorlds
                                       : source);
  settings.setValue("wall/list", source_->ListPath());
  const int64_t place =
      wall_->SelectedPosition().value_or(wall_->FirstVisible());
  if (place < wall_->List().Count())
    settings.setValue("wall/seed", wall_->List().SeedAt(place));
  settings.setValue("search/first", first_->text());
  settings.setValue("search/last", last_->text());
  settings.setValue("search/page", pageAddress_);
  search_->Save(settings);
  sketch_->Save(settings);
}

void TAtlasWindow::RestoreSettings(QSettings& settings) {
  // The size and docks as they were, on the screen they were made for; on
  // another screen or scale (dock widths made at scale 2 are narrow at
  // scale 1) the first layout, made for this one.
  const QString madeFor = settings.value("window/screen").toString();
  const bool sameScreen = madeFor.isEmpty() || madeFor == ScreenKey(screen());
  if (sameScreen && settings.contains("window/geometry"))
    restoreGeometry(settings.value("window/geometry").toByteArray());
  if (sameScreen && settings.contains("window/state"))
    restoreState(settings.value("window/state").toByteArray());
  if (!sameScreen && settings.contains("window/state")) DefaultLayout();
  FitTheScreen();
  zoom_->setCurrentIndex(
      std::clamp(settings.value("wall/zoom", 0).toInt(), 0, 2));
  SetColourBlind(settings.value("view/colourBlind", false).toBool());
  // "desert", "-desert" (the least first) or "rarity"; anything else is
  // the list's own order.
  SetOrder(
      ListOrderOfText(settings.value("wall/order").toString().toStdString())
          .value_or(TListOrder{}));
  for (const auto& [key, edit] :
       {std::pair{"search/first", first_}, std::pair{"search/last", last_}})
    if (settings.contains(key)) edit->setText(settings.value(key).toString());
  // The page a search's link came from: an address of the web only.
  const QString page = settings.value("search/page").toString();
  if (page.startsWith("https://") || page.startsWith("http://"))
    pageAddress_ = page.left(2048);
  if (const QString problem = search_->Restore(settings); !problem.isEmpty())
    status_->SetText(problem);
  sketch_->Restore(settings);
  const std::optional<int32_t> seed =
      settings.contains("wall/seed")
          ? std::optional<int32_t>(settings.value("wall/seed").toInt())
          : std::nullopt;
  const auto source = static_cast<TWallSource::TSource>(
      std::clamp(settings.value("wall/source", 0).toInt(), 0, 2));
  const QString list = settings.value("wall/list").toString();
  if (source == TWallSource::ListFile && !list.isEmpty()) {
    source_->OpenSeedList(list, seed);
    return;
  }
  ShowSource(source);
  if (seed)
    if (const auto p = wall_->List().PositionOf(*seed)) wall_->ShowPosition(*p);
}

QSize TAtlasWindow::ScreenRoom() const {
  // The frame (the title bar above all) is not known before the window is
  // shown: room is kept for it.
  return screen()->availableGeometry().size() - QSize(16, 48);
}

void TAtlasWindow::DefaultLayout() {
  restoreState(defaultState_);
  // At most the screen it opens on, frame and all; the wall keeps the
  // larger part, but the detail shows its 1x map whole when there is room.
  resize(QSize(1600, 960).boundedTo(ScreenRoom()));
  const int w = width();
  // The search panel as wide as its buttons and fields need, the wall
  // the rest; on a small screen (or a large scale) each a share, so that
  // the wall keeps columns of worlds and the panels scroll instead.
  const bool small = w < 1200;
  const int left =
      small ? w * 31 / 100 : std::min(470, std::max(380, w * 26 / 100));
  const int detail = small ? w * 29 / 100
                           : std::max(std::min(PictureWidth + 64, w * 40 / 100),
                                      std::min(600, w * 34 / 100));
  resizeDocks({leftDock_, rightDock_}, {left, detail}, Qt::Horizontal);
}

void TAtlasWindow::FitTheScreen() {
  const QRect room = screen()->availableGeometry();
  const QSize size = this->size().boundedTo(ScreenRoom());
  if (size != this->size()) resize(size);
  QPoint at = pos();
  at.setX(std::clamp(at.x(), room.left(),
                     std::max(room.left(), room.right() - size.width())));
  at.setY(std::clamp(at.y(), room.top(),
                     std::max(room.top(), room.bottom() - size.height())));
  if (at != pos()) move(at);
}
