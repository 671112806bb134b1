#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "search/Nearest.h"
#include "search/SearchRequest.h"

// The answer of a search of a range searched in chunks that come back in
// any order (the page's workers, each with its own matcher): the rows
// TSearchDriver gives over the whole range, in its order. A chunk's
// matches come as (seed, value) pairs, the value being the distance to the
// sketch or, with top, the measure ranked by: in seed order the matches of
// its seeds; with nearest or top the best its worker has kept so far (a
// worker's K best, again with every chunk it has searched).
class TChunkedAnswer {
 public:
  using TRow = std::pair<int32_t, int>;  // seed, value

  // `request` is checked and outlives this; its range is cut into chunks
  // of `chunkSeeds` (the last one shorter). A search that lists its
  // matches keeps `maxKept` at most.
  TChunkedAnswer(const TSearchRequest& request, int64_t chunkSeeds,
                 int64_t maxKept = kMaxKept);

  int64_t Chunks() const { return chunks_; }
  // The seeds of chunk `index`.
  TSeedRange ChunkRange(int64_t index) const;
  // What chunk `index` found. A chunk given twice counts once.
  void Add(int64_t index, std::span<const TRow> found);

  // The rows so far in the answer's order: the first matches in seed order
  // (no more than the limit and the cap), or the K best.
  std::vector<TRow> Rows() const;
  // Whether no chunk still out can change the rows: every chunk is in, or
  // every seed before the last match kept is searched.
  bool Known() const;
  // The rows were cut at the cap, not at the limit the search asked for.
  bool Full() const;
  // With top, once K are kept: the K-th's value.
  std::optional<int> Kth() const;
  int64_t Searched() const { return searched_; }

 private:
  int64_t Most() const;
  // Seeds searched from the start of the range without a gap.
  int64_t SearchedFromStart() const;

  const TSearchRequest& request_;
  int64_t chunkSeeds_, chunks_, maxKept_;
  std::vector<bool> done_;
  int64_t prefix_ = 0;  // chunks done from the first without a gap
  int64_t searched_ = 0;
  std::vector<TRow> listed_;  // without nearest or top: ascending seeds
  TNearest<int> best_;        // with nearest or top: value as payload
};
