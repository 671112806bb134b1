#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "search/SearchRequest.h"

// A search as the Atlas runs it: the request of `vorlune-cli find`, and
// the most worlds it keeps.
struct TAtlasSearch : TSearchRequest {
  TAtlasSearch() {
    Range = {0, 999'999};
    Threads = 1;
  }
  // The search stops once it has found this many (a wall of a million
  // worlds is more than anyone looks through, and memory is not endless).
  size_t MaxFound = kMaxKept;
};

struct TFoundWorld {
  int32_t Seed = 0;
  std::optional<int> Distance;  // with a sketch or a seed to be like
};

// The rows `vorlune-cli find --shape` prints for these worlds, in their
// order, as CSV (with the distance column when the first has one, and the
// score or rarity column of a search ranked by one): the tool's own file,
// which opens again as a seed list.
std::vector<uint8_t> FoundCsv(const std::vector<TFoundWorld>& found,
                              const TSearchRequest& search);

// Runs one search at a time on threads of its own, with the core code the
// tool uses, and reports on the interface thread: the worlds found so far
// (by seed; nearest first when they have a distance), progress, the end.
// Stop keeps what was found; the destructor stops and waits for the
// threads.
class TSearchRunner : public QObject {
  Q_OBJECT
 public:
  explicit TSearchRunner(QObject* parent = nullptr);
  ~TSearchRunner() override;

  void Start(const TAtlasSearch& search);
  // The search started last.
  const TAtlasSearch& Search() const { return search_; }
  void Stop();
  bool Running() const { return thread_.joinable(); }
  const std::vector<TFoundWorld>& Found() const { return found_; }
  int64_t Searched() const { return searched_; }
  int64_t Total() const { return total_; }
  // What made the last search fail, if it did.
  const QString& Error() const { return error_; }
  // Whether it stopped because it found as many as it may; Searched() then
  // ends at the last world found.
  bool Full() const { return full_; }
  // A search for the top: the value of the K-th kept, once K are.
  std::optional<int64_t> Kth() const { return kth_; }

 signals:
  void FoundChanged();
  void Progress(qint64 searched, qint64 total, double seedsPerSecond);
  void Finished(bool stopped);

 private:
  void Poll();

  TAtlasSearch search_;
  QTimer poll_;
  QElapsedTimer clock_;
  std::thread thread_;
  std::atomic<bool> stop_{false}, ended_{false}, full_{false};
  std::vector<TFoundWorld> found_;
  int64_t searched_ = 0, total_ = 0;
  std::optional<int64_t> kth_;
  bool nearestFirst_ = false;
  QString error_;

  // Shared with the search thread.
  std::mutex mutex_;
  std::vector<TFoundWorld> fresh_;  // found since the last poll
  bool replace_ = false;            // fresh_ is the whole answer
  int64_t searchedShared_ = 0;
  std::optional<int64_t> kthShared_;
  std::string errorShared_;
};
