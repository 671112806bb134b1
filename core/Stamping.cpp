// The two stamping phases of the generator, fast: every draw of a phase at
// once from the phase's first state, and the pyramids summed with a few
// writes each (TPyramidSum).

#include "core/Clones.h"
#include "core/FastPath.h"
#include "core/GenMap.h"
#include "core/GenerationRules.h"
#include "core/PhaseDraws.h"
#include "core/PyramidSum.h"

namespace {

using phase_draws::DrawAll;
using phase_draws::kAriditySpans;
using phase_draws::kHeightSpans;
using phase_draws::kPhaseDraws;

// Every height stamp lies inside the grid and the sum within its budget,
// whatever the draws: the corners of the ranges of x and y fit.
constexpr int kHillRadiusMin = kHillRadius.Base;
constexpr int kHillRadiusMax = kHillRadius.Base + kHillRadius.Span - 1;
static_assert(TPyramidSum::Fits(kPeakX.Base, kPeakY.Base, kPeakRadius) &&
              TPyramidSum::Fits(kPeakX.Base + kPeakX.Span - 1,
                                kPeakY.Base + kPeakY.Span - 1, kPeakRadius));
constexpr bool HillsFit() {
  for (int r = kHillRadiusMin; r <= kHillRadiusMax; ++r)
    if (!TPyramidSum::FitsMasked(kHillX.Base, kHillY.Base, r) ||
        !TPyramidSum::FitsMasked(kHillX.Base + kHillX.Span - 1,
                                 kHillY.Base + kHillY.Span - 1, r))
      return false;
  return true;
}
static_assert(HillsFit());
static_assert(kPeaks * kPeakRadius * kPeakAmount +
                  kHills * kHillRadiusMax * kHillAmount <=
              TPyramidSum::kBudget);

constexpr bool BeltsFit() {
  for (const TDrawn& y : kBeltY)
    if (!TPyramidSum::Fits(kBeltX.Base, y.Base, kBeltRadius) ||
        !TPyramidSum::Fits(kBeltX.Base + kBeltX.Span - 1, y.Base + y.Span - 1,
                           kBeltRadius))
      return false;
  return true;
}
static_assert(BeltsFit());
static_assert(kBelts * kBeltStamps * kBeltRadius * kBeltAmount <=
              TPyramidSum::kBudget);

constexpr uint16_t StepOf(int i, int amount) {
  return static_cast<uint16_t>(StampAmount(i, amount));
}

int StampHeightsOf(TGenMap& map, int32_t seed, TPyramidSum::TWrite how) {
  alignas(64) uint32_t d[kPhaseDraws];
  map.Random.Seed = DrawAll(static_cast<uint32_t>(seed), kHeightSpans, d);
  TPyramidSum sum;
  for (int i = 0; i < kPeaks; ++i)
    sum.AddFitting<kPeakRadius>(kPeakX.Base + static_cast<int>(d[2 * i + 1]),
                                kPeakY.Base + static_cast<int>(d[2 * i]),
                                StepOf(i, kPeakAmount));
  for (int i = 0; i < kHills; ++i) {
    const uint32_t* hill = d + 2 * kPeaks + 3 * i;
    sum.AddFitting(kHillX.Base + static_cast<int>(hill[2]),
                   kHillY.Base + static_cast<int>(hill[1]),
                   kHillRadius.Base + static_cast<int>(hill[0]),
                   StepOf(i, kHillAmount));
  }
  return sum.WriteTo(map.Height, how, kLowLandFrom);
}

void StampAriditiesOf(TGenMap& map, TPyramidSum::TWrite how) {
  alignas(64) uint32_t d[kPhaseDraws];
  map.Random.Seed = DrawAll(map.Random.Seed, kAriditySpans, d);
  TPyramidSum sum;
  for (int b = 0; b < kBelts; ++b)
    for (int i = 0; i < kBeltStamps; ++i) {
      const uint32_t* stamp = d + 2 * (kBeltStamps * b + i);
      sum.AddFitting<kBeltRadius>(kBeltX.Base + static_cast<int>(stamp[1]),
                                  kBeltY[b].Base + static_cast<int>(stamp[0]),
                                  StepOf(i, kBeltAmount));
    }
  sum.WriteTo(map.Aridity, how);
}

// Ice and desert are exactly the low and middle land that is arid (as in
// ClassifyPlain); no draw decides them. Counted without a branch on the
// cells, which no predictor can guess: a column at a time, many cells at
// once.
TGenMap::TDryCells DryCellsOf(const TGenMap& map) {
  int ice = 0, arid = 0;
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      const int dry = IsDryLand(map.Height[x][y], map.Aridity[x][y]);
      arid += dry;
      ice += dry & IsPolarRow(y);
    }
  return {ice, arid - ice};
}

}  // namespace

void TGenMap::StampHeights(int32_t seed) {
  RunCloned<StampHeightsOf>(*this, seed, TPyramidSum::AddToIt);
}
void TGenMap::StampAridities() {
  RunCloned<StampAriditiesOf>(*this, TPyramidSum::AddToIt);
}

// The rest take the fast path of the active clone, or the portable form.
int TGenMap::SetHeights(int32_t seed) {
  if (const TFastPath* fast = FastPathOf(ActiveClone()))
    return fast->SetHeights(*this, seed);
  return StampHeightsOf(*this, seed, TPyramidSum::Overwrite);
}
int TGenMap::CountSea(int32_t seed) {
  if (const TFastPath* fast = FastPathOf(ActiveClone()))
    return fast->CountSea(*this, seed);
  return SetHeights(seed);
}

TGenMap::TFieldCounts TGenMap::CountFields(int32_t seed) {
  if (const TFastPath* fast = FastPathOf(ActiveClone()))
    return fast->CountFields(*this, seed);
  TFieldCounts n;
  n.Sea = SetHeights(seed);
  SetAridities(&n.Dry);
  return n;
}

void TGenMap::SetAridities(TDryCells* dry, TFirstPass* pass) {
  if (const TFastPath* fast = FastPathOf(ActiveClone()))
    return fast->SetAridities(*this, dry, pass);
  if (pass) pass->Ready = false;
  StampAriditiesOf(*this, TPyramidSum::Overwrite);
  if (dry) *dry = DryCellsOf(*this);
}
