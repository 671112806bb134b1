#pragma once

#include <QComboBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "atlas/WorldList.h"
#include "search/ListOrder.h"

class TDetailView;
class TFavourites;
class TSearchRunner;
class TWorldWall;

// What the wall shows: its source (all worlds, a seed list file, the
// favourites, the search's results, the census's record holders) in the
// chosen order. It owns the two
// boxes that choose them, reads list files in the background, and sorts on
// threads of its own; both can be stopped.
class TWallSource : public QObject {
  Q_OBJECT
 public:
  enum TSource { AllWorlds, ListFile, Favourites, Results, Records };

  TWallSource(TWorldWall* wall, TFavourites* favourites, TSearchRunner* runner,
              TDetailView* detail, QObject* parent = nullptr);
  // A sort still running is given up.
  ~TWallSource() override;

  QComboBox* SourceBox() const { return sourceBox_; }
  QComboBox* OrderBox() const { return orderBox_; }

  void Show(TSource source);
  TSource Source() const { return source_; }
  // The search's results as they stand (during a search, in the order
  // found; sorted once it has ended).
  void ShowResults();
  void SearchEnded();

  // The order the wall shows a list in; sorting runs in the background
  // and Sorted tells when the wall shows it.
  void SetOrder(const TListOrder& order);
  TListOrder Order() const { return order_; }
  static QString OrderTitle(const TListOrder& order);

  // Reads the list in the background, with progress (Reading), then shows
  // it, at `seedAfter` when that is in it; SeedListOpened tells when it is
  // shown (or not).
  void OpenSeedList(const QString& path,
                    std::optional<int32_t> seedAfter = std::nullopt);
  const QString& ListPath() const { return listPath_; }

  // Cancels the reading of a list and gives up a sort, the list then shown
  // in its own order.
  void Stop();
  // Whether a list is being read or sorted.
  bool Working() const { return listLoad_ || sorting_; }

 signals:
  void SeedListOpened(bool opened);
  void Sorted();
  void WorkChanged();
  // Bytes read of a list file of `size` bytes.
  void Reading(qint64 bytes, qint64 size);
  // A line for the status bar (`ms` 0: until the next), one that replaces
  // the search's status, and an error for the error box.
  void Message(const QString& text, int ms);
  void Status(const QString& text);
  void Failed(const QString& message);

 private:
  // Shows a list on the wall in the chosen order.
  void ShowList(TWorldList list, bool keepPlace);
  // The census's record holders, measure by measure, the most then the
  // fewest, each world once.
  void ShowRecords();
  void Sort();
  void EndSort();

  // A list being read: how far, and whether to give up.
  struct TListLoad {
    std::atomic<int64_t> Bytes{0};
    std::atomic<bool> Cancel{false};
    qint64 Size = 0;
  };

  TWorldWall* wall_;
  TFavourites* favourites_;
  TSearchRunner* runner_;
  TDetailView* detail_;
  QComboBox* sourceBox_;
  QComboBox* orderBox_;
  TSource source_ = AllWorlds;
  TListOrder order_;
  TWorldList listed_ = TWorldList::All();       // the list in its own order
  std::shared_ptr<std::atomic<bool>> sorting_;  // set to give it up
  std::vector<int32_t> listFile_;
  QString listPath_;
  std::shared_ptr<TListLoad> listLoad_;
  QTimer* listProgress_;
};
