#include "atlas/SearchRunner.h"

#include <algorithm>

#include "search/Nearest.h"
#include "search/OrderedSearch.h"

TSearchRunner::TSearchRunner(QObject* parent) : QObject(parent) {
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, &TSearchRunner::Poll);
}

TSearchRunner::~TSearchRunner() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TSearchRunner::Start(const TAtlasSearch& search) {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  stop_ = false;
  ended_ = false;
  full_ = false;
  found_.clear();
  fresh_.clear();
  replace_ = false;
  searched_ = searchedShared_ = 0;
  total_ = search.Last - search.First + 1;
  nearestFirst_ =
      (search.Filter.Sketch || search.Filter.LikeSeed) && !search.Nearest;
  error_.clear();
  errorShared_.clear();
  clock_.start();
  poll_.start();
  thread_ = std::thread([this, search] {
    size_t found = 0;
    const bool distance = search.Filter.Sketch || search.Filter.LikeSeed;
    std::optional<TNearest<char>> nearest;
    if (search.Nearest) nearest.emplace(static_cast<size_t>(*search.Nearest));
    std::atomic<int> within{search.Filter.Within};
    const auto take = [&](TBlockResult&& block) {
      std::lock_guard lock(mutex_);
      for (const TMapStats& m : block.Matches) {
        const int d = m.Distance.value_or(0);
        if (!nearest) {
          if (found == search.MaxFound) {
            full_ = true;
            break;
          }
          fresh_.push_back(
              {m.Seed, distance ? std::optional<int>(d) : std::nullopt});
          ++found;
        } else if (nearest->Offer(d, m.Seed, 0)) {
          within.store(std::min(search.Filter.Within, nearest->Bound()));
          replace_ = true;
        }
      }
      if (nearest && replace_) {
        fresh_.clear();
        for (const auto& e : nearest->Sorted())
          fresh_.push_back({e.Seed, e.Distance});
      }
      if (!full_) searchedShared_ = block.Next - search.First;
      return !stop_ && !full_;
    };
    try {
      SearchInOrder({{search.First, search.Last},
                     nullptr,
                     search.Filter,
                     false,
                     nearest ? &within : nullptr,
                     std::max(1u, search.Threads),
                     4096},
                    take, [this] { return !stop_; });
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
    error_ = QString::fromStdString(errorShared_);
  }
  if (changed) emit FoundChanged();
  const double seconds = std::max(1e-3, clock_.elapsed() / 1000.0);
  emit Progress(searched_, total_, searched_ / seconds);
  if (ended) {
    poll_.stop();
    thread_.join();
    emit Finished((stop_ || full_) && searched_ < total_);
  }
}
