#include "atlas/ContactSheet.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

#include "atlas/Thumbnails.h"
#include "atlas/ViewPalette.h"
#include "core/GenMap.h"

// The worlds of a list on one picture, each with its seed (and distance)
// and its note.
QImage ContactSheet(const TWorldList& list, const TFavourites& favourites) {
  constexpr int kColumns = 8, kMost = 400, kGap = 8, kCaption = 16;
  constexpr int kCellW = MapWidth * 2 + 2 * kGap;
  constexpr int kCellH = MapHeight * 2 + 2 * kCaption + 2 * kGap;
  const int count = static_cast<int>(std::min<int64_t>(list.Count(), kMost));
  const int columns = std::clamp(count, 1, kColumns);
  QImage sheet(columns * kCellW,
               std::max(1, (count + columns - 1) / columns) * kCellH,
               QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setPen(Qt::black);
  for (int i = 0; i < count; ++i) {
    const int32_t seed = list.SeedAt(i);
    const int x = i % columns * kCellW + kGap, y = i / columns * kCellH + kGap;
    painter.drawImage(QRect(x, y, MapWidth * 2, MapHeight * 2),
                      InViewColors(MakeThumbnail(seed)));
    QString caption = QString::number(seed);
    if (const auto d = list.DistanceAt(i)) caption += QString(" (%1)").arg(*d);
    painter.drawText(
        QRect(x - kGap / 2, y + MapHeight * 2, kCellW - kGap, kCaption),
        Qt::AlignCenter, caption);
    painter.drawText(QRect(x - kGap / 2, y + MapHeight * 2 + kCaption,
                           kCellW - kGap, kCaption),
                     Qt::AlignCenter, favourites.Note(seed));
  }
  return sheet;
}
