/*
 * Runs a search on a worker thread and hands its results to the interface thread by polling. The
 * worker puts rows, progress and errors into the shared fields under mutex_; Poll, on a 100 ms
 * timer, moves them into the fields the getters read and emits the signals. Start resets both sets
 * of fields, so it has to join the previous worker first. FoundCsv stands apart: it generates the
 * found worlds again from their seeds to print full rows.
 */
#include "atlas/SearchRunner.h"

#include <algorithm>

#include "core/Shape.h"
#include "core/StatsFormat.h"
#include "search/SearchDriver.h"

TSearchRunner::TSearchRunner(QObject* parent) : QObject(parent) {
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, &TSearchRunner::Poll);
}

TSearchRunner::~TSearchRunner() {
  // The worker uses this object's members, and destroying a joinable std::thread ends the program,
  // so the join comes before any member goes.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TSearchRunner::Start(const TAtlasSearch& search) {
  // The old worker must be gone before the resets below, which write shared fields without the
  // lock. A search replaced this way emits no Finished.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  search_ = search;
  stop_ = false;
  ended_ = false;
  full_ = false;
  found_.clear();
  fresh_.clear();
  replace_ = false;
  searched_ = searchedShared_ = 0;
  kth_ = kthShared_ = std::nullopt;
  total_ = search.Range.Count();
  nearestFirst_ = search.Sketched() && !search.Ranked();
  error_.clear();
  errorShared_.clear();
  clock_.start();
  poll_.start();
  // The worker takes its own copy of the search, so the caller's may go away. An exception leaving
  // a thread would end the program, hence the catch around the whole run.
  thread_ = std::thread([this, search] {
    TSearchRequest request = search;
    const bool distance = search.Sketched();
    if (!search.Ranked()) request.Limit = static_cast<int64_t>(search.MaxFound);
    try {
      request.Check();
      TSearchDriver driver(request);
      driver.OnRows = [&](std::span<const TMapStats> rows, int64_t) {
        if (search.Ranked()) return true;
        std::lock_guard lock(mutex_);
        for (const TMapStats& m : rows)
          fresh_.push_back({m.Seed, distance ? m.Distance : std::nullopt});
        return true;
      };
      driver.OnKept = [&](const std::vector<TMapStats>& kept) {
        std::lock_guard lock(mutex_);
        // Kept rows are the whole answer so far, so they replace what waits in fresh_ instead of
        // adding to it.
        fresh_.clear();
        for (const TMapStats& m : kept)
          fresh_.push_back({m.Seed, distance ? m.Distance : std::nullopt});
        replace_ = true;
      };
      driver.OnProgress = [&](const TSearchProgress& p) {
        std::lock_guard lock(mutex_);
        searchedShared_ = p.Searched;
        kthShared_ = search.Top ? p.Kth : std::nullopt;
        return !stop_;
      };
      const bool complete = driver.Run();
      // Reaching the limit counts as full only if driver.Next() still lies in the range; otherwise
      // the search is simply complete.
      full_ =
          complete && !search.Ranked() &&
          driver.Progress().Matches == static_cast<int64_t>(search.MaxFound) &&
          driver.Next() <= search.Range.Last;
      std::lock_guard lock(mutex_);
      searchedShared_ = driver.Progress().Searched;
    } catch (const std::exception& e) {
      std::lock_guard lock(mutex_);
      errorShared_ = e.what();
    }
    ended_ = true;
  });
}

void TSearchRunner::Stop() { stop_ = true; }

void TSearchRunner::Poll() {
  const bool ended = ended_;  // read first: all it reported is then in
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (replace_) {
      found_ = std::move(fresh_);
      replace_ = false;
      changed = true;
    } else if (!fresh_.empty()) {
      // The new rows are sorted alone and then merged into the sorted list: 5, 9 with new 7, 3
      // becomes 5, 9, 3, 7 and then 3, 5, 7, 9.
      const auto middle =
          found_.insert(found_.end(), fresh_.begin(), fresh_.end());
      if (nearestFirst_) {  // nearest first, then by seed
        const auto nearer = [](const TFoundWorld& a, const TFoundWorld& b) {
          return std::pair(a.Distance, a.Seed) < std::pair(b.Distance, b.Seed);
        };
        std::sort(middle, found_.end(), nearer);
        std::inplace_merge(found_.begin(), middle, found_.end(), nearer);
      }
      changed = true;
    }
    fresh_.clear();
    searched_ = searchedShared_;
    kth_ = kthShared_;
    error_ = QString::fromStdString(errorShared_);
  }
  if (changed) emit FoundChanged();
  const double seconds = std::max(1e-3, clock_.elapsed() / 1000.0);
  emit Progress(searched_, total_, searched_ / seconds);
  if (ended) {
    poll_.stop();
    // Joined before Finished is emitted, so Running() is already false in its slots.
    thread_.join();
    // A stop that comes after the last seed was searched still counts as a complete search.
    emit Finished((stop_ || full_) && searched_ < total_);
  }
}

std::vector<uint8_t> FoundCsv(const std::vector<TFoundWorld>& found,
                              const TSearchRequest& search) {
  // The first world decides the column for all rows; an empty list gives the header alone.
  const bool distance = !found.empty() && found.front().Distance.has_value();
  std::string text =
      StatsHeader(TOutputFormat::Csv, true, distance, search.RankColumn());
  std::vector<TGenMap> maps(TBatchClassifier::kLanes);
  std::vector<int32_t> seeds;
  // Works in batches of kLanes maps, reusing the buffers; the last batch may be shorter, so the
  // rows go by seeds.size().
  for (size_t first = 0; first < found.size(); first += maps.size()) {
    seeds.clear();
    for (size_t i = first; i < std::min(found.size(), first + maps.size()); ++i)
      seeds.push_back(found[i].Seed);
    GenerateMany(seeds, maps);
    for (size_t i = 0; i < seeds.size(); ++i) {
      TMapStats stats = MapStatsOf(maps[i], seeds[i]);
      stats.Shape = ShapeOfTerrain(maps[i]);
      if (distance) stats.Distance = found[first + i].Distance;
      if (search.RankColumn() != TRankColumn::None) RankKeyOf(search, stats);
      text += StatsRow(stats, TOutputFormat::Csv);
    }
  }
  return {text.begin(), text.end()};
}
