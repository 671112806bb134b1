#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/MyRandom.h"

constexpr int MapWidth = 96;
constexpr int MapHeight = 64;

enum TerrainClass : uint8_t {
  tcSea = 0,
  tcPlain = 1,
  tcForest = 2,
  tcMountain = 3,
  tcIce = 4,
  tcDesert = 5,
};
constexpr int TerrainClassCount = 6;

// The first pass of the classification over a map whose fields are set:
// every class that needs no draw, and the codes of the cells that take
// draws, in Terrain; and by columns the masks of the cells that take draws,
// of those among them that are middle or high land, and of the high land.
// SetAridities makes it on the way where it can (Ready), and
// TBatchClassifier::Add takes it instead of making it again.
struct TFirstPass {
  bool Ready = false;
  uint64_t Draws[MapWidth], AtLeastMiddle[MapWidth], High[MapWidth];
};

// Turns a seed into a world: a height and an aridity field built from
// square pyramids, then one terrain class per cell (the rules are in
// GenerationRules.h; reference/PlainRules.h writes them out plainly). All
// arrays are indexed [x][y], so a column is contiguous (index x * MapHeight +
// y).
class TGenMap {
 public:
  TMyRandom Random;
  int32_t Height[MapWidth][MapHeight];
  int32_t Aridity[MapWidth][MapHeight];
  uint8_t Terrain[MapWidth][MapHeight] = {};  // all sea until generated

  // Clears the fields; neither seeds Random nor touches Terrain.
  TGenMap();

  void Clear();

  // Adds to whatever Height and Aridity hold: call Clear right before.
  void Generate(int32_t seed);

  // Clear() and Generate(seed) in one, faster: the fields are written,
  // not added to.
  void GenerateAnew(int32_t seed);

  // Adds a square pyramid centred on cell (x, y) to Height or Aridity:
  // (r - d) * amount on the cells of ring d < r, a square of 2r - 1 cells
  // a side cut off at the grid's edges (the grid does not wrap). r < 1, or a
  // square wholly off the grid, changes nothing. Any arguments are taken:
  // the sums are exact integer additions, modulo 2^32 where they overflow.
  // The plain rules, cell by cell; generation itself sums its stamps faster
  // (Stamping.cpp).
  void StampHeight(int32_t x, int32_t y, int32_t r, int32_t amount);
  void StampAridity(int32_t x, int32_t y, int32_t r, int32_t amount);

  TerrainClass GetTerrain(int x, int y) const {
    return static_cast<TerrainClass>(Terrain[x][y]);
  }

  // The three phases of Generate, in order (Stamping.cpp, Classify.cpp).
  // They are public so that a search can stop after the phase that
  // already decides its question.
  void StampHeights(int32_t seed);  // seeds Random, 800 draws
  void StampAridities();            // 800 draws
  void Classify();                  // 0 to 2 draws a cell
  // The same from the first pass SetAridities made just before (or, not
  // Ready, as Classify()).
  void Classify(const TFirstPass& pass);

  // The first two phases writing the field instead of adding to it: what
  // clearing it and stamping leave. SetHeights returns the number of sea
  // cells, which it counts on the way; SetAridities, after it, the ice and
  // desert cells when asked (`dry`): both are known from the two fields;
  // and, where it can, the first pass of the classification (`pass`, Ready
  // when made).
  struct TDryCells {
    int Ice = 0, Desert = 0;
  };
  int SetHeights(int32_t seed);
  // The sea count of SetHeights, writing the field only where that is not
  // faster (a search that rejects most maps on it sets the heights of the
  // few that pass afterwards). Random as SetHeights leaves it; Height as
  // before or as SetHeights leaves it.
  int CountSea(int32_t seed);
  // The counts of SetHeights and then SetAridities(&dry), in the same way.
  struct TFieldCounts {
    int Sea = 0;
    TDryCells Dry;
  };
  TFieldCounts CountFields(int32_t seed);
  void SetAridities(TDryCells* dry = nullptr, TFirstPass* pass = nullptr);
};

// Classifies many maps at once, exactly as Classify does each: a map's draws
// are one chain that must wait on itself, and 32 chains side by side, one
// in each lane of a vector, keep the processor busy (on processors without
// the clones' instructions, and for fewer than 8 maps, two chains at a
// time). Add a map as soon as its
// fields are set, so that its first pass reads them while they are in the
// cache; Run classifies every map added since the last run. A map added
// must not be touched until then.
class TBatchClassifier {
 public:
  static constexpr int kLanes = 32;

  TBatchClassifier();
  ~TBatchClassifier();

  // Runs first when kLanes maps are waiting. With `pass` ready (made by
  // SetAridities just before), the map's first pass is taken from it.
  void Add(TGenMap& map, const TFirstPass* pass = nullptr);
  void Run();
  // Forgets the maps waiting, unclassified (after a failure between Add
  // and Run).
  void Clear() { count_ = 0; }

  struct TLanes;  // the waiting maps and their draws

 private:
  std::unique_ptr<TLanes> lanes_;
  int count_ = 0;
  bool inLanes_ = false;  // the batch is classified in vector lanes
  uint32_t passed_ = 0;   // the lanes whose first pass was given
};

// Generates the map of seeds[i] into maps[i] for every i, as GenerateAnew
// would, classifying them TBatchClassifier::kLanes at a time. `maps` must
// hold at least as many maps as there are seeds.
void GenerateMany(std::span<const int32_t> seeds, std::span<TGenMap> maps);
