/*
 * Paints a list of worlds onto one white image as a grid of thumbnails at double size, each with
 * two lines of text below it. The layout gives the positions; the loop walks the list by index and
 * draws picture, seed line and note line for one world after another.
 */
#include "atlas/ContactSheet.h"

#include <QPainter>
#include <QRect>
#include <memory>

#include "atlas/Thumbnails.h"
#include "atlas/ViewPalette.h"
#include "core/MapStats.h"
#include "core/Shape.h"
#include "picture/SheetLayout.h"

QImage ContactSheet(const TWorldList& list, const TFavourites& favourites,
                    const QString& title, std::optional<int> measure) {
  const TSheetLayout layout = SheetLayout(list.Count(), 2);
  QImage sheet(layout.Width(), layout.Height(), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setPen(Qt::black);
  const int inner = layout.CellWidth() - TSheetLayout::kGap;
  // Text too wide for its box ends in an ellipsis, so a long title or note cannot run into its
  // neighbour.
  const auto line = [&](QRect box, const QString& text) {
    painter.drawText(
        box, Qt::AlignCenter,
        painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
  };
  line(QRect(TSheetLayout::kGap, 0, layout.Width() - 2 * TSheetLayout::kGap,
             TSheetLayout::kTitle),
       title);
  // One map on the heap serves the whole loop, and is generated only where a measure has to be
  // worked out.
  auto map = std::make_unique<TGenMap>();
  for (int i = 0; i < layout.Count; ++i) {
    const int32_t seed = list.SeedAt(i);
    const auto [x, y] = layout.ThumbnailAt(i);
    painter.drawImage(QRect(x, y, MapWidth * 2, MapHeight * 2),
                      InViewColors(MakeThumbnail(seed)));
    QString caption = QString::number(seed);
    // A distance in the list wins over the measure: seed 7 at distance 12 reads "7 (12)".
    if (const auto d = list.DistanceAt(i)) {
      caption += QString(" (%1)").arg(*d);
    } else if (measure) {
      map->GenerateAnew(seed);
      TMapStats stats = MapStatsOf(*map, seed);
      stats.Shape = ShapeOfTerrain(*map);
      caption += QString(" (%1)").arg(MeasureValue(stats, *measure));
    }
    const int under = y + MapHeight * layout.Scale;
    line(
        QRect(x - TSheetLayout::kGap / 2, under, inner, TSheetLayout::kCaption),
        caption);
    line(QRect(x - TSheetLayout::kGap / 2, under + TSheetLayout::kCaption,
               inner, TSheetLayout::kCaption),
         favourites.Note(seed));
  }
  return sheet;
}
