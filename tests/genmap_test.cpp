#include "core/GenMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Clones.h"
#include "core/FastPath.h"
#include "core/GenerationRules.h"
#include "core/MapStats.h"
#include "core/PhaseDraws.h"
#include "reference/PlainRules.h"

namespace {

std::unique_ptr<TGenMap> Generated(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(seed);
  return map;
}

// Fields, terrain and the generator's state after them, all equal.
void AssertSameMap(const TGenMap& fast, const TGenMap& plain, int32_t seed) {
  ASSERT_EQ(0, std::memcmp(fast.Height, plain.Height, sizeof fast.Height))
      << seed;
  ASSERT_EQ(0, std::memcmp(fast.Aridity, plain.Aridity, sizeof fast.Aridity))
      << seed;
  ASSERT_EQ(0, std::memcmp(fast.Terrain, plain.Terrain, sizeof fast.Terrain))
      << seed;
  ASSERT_EQ(fast.Random.Seed, plain.Random.Seed) << seed;
}

// A stamp on a cleared map, read back as the stamped field.
struct StampFixture : ::testing::Test {
  std::unique_ptr<TGenMap> map = std::make_unique<TGenMap>();
  int Changed() const {
    int n = 0;
    for (const auto& column : map->Height)
      n += static_cast<int>(std::count_if(std::begin(column), std::end(column),
                                          [](int32_t v) { return v != 0; }));
    return n;
  }
};

// Runs `body` once under each clone of the generator this processor runs,
// then leaves the best one active again.
template <class Body>
void UnderEachClone(const Body& body) {
  for (const TClone clone : ClonesHere()) {
    SCOPED_TRACE(NameOf(clone));
    PinClone(clone);
    body();
  }
  PinClone(ClonesHere().back());
}

}  // namespace

// Every clone this build has is pinned and run where the processor can run
// it; the others are named (a clone not run here is never a silent pass),
// and pinning one of them is refused.
TEST(GenMap, EveryCloneHereCanBePinned) {
  ASSERT_EQ(ClonesHere().front(), TClone::Baseline);
  std::string notHere;
  for (const TClone clone : ClonesBuilt()) {
    const bool here = std::find(ClonesHere().begin(), ClonesHere().end(),
                                clone) != ClonesHere().end();
    if (here) {
      PinClone(clone);
      EXPECT_EQ(ActiveClone(), clone);
      if (clone != TClone::Baseline) {
        EXPECT_NE(FastPathOf(clone), nullptr) << NameOf(clone);
      }
    } else {
      EXPECT_THROW(PinClone(clone), std::invalid_argument) << NameOf(clone);
      if (!notHere.empty()) notHere += ", ";
      notHere += NameOf(clone);
    }
  }
  std::string run;
  for (const TClone clone : ClonesHere()) {
    if (!run.empty()) run += ", ";
    run += NameOf(clone);
  }
  std::cout << "[ clones   ] run here: " << run << "\n";
  if (!notHere.empty())
    std::cout << "[ NOT RUN  ] this processor cannot run the " << notHere
              << " clone(s): their fast path is untested on this machine\n";
  PinClone(ClonesHere().back());
}

// The fast path's draws of a stamping phase, many at a time, are the
// plain ones: every draw and the state after them, for both phases' spans.
TEST(GenMap, PhaseDrawsAreThePlainOnes) {
  using namespace phase_draws;
  UnderEachClone([] {
    const TFastPath* fast = FastPathOf(ActiveClone());
    if (!fast) return;  // the baseline draws the plain way
    for (const uint32_t state :
         {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x9E3779B9u, 12345u})
      for (const TSpans* spans : {&kHeightSpans, &kAriditySpans}) {
        alignas(64) uint32_t plain[kPhaseDraws], wide[kPhaseDraws];
        const uint32_t after = DrawAll(state, *spans, plain);
        ASSERT_EQ(fast->DrawAll(state, *spans, wide), after) << state;
        ASSERT_EQ(std::memcmp(plain, wide, sizeof plain), 0) << state;
      }
  });
}

TEST(GenMap, ClassifyEqualsTheRulesCellByCell) {
  UnderEachClone([] {
    auto fast = std::make_unique<TGenMap>();
    auto plain = std::make_unique<TGenMap>();
    for (int32_t seed = -500; seed < 500; ++seed) {
      fast->Clear();
      fast->StampHeights(seed);
      fast->StampAridities();
      if (seed % 2) fast->Generate(seed);  // doubled fields: other heights
      *plain = *fast;
      fast->Classify();
      ClassifyPlain(*plain);
      ASSERT_EQ(TerrainChecksum(*fast), TerrainChecksum(*plain)) << seed;
      ASSERT_EQ(fast->Random.Seed, plain->Random.Seed) << seed;
    }
  });
}

// The batch classifier on fields made up to strain it: lists of draws from
// none (all sea) to every cell of the map (all land that draws), of each
// kind alone, and noise of every density, each lane with its own state;
// one map more than there are lanes, so the first ones run when the last
// is added.
TEST(GenMap, BatchClassifierEqualsTheRulesCellByCell) {
  constexpr int32_t kEvenHeights[] = {0, 5, 15, 25, 40};
  constexpr int kMaps = TBatchClassifier::kLanes + 1;
  std::vector<TGenMap> fast(kMaps), plain(kMaps);
  uint32_t noise = 12345;
  for (int i = 0; i < kMaps; ++i) {
    for (int x = 0; x < MapWidth; ++x)
      for (int y = 0; y < MapHeight; ++y) {
        noise = noise * 1664525u + 1013904223u;
        const int32_t varied = static_cast<int32_t>(noise >> 26) - 12;
        fast[i].Height[x][y] = i < 5 ? kEvenHeights[i] : varied + i;
        fast[i].Aridity[x][y] =
            i < 5 ? 0 : static_cast<int32_t>(noise >> 8 & 3);
      }
    fast[i].Random.SetSeed(0x9E3779B9u * static_cast<uint32_t>(i));
    plain[i] = fast[i];
    ClassifyPlain(plain[i]);
  }
  UnderEachClone([&] {
    std::vector<TGenMap> maps = fast;
    TBatchClassifier lanes;
    for (TGenMap& map : maps) lanes.Add(map);
    lanes.Run();
    for (int i = 0; i < kMaps; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NO_FATAL_FAILURE(AssertSameMap(maps[i], plain[i], i));
    }
  });
}

// The whole map, fields, terrain and the generator's state after it, as
// the rules written out plainly give it, for seeds across the range.
TEST(GenMap, GenerateEqualsThePlainRules) {
  UnderEachClone([] {
    auto fast = std::make_unique<TGenMap>();
    auto plain = std::make_unique<TGenMap>();
    for (int64_t s = INT32_MIN; s <= INT32_MAX; s += 33'554'431) {
      const auto seed = static_cast<int32_t>(s);
      fast->Clear();
      fast->Generate(seed);
      GeneratePlain(*plain, seed);
      ASSERT_NO_FATAL_FAILURE(AssertSameMap(*fast, *plain, seed));
    }
  });
}

// GenerateAnew writes the fields instead of adding to them: on a map that
// holds anything, it leaves what Clear and Generate leave, and SetHeights
// counts the sea cells of the heights it writes, SetAridities the ice and
// desert cells of both fields; CountSea and CountFields the same without
// writing them.
TEST(GenMap, GenerateAnewEqualsThePlainRulesOnAnyMap) {
  UnderEachClone([] {
    auto fast = std::make_unique<TGenMap>();
    auto plain = std::make_unique<TGenMap>();
    fast->Generate(7);
    fast->Generate(7);  // doubled fields: anything but zero
    for (int64_t s = INT32_MIN + 12345; s <= INT32_MAX; s += 33'554'431) {
      const auto seed = static_cast<int32_t>(s);
      GeneratePlain(*plain, seed);
      EXPECT_EQ(
          fast->CountSea(seed),
          std::count_if(&plain->Height[0][0],
                        &plain->Height[0][0] + MapWidth * MapHeight, IsSea))
          << seed;
      const uint32_t after = fast->Random.Seed;
      const int sea = fast->SetHeights(seed);
      EXPECT_EQ(fast->Random.Seed, after) << seed;
      const TGenMap::TFieldCounts counted = fast->CountFields(seed);
      const uint32_t afterBoth = fast->Random.Seed;
      EXPECT_EQ(counted.Sea, fast->SetHeights(seed)) << seed;
      ASSERT_EQ(sea, std::count_if(&plain->Height[0][0],
                                   &plain->Height[0][0] + MapWidth * MapHeight,
                                   IsSea))
          << seed;
      TGenMap::TDryCells dry;
      fast->SetAridities(&dry);
      EXPECT_EQ(fast->Random.Seed, afterBoth) << seed;
      EXPECT_EQ(counted.Dry.Ice, dry.Ice) << seed;
      EXPECT_EQ(counted.Dry.Desert, dry.Desert) << seed;
      EXPECT_EQ(dry.Ice,
                std::count(&plain->Terrain[0][0],
                           &plain->Terrain[0][0] + MapWidth * MapHeight, tcIce))
          << seed;
      EXPECT_EQ(
          dry.Desert,
          std::count(&plain->Terrain[0][0],
                     &plain->Terrain[0][0] + MapWidth * MapHeight, tcDesert))
          << seed;
      fast->GenerateAnew(seed);
      ASSERT_NO_FATAL_FAILURE(AssertSameMap(*fast, *plain, seed));
    }
  });
}

// Batches of every size parity, over both ends of the range and seeds whose
// draw lists differ in length, each map equal to the plain rules'.
TEST(GenMap, GenerateManyEqualsThePlainRules) {
  UnderEachClone([] {
    std::vector<int32_t> seeds = {INT32_MIN, INT32_MAX, 0, -1, 1};
    for (int64_t s = INT32_MIN + 777; s <= INT32_MAX; s += 268'435'399)
      seeds.push_back(static_cast<int32_t>(s));
    std::vector<TGenMap> maps(seeds.size());
    auto plain = std::make_unique<TGenMap>();
    for (const size_t count :
         {size_t{0}, size_t{1}, size_t{2}, size_t{5}, seeds.size()}) {
      GenerateMany(std::span(seeds).first(count), maps);
      for (size_t i = 0; i < count; ++i) {
        GeneratePlain(*plain, seeds[i]);
        ASSERT_NO_FATAL_FAILURE(AssertSameMap(maps[i], *plain, seeds[i]));
      }
    }
  });
  std::vector<TGenMap> one(1);
  EXPECT_THROW(GenerateMany(std::vector<int32_t>{1, 2}, one),
               std::invalid_argument);
}

TEST(GenMap, SeedZeroMatchesItsKnownFigures) {
  const auto map = Generated(0);
  const TMapStats stats = MapStatsOf(*map, 0);
  EXPECT_EQ(stats.Counts, (std::array<int, 6>{3959, 936, 663, 411, 79, 96}));

  const auto [hmin, hmax] =
      std::minmax_element(&map->Height[0][0], &map->Height[0][0] + 6144);
  const auto [amin, amax] =
      std::minmax_element(&map->Aridity[0][0], &map->Aridity[0][0] + 6144);
  EXPECT_EQ(*hmin, -52);
  EXPECT_EQ(*hmax, 70);
  EXPECT_EQ(*amin, -11);
  EXPECT_EQ(*amax, 10);

  // Row 1: ten sea, two ice, seven plain, two forest, one plain, then sea.
  std::string row;
  for (int x = 0; x < MapWidth; ++x) row += char('0' + map->GetTerrain(x, 1));
  EXPECT_EQ(row, "0000000000441111111221" + std::string(74, '0'));
}

TEST(GenMap, SeedOneMatchesItsKnownCounts) {
  EXPECT_EQ(MapStatsOf(*Generated(1), 1).Counts,
            (std::array<int, 6>{4122, 751, 638, 493, 53, 87}));
}

TEST(GenMap, SeedZeroDrawsItsFirstStampsWhereExpected) {
  // The first stamps of each batch for seed 0, replayed draw by draw.
  TMyRandom random;
  random.SetSeed(0);
  EXPECT_EQ(int(random.Next() * 38 + 13), 13);
  EXPECT_EQ(int(random.Next() * 68 + 14), 14);
  EXPECT_EQ(int(random.Next() * 38 + 13), 17);
  EXPECT_EQ(int(random.Next() * 68 + 14), 65);
  for (int i = 4; i < 200; ++i) random.Next();
  EXPECT_EQ(int(random.Next() * 3 + 3), 5);
  EXPECT_EQ(int(random.Next() * 54 + 5), 39);
  EXPECT_EQ(int(random.Next() * 88 + 4), 36);
  for (int i = 3; i < 600; ++i) random.Next();
  EXPECT_EQ(int(random.Next() * 2 + 3), 4);
  EXPECT_EQ(int(random.Next() * 96), 81);
}

// Whole-map checksums guard every seed's world against any change.
TEST(GenMap, GoldenChecksums) {
  static constexpr struct {
    int32_t seed;
    uint32_t crc;
  } kGolden[] = {
      {0, 0xd4c28e92u},         {1, 0x07774248u},
      {-1, 0x9586c488u},        {2, 0x377a0dd9u},
      {12, 0x52f11ce9u},        {42, 0x4745ec88u},
      {12345, 0x0316a93bu},     {-12345, 0x4abd99aau},
      {123456789, 0x42e276dfu}, {-987654321, 0xaed8c332u},
      {INT32_MAX, 0x923868d1u}, {INT32_MIN, 0x20d32d0eu},
  };
  auto map = std::make_unique<TGenMap>();
  for (const auto& g : kGolden) {
    map->Clear();
    map->Generate(g.seed);
    EXPECT_EQ(TerrainChecksum(*map), g.crc) << "seed " << g.seed;
  }
}

TEST(GenMap, SameSeedSameMapWhateverCameBefore) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(7);
  const uint32_t first = TerrainChecksum(*map);
  map->Clear();
  map->Generate(-99);
  map->Clear();
  map->Generate(7);
  EXPECT_EQ(TerrainChecksum(*map), first);
}

TEST(GenMap, GenerateWithoutClearDoublesTheFields) {
  const auto once = Generated(0);
  auto twice = Generated(0);
  twice->Generate(0);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      ASSERT_EQ(twice->Height[x][y], 2 * once->Height[x][y]);
      ASSERT_EQ(twice->Aridity[x][y], 2 * once->Aridity[x][y]);
    }
  // The second classification ran on the doubled fields.
  auto expected = std::make_unique<TGenMap>();
  std::copy(&twice->Height[0][0], &twice->Height[0][0] + 6144,
            &expected->Height[0][0]);
  std::copy(&twice->Aridity[0][0], &twice->Aridity[0][0] + 6144,
            &expected->Aridity[0][0]);
  expected->Random.SetSeed(0);
  for (int i = 0; i < 1600; ++i) expected->Random.Next();
  expected->Classify();
  EXPECT_EQ(TerrainChecksum(*twice), TerrainChecksum(*expected));
}

// The counts of every class, one pass for all: a real map, one class
// everywhere (the counters' largest value) and noise, under every clone.
TEST(GenMap, TerrainCountsCountEveryCell) {
  auto map = Generated(0);
  std::vector<std::vector<uint8_t>> fields = {
      std::vector<uint8_t>(&map->Terrain[0][0], &map->Terrain[0][0] + 6144),
      std::vector<uint8_t>(6144, tcSea), std::vector<uint8_t>(6144, tcIce)};
  std::vector<uint8_t> noise(6144);
  for (size_t i = 0; i < noise.size(); ++i)
    noise[i] = static_cast<uint8_t>(i * 2654435761u >> 13) % TerrainClassCount;
  fields.push_back(noise);
  UnderEachClone([&] {
    for (const auto& cells : fields) {
      std::memcpy(&map->Terrain[0][0], cells.data(), cells.size());
      std::array<int, TerrainClassCount> want{};
      for (const uint8_t c : cells) ++want[c];
      EXPECT_EQ(TerrainCounts(*map), want);
    }
  });
}

TEST(GenMap, ClassesStayInTheirRows) {
  auto map = std::make_unique<TGenMap>();
  for (int32_t seed = -50; seed < 50; ++seed) {
    map->Clear();
    map->Generate(seed);
    for (int x = 0; x < MapWidth; ++x) {
      ASSERT_EQ(map->GetTerrain(x, 0), tcSea);
      ASSERT_EQ(map->GetTerrain(x, 63), tcSea);
      for (int y = 0; y < MapHeight; ++y) {
        const TerrainClass c = map->GetTerrain(x, y);
        if (c == tcIce) {
          ASSERT_TRUE((y >= 1 && y <= 6) || (y >= 57 && y <= 62));
        }
        if (c == tcDesert) {
          ASSERT_TRUE((y >= 22 && y <= 29) || (y >= 43 && y <= 50));
        }
      }
    }
  }
}

TEST(GenMap, ClassifiesByTheBoundaries) {
  // One land cell at a time on an otherwise sea map; the generator's
  // random state is fixed so the draw-taking classes are known.
  struct Case {
    int32_t height, aridity;
    int y;
    TerrainClass expected;
  };
  // After SetSeed(0) the first draw is 1/2^32: below every bound.
  static constexpr Case kCases[] = {
      {3, 9, 30, tcSea},         {4, 2, 30, tcDesert},
      {4, 1, 30, tcPlain},       {11, 2, 7, tcIce},
      {11, 2, 8, tcDesert},      {12, 2, 57, tcIce},
      {12, 2, 56, tcDesert},     {12, 1, 30, tcForest},
      {19, 5, 30, tcDesert},     {20, 5, 30, tcMountain},
      {31, 5, 30, tcMountain},   {32, 5, 30, tcMountain},
      {INT32_MIN, 0, 30, tcSea}, {INT32_MAX, 0, 30, tcMountain},
  };
  auto map = std::make_unique<TGenMap>();
  for (const auto& c : kCases) {
    map->Clear();
    map->Height[40][c.y] = c.height;
    map->Aridity[40][c.y] = c.aridity;
    map->Random.SetSeed(0);
    map->Classify();
    EXPECT_EQ(map->GetTerrain(40, c.y), c.expected)
        << "h=" << c.height << " a=" << c.aridity << " y=" << c.y;
  }
}

TEST_F(StampFixture, CornerStampIsClipped) {
  map->StampHeight(0, 0, 3, 5);
  EXPECT_EQ(map->Height[0][0], 15);
  EXPECT_EQ(map->Height[1][0], 10);
  EXPECT_EQ(map->Height[1][1], 10);
  EXPECT_EQ(map->Height[2][1], 5);
  EXPECT_EQ(map->Height[2][2], 5);
  EXPECT_EQ(Changed(), 9);
}

// What a stamp must add to cell (xx, yy), straight from the rule: the ring
// d of the cell, (r - d) * amount inside the square, in exact arithmetic
// taken modulo 2^32.
int32_t PyramidAt(int64_t x, int64_t y, int64_t r, int64_t amount, int64_t xx,
                  int64_t yy) {
  if (r < 1) return 0;
  const int64_t d = std::max(std::llabs(xx - x), std::llabs(yy - y));
  if (d >= r) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(
      static_cast<uint64_t>(r - d) * static_cast<uint64_t>(amount)));
}

// Both stamps, on centres at and beyond every edge, with radii from none
// to more than the grid, amounts of both signs and the extreme arguments:
// each changes its own field alone, cell for cell as the rule says.
TEST_F(StampFixture, StampsFollowTheRuleEverywhere) {
  const int32_t centres[][2] = {{0, 0},
                                {95, 63},
                                {-1, 10},
                                {96, 10},
                                {10, -1},
                                {10, 64},
                                {-3, -3},
                                {98, 66},
                                {47, 31},
                                {-40, 31},
                                {135, 31},
                                {47, -40},
                                {47, 103},
                                {INT32_MAX, 5},
                                {INT32_MIN, 5},
                                {5, INT32_MAX},
                                {5, INT32_MIN},
                                {INT32_MIN, INT32_MIN},
                                {INT32_MAX, INT32_MAX}};
  const int32_t radii[] = {0, -1, -200, 1, 3, 40, 200, INT32_MAX, INT32_MIN};
  const int32_t amounts[] = {1, -1, 4, -4, INT32_MAX, INT32_MIN};
  for (const bool height : {true, false})
    for (const auto& c : centres)
      for (const int32_t r : radii)
        for (const int32_t amount : amounts) {
          map->Clear();
          if (height)
            map->StampHeight(c[0], c[1], r, amount);
          else
            map->StampAridity(c[0], c[1], r, amount);
          const auto& stamped = height ? map->Height : map->Aridity;
          const auto& other = height ? map->Aridity : map->Height;
          int wrong = 0;
          for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y)
              wrong +=
                  stamped[x][y] != PyramidAt(c[0], c[1], r, amount, x, y) ||
                  other[x][y] != 0;
          EXPECT_EQ(wrong, 0)
              << (height ? "StampHeight(" : "StampAridity(") << c[0] << ", "
              << c[1] << ", " << r << ", " << amount << ")";
        }
}

TEST_F(StampFixture, StampsAddToWhatIsThere) {
  map->StampHeight(10, 10, 2, 3);
  map->StampHeight(10, 10, 2, -1);
  map->StampAridity(95, 63, 200, -4);
  EXPECT_EQ(map->Height[10][10], 4);
  EXPECT_EQ(map->Height[11][9], 2);
  EXPECT_EQ(map->Aridity[95][63], -800);
  EXPECT_EQ(Changed(), 9);
}
