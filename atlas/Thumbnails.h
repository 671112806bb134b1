#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_set>

// A map as a thumbnail: one pixel a cell, in the class colours.
QImage MakeThumbnail(int32_t seed);

// Thumbnails made on worker threads and kept: Thumbnail() answers at once,
// with the picture or, until it is made, with nothing; Ready tells when it
// is. Only the seeds last wanted are made, so scrolling far away never
// leaves a queue of pictures nobody looks at. The workers make the maps
// of the seeds waiting many at once (GenerateMany).
class TThumbnailCache : public QObject {
  Q_OBJECT
 public:
  explicit TThumbnailCache(QObject* parent = nullptr);
  ~TThumbnailCache() override;

  QImage Thumbnail(int32_t seed);
  // The seeds on screen now: the only ones still made; the rest are
  // dropped from the queue.
  void Want(const std::vector<int32_t>& seeds);
  // Blocks until no thumbnail is being made (for tests and shutdown).
  void WaitForDone() { pool_.waitForDone(); }
  // The worker threads, for tests that hold them to see what is queued.
  QThreadPool& Workers() { return pool_; }

 signals:
  void Ready(int32_t seed);

 private:
  void MakeWaiting();
  void Made(int32_t seed, const QImage& image);

  QThreadPool pool_;
  QCache<int32_t, QImage> cache_;
  QSet<int32_t> queued_;  // handed to the pool and not yet made
  std::mutex mutex_;      // guards what follows
  std::unordered_set<int32_t> wanted_;
  std::deque<int32_t> waiting_;  // queued, in the order asked for
  int makers_ = 0;               // workers running MakeWaiting
};
