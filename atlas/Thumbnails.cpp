#include "atlas/Thumbnails.h"

#include <QMetaObject>
#include <memory>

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
  if (!queued_.contains(seed)) {
    queued_.insert(seed);
    {
      std::lock_guard lock(mutex_);
      wanted_.insert(seed);
    }
    pool_.start([this, seed] {
      {
        std::lock_guard lock(mutex_);
        if (!wanted_.count(seed)) {  // scrolled away meanwhile
          QMetaObject::invokeMethod(
              this, [this, seed] { queued_.remove(seed); },
              Qt::QueuedConnection);
          return;
        }
      }
      const QImage image = MakeThumbnail(seed);
      QMetaObject::invokeMethod(
          this, [this, seed, image] { Made(seed, image); },
          Qt::QueuedConnection);
    });
  }
  return {};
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
