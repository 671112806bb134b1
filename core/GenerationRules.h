#pragma once

#include <cstdint>

// The rules of a world, named once: the generator, the search's early
// decisions and the plain reference all read them here.

// A number drawn from the generator as Base + trunc(draw * Span).
struct TDrawn {
  int Span, Base;
};

// The height field: kPeaks pyramids of radius kPeakRadius, each placed by
// two draws (y, then x), then kHills pyramids whose radius is drawn before
// their y and x. The aridity field: four belts of kBeltStamps pyramids of
// radius kBeltRadius (y, then x): two polar belts, then two around the
// desert latitudes. Every batch starts with a stamp of -amount and then
// alternates; a stamp off the grid's edge is cut off by it.
constexpr int kPeaks = 100, kPeakRadius = 10, kPeakAmount = 1;
constexpr TDrawn kPeakY{38, 13}, kPeakX{68, 14};
constexpr int kHills = 200, kHillAmount = 4;
constexpr TDrawn kHillRadius{3, 3}, kHillY{54, 5}, kHillX{88, 4};
constexpr int kBelts = 4, kBeltStamps = 100, kBeltRadius = 3, kBeltAmount = 1;
constexpr TDrawn kBeltY[kBelts] = {{2, 3}, {2, 59}, {4, 24}, {4, 45}};
constexpr TDrawn kBeltX{96, 0};

constexpr int32_t StampAmount(int i, int amount) {
  return i % 2 ? amount : -amount;
}

// The classification, after both fields:
//
// By height h: sea below kLowLandFrom; low land up to kMiddleLandFrom - 1,
// middle land up to kHighLandFrom - 1, high land up to kMountainFrom - 1,
// mountain from kMountainFrom. Low and middle land whose aridity is above
// kAridAbove is ice on the polar rows and desert elsewhere; other land
// below kMountainFrom takes one or two draws.
constexpr int32_t kLowLandFrom = 4;
constexpr int32_t kMiddleLandFrom = 12;
constexpr int32_t kHighLandFrom = 20;
constexpr int32_t kMountainFrom = 32;
constexpr int32_t kAridAbove = 1;

// Whether a cell is sea, and whether it is ice or desert (arid low or
// middle land), from its height and aridity: no draw decides either.
constexpr bool IsSea(int32_t h) { return h < kLowLandFrom; }
constexpr bool IsDryLand(int32_t h, int32_t aridity) {
  return (h >= kLowLandFrom) & (h < kHighLandFrom) & (aridity > kAridAbove);
}

// Rows 0 ... 7 and 57 ... 63.
constexpr int kPolarRowsBelow = 8;
constexpr int kPolarRowsAbove = 56;
constexpr bool IsPolarRow(int y) {
  return y < kPolarRowsBelow || y > kPolarRowsAbove;
}

// The chance that a draw keeps the first class of low, middle and high
// land, and the chance of plain when it does not (middle and high land).
constexpr double kLowPlainChance = 0.8;
constexpr double kMiddleForestChance = 0.7;
constexpr double kHighMountainChance = 0.4;
constexpr double kSecondPlainChance = 0.5;
