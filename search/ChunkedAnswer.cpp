#include "search/ChunkedAnswer.h"

#include <algorithm>

TChunkedAnswer::TChunkedAnswer(const TSearchRequest& request,
                               int64_t chunkSeeds, int64_t maxKept)
    : request_(request),
      chunkSeeds_(std::max<int64_t>(1, chunkSeeds)),
      chunks_((request.Range.Count() + chunkSeeds_ - 1) / chunkSeeds_),
      maxKept_(maxKept),
      done_(static_cast<size_t>(chunks_)),
      best_(static_cast<size_t>(request.Kept().value_or(0))) {}

TSeedRange TChunkedAnswer::ChunkRange(int64_t index) const {
  const int64_t first = request_.Range.First + index * chunkSeeds_;
  return {first, std::min(first + chunkSeeds_ - 1, request_.Range.Last)};
}

int64_t TChunkedAnswer::Most() const {
  return std::min(request_.Limit.value_or(maxKept_), maxKept_);
}

void TChunkedAnswer::Add(int64_t index, std::span<const TRow> found) {
  if (index < 0 || index >= chunks_ || done_[static_cast<size_t>(index)])
    return;
  done_[static_cast<size_t>(index)] = true;
  searched_ += ChunkRange(index).Count();
  while (prefix_ < chunks_ && done_[static_cast<size_t>(prefix_)]) ++prefix_;
  if (request_.Ranked()) {
    // Ties rank by seed, the order of the range, for both.
    for (const auto& [seed, value] : found)
      best_.Offer(!request_.Top || request_.Rarest ||
                          (request_.ByMeasure() && request_.Fewest)
                      ? value
                      : -int64_t{value},
                  seed, value);
    return;
  }
  // A chunk's matches lie between those of the chunks before and after it:
  // they go in at one place. No more than the first Most are kept.
  if (found.empty()) return;
  const auto at = std::lower_bound(
      listed_.begin(), listed_.end(), found.front().first,
      [](const TRow& row, int32_t seed) { return row.first < seed; });
  listed_.insert(at, found.begin(), found.end());
  if (static_cast<int64_t>(listed_.size()) > Most())
    listed_.resize(static_cast<size_t>(Most()));
}

std::vector<TChunkedAnswer::TRow> TChunkedAnswer::Rows() const {
  if (!request_.Ranked()) return listed_;
  std::vector<TRow> rows;
  for (const auto& entry : best_.Sorted())
    rows.emplace_back(entry.Seed, entry.Payload);
  return rows;
}

int64_t TChunkedAnswer::SearchedFromStart() const {
  return prefix_ == chunks_ ? request_.Range.Count() : prefix_ * chunkSeeds_;
}

bool TChunkedAnswer::Known() const {
  if (prefix_ == chunks_) return true;
  if (request_.Ranked()) return false;
  if (Most() == 0) return true;  // a limit of none: nothing to wait for
  // The first Most matches are known once every seed before the last is.
  return static_cast<int64_t>(listed_.size()) >= Most() &&
         listed_.back().first < request_.Range.First + SearchedFromStart();
}

bool TChunkedAnswer::Full() const {
  return !request_.Ranked() &&
         (!request_.Limit || *request_.Limit > maxKept_) &&
         static_cast<int64_t>(listed_.size()) >= maxKept_;
}

std::optional<int> TChunkedAnswer::Kth() const {
  const size_t k = static_cast<size_t>(request_.Kept().value_or(0));
  if (!request_.Top || k == 0 || best_.Size() < k) return std::nullopt;
  return best_.Sorted().back().Payload;
}
