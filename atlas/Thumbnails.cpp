#include "atlas/Thumbnails.h"

#include <QMetaObject>
#include <memory>
#include <vector>

#include "core/GenMap.h"
#include "window/ImageCanvas.h"

QImage MakeThumbnail(int32_t seed) {
  thread_local auto map = std::make_unique<TGenMap>();
  map->GenerateAnew(seed);
  return CellImageOf(*map);
}

TThumbnailCache::TThumbnailCache(QObject* parent)
    : QObject(parent), cache_(20000) {}  // 6 KB each: 120 MB at most

TThumbnailCache::~TThumbnailCache() {
  {
    std::lock_guard lock(mutex_);
    wanted_.clear();  // the queue empties without work
  }
  pool_.clear();
  pool_.waitForDone();
}

QImage TThumbnailCache::Thumbnail(int32_t seed) {
  if (const QImage* image = cache_.object(seed)) return *image;
  if (queued_.contains(seed)) return {};
  queued_.insert(seed);
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    wanted_.insert(seed);
    waiting_.push_back(seed);
    if (makers_ < pool_.maxThreadCount()) {
      ++makers_;
      start = true;
    }
  }
  if (start) pool_.start([this] { MakeWaiting(); });
  return {};
}

// A worker: takes the waiting seeds that are still wanted, a batch at a
// time, and makes their maps together; those no longer wanted are dropped.
// It ends when nothing waits, deciding so under the lock that Thumbnail
// takes to decide whether to start one.
void TThumbnailCache::MakeWaiting() {
  thread_local std::vector<TGenMap> maps(TBatchClassifier::kLanes);
  std::vector<int32_t> batch, dropped;
  for (;;) {
    batch.clear();
    dropped.clear();
    {
      std::lock_guard lock(mutex_);
      while (batch.size() < maps.size() && !waiting_.empty()) {
        const int32_t seed = waiting_.front();
        waiting_.pop_front();
        (wanted_.count(seed) ? batch : dropped).push_back(seed);
      }
      if (batch.empty()) --makers_;
    }
    if (!dropped.empty())
      QMetaObject::invokeMethod(
          this,
          [this, dropped] {
            for (const int32_t seed : dropped) queued_.remove(seed);
          },
          Qt::QueuedConnection);
    if (batch.empty()) return;
    GenerateMany(batch, maps);
    for (size_t i = 0; i < batch.size(); ++i) {
      const QImage image = CellImageOf(maps[i]);
      QMetaObject::invokeMethod(
          this, [this, seed = batch[i], image] { Made(seed, image); },
          Qt::QueuedConnection);
    }
  }
}

void TThumbnailCache::Want(const std::vector<int32_t>& seeds) {
  std::lock_guard lock(mutex_);
  wanted_ = {seeds.begin(), seeds.end()};
}

void TThumbnailCache::Made(int32_t seed, const QImage& image) {
  queued_.remove(seed);
  cache_.insert(seed, new QImage(image));
  emit Ready(seed);
}
