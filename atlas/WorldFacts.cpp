// What the Atlas says of a world's measures wherever it shows them: their
// titles and colours, their values, where they stand among the census's
// worlds (a line of words, a histogram) and the census itself.
#include "atlas/WorldFacts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "search/Why.h"

namespace {

// Where a value stands among the census's worlds: bars of how many worlds
// have each range of values, and a red line at this one.
class THistogram : public QWidget {
 public:
  THistogram(const TCensus& census, int measure, int value, QWidget* parent)
      : QWidget(parent), counts_(census.Histogram[measure]), value_(value) {
    setMinimumSize(120, 22);
    // AtLeast and AtMost both include the value itself, so their complements are the worlds
    // strictly below and strictly above. If 3% of the worlds have at least this value, 97.00% have
    // fewer. Worlds with exactly this value are in neither figure, so the two need not add up to
    // 100.
    setToolTip(
        QCoreApplication::translate(
            "TDetailView", "%1 個の世界のうち %2% がこれより少なく、%3% が多い")
            .arg(QLocale().toString(static_cast<qint64>(census.Worlds)))
            .arg(100.0 * (1 - census.AtLeast(measure, value)), 0, 'f', 2)
            .arg(100.0 * (1 - census.AtMost(measure, value)), 0, 'f', 2));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The range starts from the value itself, so the red line falls inside the drawing even when
    // no counted world has that value. The value must be an index of counts_, since the loop over
    // the bins reads each entry from low to high.
    int low = value_, high = value_;
    for (int v = 0; v < static_cast<int>(counts_.size()); ++v)
      if (counts_[static_cast<size_t>(v)]) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    constexpr int kBins = 24;
    // Values per bar, as a fraction. With low 10 and high 57 there are 48 values, 2 to a bar, and
    // value 13 goes to bar 1 (3 / 2 = 1.5, cut to 1). With fewer than 24 values the width is below
    // 1 and some bars stay empty. The + 1 keeps high inside the last bar, and the min below guards
    // against rounding.
    const double width = static_cast<double>(high + 1 - low) / kBins;
    int64_t counts[kBins] = {};
    for (int v = low; v <= high; ++v)
      counts[std::min(kBins - 1, static_cast<int>((v - low) / width))] +=
          counts_[static_cast<size_t>(v)];
    const int64_t most = *std::max_element(counts, counts + kBins);
    const double bar = static_cast<double>(this->width()) / kBins;
    for (int b = 0; b < kBins; ++b) {
      // The fullest bar is two pixels short of the widget's height and the others are in
      // proportion: at height 22, a bar with 100 worlds against a fullest of 400 gets 100 * 20 /
      // 400 = 5 pixels. The division rounds down, so a rare range may show nothing. The max avoids
      // dividing by zero when no world was counted.
      const auto h = static_cast<int>(counts[b] * (height() - 2) /
                                      std::max<int64_t>(1, most));
      painter.fillRect(QRectF(b * bar, height() - h, bar - 1, h),
                       palette().mid());
    }
    // The same scale as the bars but without cutting to a whole one: value 13 above stands at 1.5
    // bars from the left.
    const double x = (value_ - low) / width * bar;
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
  }

 private:
  // A reference into the census given to the constructor, which must therefore outlive the widget.
  const std::vector<int64_t>& counts_;
  int value_;
};

}  // namespace

QString MeasureTitle(int measure) {
  // The order is that of the measure numbers. A title left out at the end would compile and leave
  // a null pointer, so a new measure needs its title added here in the right place.
  static const char* const kTitles[MeasureCount] = {
      QT_TRANSLATE_NOOP("TDetailView", "海"),
      QT_TRANSLATE_NOOP("TDetailView", "平地"),
      QT_TRANSLATE_NOOP("TDetailView", "森"),
      QT_TRANSLATE_NOOP("TDetailView", "山"),
      QT_TRANSLATE_NOOP("TDetailView", "氷"),
      QT_TRANSLATE_NOOP("TDetailView", "砂漠"),
      QT_TRANSLATE_NOOP("TDetailView", "島"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸"),
      QT_TRANSLATE_NOOP("TDetailView", "湖"),
      QT_TRANSLATE_NOOP("TDetailView", "海岸"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸の中心 x"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸の中心 y"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸の西端"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸の東端"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸の北端"),
      QT_TRANSLATE_NOOP("TDetailView", "最大の陸の南端"),
      QT_TRANSLATE_NOOP("TDetailView", "大陸")};
  // The table only marks the texts for translation; they are looked up at each call, so the
  // translator installed at that moment applies. The measure is not checked and must be from 0 to
  // MeasureCount - 1.
  return QCoreApplication::translate("TDetailView", kTitles[measure]);
}

QIcon Swatch(const QColor& color) {
  QPixmap swatch(16, 16);
  swatch.fill(Qt::black);  // a frame, so that white ice shows
  // The painter is a temporary that ends with this statement, so the pixmap is no longer being
  // painted on when the icon is made from it.
  QPainter(&swatch).fillRect(1, 1, 14, 14, color);
  return QIcon(swatch);
}

std::array<int, MeasureCount> MeasuresOf(const TMapStats& stats) {
  std::array<int, MeasureCount> m{};
  // The class counts fill the first entries and the shape measures follow from msIslands on.
  // Without a shape those later entries stay 0, which a caller cannot tell from a measured 0.
  std::copy(stats.Counts.begin(), stats.Counts.end(), m.begin());
  if (stats.Shape)
    for (int k = msIslands; k < MeasureCount; ++k)
      m[k] = MeasureOf(*stats.Shape, k);
  return m;
}

QString WorldFileName(int32_t seed, const QString& extension) {
  return QString("vorlune_%1.%2").arg(seed).arg(extension);
}

// A census that is missing and one that cannot be read give the same empty result, so callers have
// one case to handle.
std::optional<TCensus> AtlasCensus() {
  const auto path = CensusFile(
      "", DataFolders(QCoreApplication::applicationDirPath().toStdString()));
  if (!path) return std::nullopt;
  try {
    return ReadCensus(*path);
  } catch (const std::exception&) {
    return std::nullopt;  // a damaged census ranks nothing
  }
}

QString RarityLine(const TCensus& census, const TRarity& r) {
  static const char* const kAtLeastN =
      QT_TRANSLATE_NOOP("TDetailView", "%1 以上は %2 個");
  static const char* const kAtMostN =
      QT_TRANSLATE_NOOP("TDetailView", "%1 以下は %2 個");
  const TRaritySaid said = SayRarity(r);
  // The census counts as all worlds only if its rule is a range and it holds 2^32 = 4294967296 of
  // them. Any other is called a sample, with a note added when it was not carried through to its
  // end.
  const QString sample =
      census.Rule.Kind == TCensusRule::Range && census.Worlds == int64_t{1}
                                                                     << 32
          ? QCoreApplication::translate("TDetailView", "すべての世界 %1 個")
                .arg(QLocale().toString(static_cast<qint64>(census.Worlds)))
          : QCoreApplication::translate("TDetailView", "標本 %1 個")
                    .arg(QLocale().toString(
                        static_cast<qint64>(census.Worlds))) +
                (census.Whole() ? QString()
                                : QCoreApplication::translate(
                                      "TDetailView", "、途中までの統計"));
  // From the most precise statement to the least: an exact number of worlds, then one in so many,
  // and when neither is given, that the value lies beyond every world counted.
  const QString oneIn =
      said.Exactly
          ? QCoreApplication::translate("TDetailView",
                                        said.Most ? kAtLeastN : kAtMostN)
                .arg(r.Value)
                .arg(QLocale().toString(static_cast<qint64>(*said.Exactly)))
      : said.OneIn
          ? QCoreApplication::translate("TDetailView", "約 %1 個に 1 個")
                .arg(QLocale().toString(static_cast<qint64>(*said.OneIn)))
      : said.Most
          ? QCoreApplication::translate("TDetailView", "数えたどの世界より多い")
          : QCoreApplication::translate("TDetailView",
                                        "数えたどの世界より少ない");
  static const char* const kTop =
      QT_TRANSLATE_NOOP("TDetailView", "%1: 上位 %2 % (%3、%4)");
  static const char* const kBottom =
      QT_TRANSLATE_NOOP("TDetailView", "%1: 下位 %2 % (%3、%4)");
  // One arg call with all four texts fills the places in a single pass, so a percent sign inside
  // an inserted text is not taken for a place.
  return QCoreApplication::translate("TDetailView", said.Most ? kTop : kBottom)
      .arg(MeasureTitle(r.Measure), QString::fromStdString(said.Percent), oneIn,
           sample);
}

QWidget* MakeHistogram(const TCensus& census, int measure, int value,
                       QWidget* parent) {
  // The parent owns the widget, and the census must live as long as it does.
  return new THistogram(census, measure, value, parent);
}

QString WhyLine(const TCondition& condition, const TGenMap& map) {
  QStringList failing;
  for (const TFailingPart& f : FailingParts(condition, map)) {
    // A part that is not a plain comparison has no value to show, so its own text is quoted.
    if (!f.Compared) {
      failing << QCoreApplication::translate("TDetailView", "%1 が成り立たない")
                     .arg(QString::fromStdString(f.Text));
      continue;
    }
    QString measure = MeasureTitle(f.Term.Measure);
    // The bounds are named only when the term looks at part of the map, as the same measure has
    // another value there than over the whole.
    if (!f.Term.Region.Whole())
      measure += QString(" (%1..%2,%3..%4)")
                     .arg(f.Term.Region.X0)
                     .arg(f.Term.Region.X1)
                     .arg(f.Term.Region.Y0)
                     .arg(f.Term.Region.Y1);
    failing << QString("%1 %2 %3 %4")
                   .arg(measure)
                   .arg(f.Value)
                   .arg(QString::fromUtf8(SignText(f.Sign)))
                   .arg(f.Term.Value);
  }
  // No failing part means that the condition is met; there is no separate test of the condition.
  if (failing.isEmpty())
    return QCoreApplication::translate("TDetailView",
                                       "検索の条件をすべて満たします");
  return QCoreApplication::translate("TDetailView",
                                     "検索の条件を満たしません: %1")
      .arg(failing.join(QCoreApplication::translate("TDetailView", "、")));
}
