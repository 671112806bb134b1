/*
 * Turns the chosen source and order into the list the wall shows. Each source is built into a
 * TWorldList and passed to ShowList, which keeps it in its own order in listed_ and either hands
 * it to the wall at once or starts Sort. Sorting and reading a list file run in the background,
 * and each run has a shared object of its own: a stop flag for a sort, a TListLoad for a reading.
 * When a run ends, its callback looks at that object first and drops the result if a newer run or
 * a cancel came in between.
 */
#include "atlas/WallSource.h"

#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <climits>
#include <unordered_set>

#include "atlas/DetailView.h"
#include "atlas/Favourites.h"
#include "atlas/SearchRunner.h"
#include "atlas/WorldWall.h"
#include "window/Files.h"

TWallSource::TWallSource(TWorldWall* wall, TFavourites* favourites,
                         TSearchRunner* runner, TDetailView* detail,
                         QObject* parent)
    : QObject(parent),
      wall_(wall),
      favourites_(favourites),
      runner_(runner),
      detail_(detail) {
  sourceBox_ = new QComboBox;
  sourceBox_->setObjectName("source");
  sourceBox_->setToolTip(
      tr("壁に並べる世界: すべて、シードリスト、お気に入り、検索結果、世界"
         "の統計の記録 (各尺度の最も多い世界と少ない世界)"));
  // The entries must stay in the order of TSource: the index is cast to it when the user chooses,
  // and Show sets the index from it. Index 3, for instance, is Results.
  sourceBox_->addItems({tr("すべての世界"), tr("シードリスト"),
                        tr("お気に入り"), tr("検索結果"), tr("記録")});
  // activated fires for the user's choices only, so the setCurrentIndex in Show does not call Show
  // again.
  connect(sourceBox_, &QComboBox::activated, this,
          [this](int index) { Show(static_cast<TSource>(index)); });
  orderBox_ = new QComboBox;
  orderBox_->setObjectName("order");
  orderBox_->setToolTip(
      tr("一覧の並び順: 元の順、数値の多い順・少ない順、珍しい順"));
  // Each choice keeps its order's text: the box's one way to an order.
  for (const TListOrder& order : ListOrderChoices())
    orderBox_->addItem(OrderTitle(order),
                       QString::fromStdString(ListOrderText(order)));
  connect(orderBox_, &QComboBox::activated, this, [this](int index) {
    SetOrder(
        ListOrderOfText(orderBox_->itemData(index).toString().toStdString())
            .value_or(TListOrder{}));
  });

  // Records and the order by rarity both need the census. If either was chosen before it was read,
  // the wall got an empty or unsorted list, and this runs the choice again.
  connect(detail_, &TDetailView::CensusRead, this, [this] {
    if (source_ == Records)
      Show(Records);
    else if (order_.Kind == TListOrder::ByRarity)
      ShowList(listed_, true);
  });
  connect(runner_, &TSearchRunner::FoundChanged, this, [this] {
    if (source_ == Results) ShowResults();
  });
  // The place is kept, so that starring or unstarring a world does not throw the wall back to its
  // top.
  connect(favourites_, &TFavourites::Changed, this, [this] {
    if (source_ == Favourites)
      ShowList(TWorldList::Of(favourites_->Seeds()), true);
  });
  // The reading thread only stores its byte count; this timer picks it up ten times a second,
  // which keeps the signals few however often the reader reports.
  listProgress_ = new QTimer(this);
  listProgress_->setInterval(100);
  connect(listProgress_, &QTimer::timeout, this, [this] {
    if (listLoad_) emit Reading(listLoad_->Bytes, listLoad_->Size);
  });
}

TWallSource::~TWallSource() {
  // The worker holds its own share of the flag, so it can still read it after this object is gone.
  if (sorting_) *sorting_ = true;
}

void TWallSource::Show(TSource source) {
  // What the status bar said of the list before is not said of this one.
  if (source != source_) {
    emit Message({}, 0);
    // A running search keeps its status line, and so does a change to the results it describes.
    if (source != Results && !runner_->Running()) emit Status({});
  }
  source_ = source;
  sourceBox_->setCurrentIndex(source);
  switch (source) {
    case AllWorlds:
      ShowList(TWorldList::All(), false);
      // Position 0 is seed -2^31, so this is the position of seed 0: 2147483648. That is too large
      // for an int, hence the 64-bit zero.
      wall_->ShowPosition(int64_t{0} - INT32_MIN);
      break;
    case ListFile:
      ShowList(TWorldList::Of(listFile_), false);
      break;
    case Favourites:
      ShowList(TWorldList::Of(favourites_->Seeds()), false);
      break;
    case Results:
      // ShowResults keeps the wall's place. The empty list first takes the wall to row 0 and
      // clears the selection, so nothing carries over from the source before.
      wall_->SetList({});
      ShowResults();
      break;
    case Records:
      ShowRecords();
      break;
  }
}

void TWallSource::ShowRecords() {
  const std::shared_ptr<const TCensus> census = detail_->Census();
  std::vector<int32_t> seeds;
  // One world can hold records in several measures; it is listed where it first turns up.
  std::unordered_set<int32_t> seen;
  if (census && census->Records > 0)
    for (int m = 0; m < MeasureCount; ++m)
      for (const auto* side : {&census->Most[m], &census->Fewest[m]})
        for (const auto& e : side->Sorted())
          if (seen.insert(e.Seed).second) seeds.push_back(e.Seed);
  ShowList(TWorldList::Of(std::move(seeds)), false);
  if (!census)
    emit Message(tr("記録は世界の統計 (census) を読み込んでから並びます"),
                 8000);
  else if (census->Records == 0)
    emit Message(tr("この世界の統計には記録がありません (vorlune-cli census "
                    "--records で作れます)"),
                 8000);
  else
    emit Message(tr("記録: 各尺度の最も多い %1 個と少ない %1 個 (並び順で"
                    "尺度ごとに並べ替えられます)")
                     .arg(census->Records),
                 8000);
}

void TWallSource::ShowResults() {
  std::vector<int32_t> seeds;
  std::vector<int> distances;
  for (const TFoundWorld& w : runner_->Found()) {
    seeds.push_back(w.Seed);
    // TWorldList takes either no distances or one per seed, so the found worlds must all have one
    // or all lack one.
    if (w.Distance) distances.push_back(*w.Distance);
  }
  ShowList(TWorldList::Of(std::move(seeds), std::move(distances)), true);
}

// The best (first) result chosen; or the results sorted, then the first.
void TWallSource::SearchEnded() {
  // While the search ran, ShowList held the sort back. Running() must be false by now, or
  // ShowResults would show the list unsorted again.
  if (source_ == Results && order_.Kind != TListOrder::Listed)
    ShowResults();
  else if (source_ == Results && !runner_->Found().empty())
    wall_->ShowPosition(0);
}

void TWallSource::ShowList(TWorldList list, bool keepPlace) {
  // This must come before listed_ changes: a sort yields positions in listed_, which would pick
  // the wrong worlds from a new list.
  EndSort();  // a sort of the old list is of no use
  listed_ = std::move(list);
  // All worlds cannot be reordered. order_ is left alone, so the next real list is sorted by it
  // again.
  orderBox_->setEnabled(!listed_.IsAll());
  // Results are sorted once the search has ended, not at every find.
  if (order_.Kind == TListOrder::Listed || listed_.IsAll() ||
      listed_.Count() < 2 || (source_ == Results && runner_->Running()))
    wall_->SetList(listed_, keepPlace);
  else
    Sort();
}

void TWallSource::SetOrder(const TListOrder& order) {
  order_ = order;
  // findData gives -1 for an order that is not among the choices; the box then shows its first
  // entry.
  orderBox_->setCurrentIndex(std::max(
      0, orderBox_->findData(QString::fromStdString(ListOrderText(order)))));
  ShowList(listed_, false);
  // Nothing had to be sorted, so the signal is sent here; for a sort it comes from the callback in
  // Sort.
  if (order.Kind == TListOrder::Listed) emit Sorted();
}

// An order as the box names it.
QString TWallSource::OrderTitle(const TListOrder& order) {
  switch (order.Kind) {
    case TListOrder::Listed:
      return tr("元の順");
    case TListOrder::ByRarity:
      return tr("珍しい順");
    case TListOrder::ByMeasure:
      break;
  }
  return (order.Fewest ? tr("%1の少ない順") : tr("%1の多い順"))
      .arg(MeasureTitle(order.Measure));
}

void TWallSource::EndSort() {
  if (!sorting_) return;
  *sorting_ = true;
  // Reset before WorkChanged, so that a listener asking Working() no longer counts this sort.
  sorting_.reset();
  emit WorkChanged();
}

// The list sorted on threads of its own, then shown from its first world.
void TWallSource::Sort() {
  const std::shared_ptr<const TCensus> census = detail_->Census();
  if (order_.Kind == TListOrder::ByRarity && !census) {
    // order_ stays by rarity, so the CensusRead handler sorts this same list once the census is
    // there.
    wall_->SetList(listed_, false);
    emit Message(
        tr("珍しい順に並べるには世界の統計 (census) が要ります (読み込み中か"
           "、ファイルがありません)"),
        8000);
    return;
  }
  // A fresh flag for each sort: setting the old one can never stop the new one.
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto done = std::make_shared<std::atomic<size_t>>(0);
  sorting_ = stop;
  emit WorkChanged();
  const QString what = orderBox_->currentText();
  emit Message(tr("並べ替えています: %1... (Esc で取り消し)").arg(what), 0);
  auto* ticker = new QTimer(this);
  connect(ticker, &QTimer::timeout, this,
          [this, stop, done, what, count = listed_.Count()] {
            // A cancelled sort's ticker lives on until its worker returns, and must not write over
            // newer messages.
            if (*stop) return;
            emit Message(
                tr("並べ替えています: %1... %2 / %3")
                    .arg(what,
                         QLocale().toString(static_cast<qint64>(done->load())),
                         QLocale().toString(count)),
                0);
          });
  ticker->start(200);
  const auto threads = static_cast<unsigned>(QThread::idealThreadCount());
  // The list, the order and the census pointer are captured by value, so the interface may replace
  // its own while the worker runs.
  const auto sorted = QtConcurrent::run(
      [list = listed_, order = order_, census, threads, stop, done] {
        return ListOrderOf(list.Seeds(), order, census.get(), threads,
                           [&](size_t n) {
                             *done = n;
                             return !*stop;
                           });
      });
  WhenDone(this, sorted,
           [this, stop, ticker,
            what](std::optional<std::vector<uint32_t>> positions) {
             // Done ahead of the check, as a cancelled sort has a ticker to remove too.
             ticker->deleteLater();
             if (*stop || !positions)
               return;  // another list or order took over
             sorting_.reset();
             emit WorkChanged();
             // The flag is unset, so listed_ is still the list that was sorted. Positions 2, 0, 1
             // over seeds 5, 9, 7 show 7, 5, 9, while listed_ keeps 5, 9, 7 for the next order.
             wall_->SetList(listed_.Picked(*positions), false);
             if (wall_->List().Count() > 0) wall_->ShowPosition(0);
             emit Message(tr("並べ替えました: %1").arg(what), 5000);
             emit Sorted();
           });
}

void TWallSource::OpenSeedList(const QString& path,
                               std::optional<int32_t> seedAfter) {
  if (listLoad_) listLoad_->Cancel = true;  // one list at a time
  auto load = std::make_shared<TListLoad>();
  // Size is written before the reader starts and so needs no atomic; Bytes and Cancel are used by
  // both threads while it runs.
  load->Size = QFileInfo(path).size();
  listLoad_ = load;
  emit WorkChanged();
  emit Reading(0, load->Size);
  listProgress_->start();
  const auto reading = QtConcurrent::run([path, load] {
    return ReadSeeds(path, [load](int64_t bytes) {
      load->Bytes = bytes;
      return !load->Cancel;
    });
  });
  WhenDone(this, reading, [this, load, path, seedAfter](TSeedListRead read) {
    // A newer reading has replaced listLoad_ and uses the same timer, so neither may be touched
    // here.
    if (load != listLoad_) return;  // another list took its place
    listLoad_.reset();
    listProgress_->stop();
    emit WorkChanged();
    // An empty Problem means the reading was cancelled, otherwise it failed. Either way the list
    // read earlier and its path stay as they were.
    if (!read.Seeds) {
      emit Status(read.Problem.isEmpty()
                      ? tr("シードリストの読み込みを取り消しました")
                      : QString());
      if (!read.Problem.isEmpty()) emit Failed(read.Problem);
      emit SeedListOpened(false);
      return;
    }
    listFile_ = std::move(*read.Seeds);
    listPath_ = path;
    // The timer may have missed the last bytes, so the end is reported outright.
    emit Reading(load->Size, load->Size);
    emit Status(
        tr("シードリスト: %1 個のシード")
            .arg(QLocale().toString(static_cast<qint64>(listFile_.size()))));
    Show(ListFile);
    if (seedAfter)
      if (const auto p = wall_->List().PositionOf(*seedAfter))
        wall_->ShowPosition(*p);
    emit SeedListOpened(true);
  });
}

void TWallSource::Stop() {
  // This only asks the reader to stop. listLoad_ is cleared by the callback in OpenSeedList, so
  // Working() holds until then.
  if (listLoad_) listLoad_->Cancel = true;
  if (!sorting_) return;
  EndSort();  // the list as it stands, in its own order
  // The order goes back together with the box, so that the box names what the wall shows.
  order_ = {};
  orderBox_->setCurrentIndex(0);
  wall_->SetList(listed_, false);
  emit Message(tr("並べ替えを取り消しました"), 5000);
}
