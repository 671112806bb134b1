#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "core/Condition.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Measures.h"
#include "search/Census.h"

// The census the Atlas ranks worlds by: one of all 2^32 seeds where one is
// installed, else the one shipped; nothing when there is none.
std::optional<TCensus> AtlasCensus();

// How rare a world is by its rarest measure, in the interface's language:
// "砂漠: 上位 0.03 % (…)".
QString RarityLine(const TCensus& census, const TRarity& rarity);

// The name of a measure (MeasureNames' order) in the interface's language.
QString MeasureTitle(int measure);

// Why a world is found by the search's condition or not, in a line: the
// parts of the condition (its "and") that fail, each with the world's value
// ("砂漠 142 < 150"), or that it meets them all.
QString WhyLine(const TCondition& condition, const TGenMap& map);

// The name offered for a world's picture: "vorlune_42", "vorlune_-7".
QString WorldFileName(int32_t seed, const QString& extension = "png");

// A square of the colour, framed, for buttons and legends.
QIcon Swatch(const QColor& color);

// The measures of a map, as MeasureNames orders them.
std::array<int, MeasureCount> MeasuresOf(const TMapStats& stats);

// Where a world's value of a measure stands among the census's worlds: bars
// of how many worlds have each range of values, and a red line at this one.
QWidget* MakeHistogram(const TCensus& census, int measure, int value,
                       QWidget* parent);
