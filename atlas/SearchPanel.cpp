/*
 * Builds the search form and turns what stands in it into a TSearchRequest. The widgets are the
 * only store of the search: the constructor makes the fixed boxes and AddBoundRow the widgets of a
 * table row, and FillIn, Save, Restore and Take read or write them directly. Edits of the search's
 * own boxes come out as Changed, while the text shown below the form is handed in from outside.
 * Input is judged late: a box takes nearly any text, and FillIn throws a message for the user when
 * a part cannot be read.
 */
#include "atlas/SearchPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "atlas/DetailView.h"
#include "core/SeedText.h"
#include "search/Bounds.h"
#include "search/Score.h"
#include "search/SearchError.h"
#include "search/Where.h"

namespace {

// The casts in these three helpers are unchecked. They hold because AddBoundRow, the one place
// that makes rows, puts a combo box in columns 0 and 4 and spin boxes in 1 and 2; a change of
// column there must be made here too.
QComboBox* MeasureBox(const QTableWidget* table, int row) {
  return static_cast<QComboBox*>(table->cellWidget(row, 0));
}
QSpinBox* CountBox(const QTableWidget* table, int row, int column) {
  return static_cast<QSpinBox*>(table->cellWidget(row, column));
}
QComboBox* GroupBox(const QTableWidget* table, int row) {
  return static_cast<QComboBox*>(table->cellWidget(row, 4));
}

}  // namespace

TSearchPanel::TSearchPanel(QWidget* parent) : QWidget(parent) {
  bounds_ = new QTableWidget(0, 5);
  bounds_->setHorizontalHeaderLabels(
      {tr("尺度"), tr("最小"), tr("最大"), tr("領域"), tr("組")});
  bounds_->horizontalHeaderItem(3)->setToolTip(tr("領域 X0..X1,Y0..Y1"));
  bounds_->horizontalHeaderItem(4)->setToolTip(
      tr("すべて: どの条件も満たす。どれか: この組のどれかを満たす。除く: "
         "この組のどれも満たさない"));
  bounds_->verticalHeader()->hide();
  // Every column in sight in a narrow panel: the measure and the bounds as
  // wide as their boxes, the region the rest.
  bounds_->horizontalHeader()->setSectionResizeMode(
      QHeaderView::ResizeToContents);
  bounds_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  auto* add = new QPushButton(tr("条件を追加"));
  add->setToolTip(
      tr("尺度の範囲の条件を加えます。組ごとに、すべて・どれか・除くを満た"
         "す世界を探します"));
  auto* remove = new QPushButton(tr("条件を削除"));
  remove->setToolTip(tr("選んだ条件 (なければ最後の条件) を消します"));
  connect(add, &QPushButton::clicked, this, &TSearchPanel::AddBoundRow);
  // Without a current row the last one goes. In an empty table that is row -1, which Qt ignores.
  connect(remove, &QPushButton::clicked, this, [this] {
    bounds_->removeRow(bounds_->currentRow() >= 0 ? bounds_->currentRow()
                                                  : bounds_->rowCount() - 1);
  });
  where_ = new QLineEdit;
  where_->setObjectName("where");
  where_->setMaxLength(static_cast<int>(kMaxWhereBytes));
  where_->setToolTip(
      tr("比較を and・or・not・かっこでつないだ条件 (vorlune-cli find --where "
         "と同じ)。上の条件とともに、すべてが成り立つ世界を探します (空: "
         "使わない)"));
  where_->setPlaceholderText(
      tr("例: desert >= 150 or (ice >= 110 and not lakes = 0)"));
  like_ = new QLineEdit;
  like_->setToolTip(tr("このページの世界に似た世界を探します (空: 使わない)"));
  like_->setPlaceholderText(tr("なし"));
  within_ = new QSpinBox;
  within_->setToolTip(tr("似ている世界とみなす、違うセルの数の上限"));
  within_->setRange(0, kMapCells);
  within_->setValue(2700);
  rank_ = new QComboBox;
  rank_->setObjectName("rank");
  rank_->setToolTip(tr(
      "尺度の多い (少ない) 順に上位の世界だけを残します。同じ値ならページ順"));
  // The data of each entry is the text a ranking is written in: a measure's name for the most
  // first, the same with "-" for the fewest. "No ranking" has to stay at index 0, since Take,
  // LikeOnly and Restore choose it by that index.
  rank_->addItem(tr("なし (ページの順)"), QString());
  for (int m = 0; m < MeasureCount; ++m) {
    rank_->addItem(tr("%1の多い順").arg(MeasureTitle(m)),
                   QString(MeasureNames[m]));
    rank_->addItem(tr("%1の少ない順").arg(MeasureTitle(m)),
                   "-" + QString(MeasureNames[m]));
  }
  rank_->addItem(tr("珍しい順 (世界の統計から)"), QString("rarity"));
  // Only a marker: FillIn puts the formula of the score box in its place.
  rank_->addItem(tr("得点の高い順 (得点の式から)"), QString("score"));
  score_ = new QLineEdit;
  score_->setObjectName("score");
  score_->setMaxLength(static_cast<int>(kMaxScoreBytes));
  score_->setToolTip(
      tr("尺度に整数の重みを掛けた和 (vorlune-cli find --by と同じ)。得点の"
         "高い順に上位の世界だけを残します"));
  score_->setPlaceholderText(tr("例: desert + 2 * ice - lakes"));
  top_ = new QSpinBox;
  top_->setObjectName("top");
  top_->setToolTip(tr("順位で残す世界の数"));
  top_->setRange(1, static_cast<int>(kMaxNearest));
  top_->setValue(10);
  threads_ = new QSpinBox;
  threads_->setToolTip(tr("検索に使うスレッドの数"));
  threads_->setRange(1, std::max(1, QThread::idealThreadCount()));
  threads_->setValue(threads_->maximum());
  auto* start = new QPushButton(tr("検索"));
  start->setToolTip(tr("範囲のページを条件で検索します (Esc で停止)"));
  start->setDefault(true);
  connect(start, &QPushButton::clicked, this, &TSearchPanel::SearchAsked);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  auto* form = new QFormLayout;
  form->addRow(tr("条件式"), where_);
  form->addRow(tr("似ている世界のページ"), like_);
  form->addRow(tr("違うセルの数の上限"), within_);
  form->addRow(tr("順位"), rank_);
  form->addRow(tr("得点の式"), score_);
  form->addRow(tr("上位の件数"), top_);
  form->addRow(tr("スレッド数"), threads_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("条件 (組ごとに: すべて・どれか・除く)")));
  layout->addWidget(bounds_);
  layout->addLayout(buttons);
  layout->addLayout(form);
  layout->addWidget(start);
  searchText_ = new QLabel;
  searchText_->setObjectName("searchText");
  searchText_->setWordWrap(true);
  searchText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  searchText_->setToolTip(
      tr("この検索の式 (リンクやファイルに書く文字、vorlune-cli find "
         "--print-search と同じ)"));
  layout->addWidget(searchText_);
  // Connected only now that the boxes have their first values, so that building the form announces
  // no change. The thread count is not among them: changing it emits nothing.
  for (QLineEdit* box : {where_, like_, score_})
    connect(box, &QLineEdit::textChanged, this, &TSearchPanel::Changed);
  for (QSpinBox* box : {within_, top_})
    connect(box, &QSpinBox::valueChanged, this, &TSearchPanel::Changed);
  connect(rank_, &QComboBox::currentIndexChanged, this, &TSearchPanel::Changed);
  connect(bounds_, &QTableWidget::itemChanged, this, &TSearchPanel::Changed);
  // The second connection to this button. Qt calls slots in the order they were connected, so the
  // row is already gone when Changed goes out.
  connect(remove, &QPushButton::clicked, this, &TSearchPanel::Changed);
  // No condition at first: a ranking then ranks every world in the range.
}

// Appends a row with the full range of counts over the whole map, in the "all" group. Restore
// relies on it landing at the end.
void TSearchPanel::AddBoundRow() {
  // Said changed once the row is whole.
  const QSignalBlocker quiet(bounds_);
  const int row = bounds_->rowCount();
  bounds_->insertRow(row);
  auto* measure = new QComboBox;
  for (int m = 0; m < MeasureCount; ++m) measure->addItem(MeasureTitle(m), m);
  auto* low = new QSpinBox;
  low->setRange(0, kMapCells);
  auto* high = new QSpinBox;
  high->setRange(0, kMapCells);
  high->setValue(high->maximum());
  // The table takes ownership of cell widgets and items, so removing a row or setting the row
  // count to 0 deletes them.
  bounds_->setCellWidget(row, 0, measure);
  bounds_->setCellWidget(row, 1, low);
  bounds_->setCellWidget(row, 2, high);
  // The region is a plain item rather than a widget. It must exist in every row, because FillIn,
  // Save, Restore and UseRegion use item(row, 3) without a null check.
  bounds_->setItem(row, 3, new QTableWidgetItem("0..95,0..63"));
  auto* group = new QComboBox;
  group->addItem(tr("すべて"), int{kAllOf});
  group->addItem(tr("どれか"), int{kAnyOf});
  group->addItem(tr("除く"), int{kNoneOf});
  bounds_->setCellWidget(row, 4, group);
  for (QComboBox* box : {measure, group}) {
    // As wide as a short name: the region keeps its room, the list opens
    // with the long ones whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(box == group ? 2 : 4);
    connect(box, &QComboBox::currentIndexChanged, this, &TSearchPanel::Changed);
  }
  for (QSpinBox* box : {low, high})
    connect(box, &QSpinBox::valueChanged, this, &TSearchPanel::Changed);
  // Emitted by the panel, not the table, so the blocker above does not hold it back.
  emit Changed();
}

int TSearchPanel::Threads() const { return threads_->value(); }

void TSearchPanel::ShowSearchText(const QString& text) {
  searchText_->setText(text);
}

// Adds the form's search to `request` and throws std::runtime_error with a translated message on
// the first bad input. The filter is filled row by row, so after a throw the request is half made
// and must be dropped. What an empty box stands for is left as the caller had it.
void TSearchPanel::FillIn(TSearchRequest& request) const {
  std::vector<TCondition> any, none;  // the rows of those groups
  bool anyHolds = false;
  for (int row = 0; row < bounds_->rowCount(); ++row) {
    const QSpinBox* low = CountBox(bounds_, row, 1);
    const QSpinBox* high = CountBox(bounds_, row, 2);
    const QString region = bounds_->item(row, 3)->text().trimmed();
    const int index = MeasureBox(bounds_, row)->currentData().toInt();
    // An emptied region cell means a default TRegion; other text that RegionOf cannot read is an
    // error, not a default.
    const std::optional<TRegion> cells =
        region.isEmpty() ? TRegion{} : RegionOf(region.toStdString());
    if (!cells)
      throw std::runtime_error(
          tr("条件 %1: 領域 \"%2\" は X0..X1,Y0..Y1 の形ではありません "
             "(0 ≤ X0 ≤ X1 ≤ 95, 0 ≤ Y0 ≤ Y1 ≤ 63、両端のセルを含む)")
              .arg(row + 1)
              .arg(region)
              .toStdString());
    // Equal bounds pass: 0 and 0 asks for worlds with none of the measure. Only a reversed pair
    // such as 200 and 100 is refused, with the row counted from 1 as the user sees it.
    if (low->value() > high->value())
      throw std::runtime_error(tr("条件 %1: 最小 %2 が最大 %3 より大きいので、"
                                  "どの世界も当てはまりません")
                                   .arg(row + 1)
                                   .arg(low->value())
                                   .arg(high->value())
                                   .toStdString());
    const int group = GroupBox(bounds_, row)->currentData().toInt();
    // Rows of the "all" group go straight into the filter as a minimum and a maximum; the other
    // two groups are gathered and become part of the Where condition after the loop.
    if (group == kAllOf) {
      AddBound(TBoundSide::Min, index, *cells, low->value(), request.Filter);
      AddBound(TBoundSide::Max, index, *cells, high->value(), request.Filter);
      continue;
    }
    // Nothing comes back when the range is so wide that it holds for every world. Under "none of"
    // such a row would exclude every world, hence the error; under "any of" it makes the whole
    // group true.
    std::optional<TCondition> between =
        Between(index, *cells, low->value(), high->value());
    if (!between && group == kNoneOf)
      throw std::runtime_error(
          tr("条件 %1 は範囲が全体でどの世界にも成り立つので、「除く」の組で"
             "はどの世界も見つかりません")
              .arg(row + 1)
              .toStdString());
    if (!between) {
      anyHolds = true;  // the group holds for every world
      // Goes on instead of leaving the loop, so that the later rows are still checked and
      // collected.
      continue;
    }
    (group == kAnyOf ? any : none).push_back(std::move(*between));
  }
  // The condition box, then the groups: all of them must hold.
  std::vector<TCondition> all;
  // With anyHolds the group is dropped, not narrowed to its other rows. Say one row asks for 100
  // to 200 and another for the full range: `any` holds just the first, and AnyOf over it would
  // reject worlds the second lets in.
  if (!any.empty() && !anyHolds) all.push_back(AnyOf(std::move(any)));
  if (!none.empty()) all.push_back(NoneOf(std::move(none)));
  if (const QString where = where_->text().trimmed(); !where.isEmpty()) {
    try {
      // Parsed after the rows, so a bad row is reported before a bad expression, yet placed first
      // in the list.
      all.insert(all.begin(), ParseWhere(where.toStdString()));
    } catch (const TSearchError& e) {
      throw std::runtime_error(
          tr("条件式: \"%1\" の %2 文字目から先が条件式として読めません "
             "(desert >= 150 のような比較を and・or・not・かっこでつなぐ)")
              .arg(where)
              .arg(e.Low)
              .toStdString());
    }
  }
  // With nothing gathered Where is not touched; rows of the "all" group alone do not need it.
  if (!all.empty())
    request.Filter.Where =
        std::make_shared<const TCondition>(AllOf(std::move(all)));
  // The limit of differing cells is passed on only together with a seed to compare with. StrToSeed
  // stands outside the try blocks, so an exception from it would reach the caller unchanged.
  if (!like_->text().trimmed().isEmpty()) {
    request.Filter.LikeSeed = StrToSeed(like_->text().trimmed().toStdString());
    request.Within = within_->value();
  }
  if (QString by = rank_->currentData().toString(); !by.isEmpty()) {
    // The number of worlds to keep goes with a ranking; without one the box is not read. A
    // measure's entry is passed to RankingOf as it is, while "score" is first swapped for the
    // formula, which the error message then quotes.
    request.Top = top_->value();
    if (by == "score") by = score_->text().trimmed();
    try {
      SetRanking(request, RankingOf(by.toStdString()));
    } catch (const TSearchError& e) {
      throw std::runtime_error(
          tr("得点の式: \"%1\" の %2 文字目から先が得点の式として読めません "
             "(desert + 2 * ice - lakes のように、尺度に 1 から 10000 の"
             "重みを掛けて + と - でつなぐ)")
              .arg(by)
              .arg(std::max<int64_t>(1, e.Low))
              .toStdString());
    }
  }
  request.Threads = threads_->value();
}

// Replaces the form's search with one read from text. Old rows are cleared, since the conditions
// arrive as one expression in the Where box. Within and Top keep their boxes' values when absent.
// std::stoi throws on text that is no number; OpenSearch has the texts checked by SearchRequestOf
// before it calls this.
void TSearchPanel::Take(const TSearchTexts& texts) {
  bounds_->setRowCount(0);
  where_->setText(QString::fromStdString(texts.Where));
  like_->setText(QString::fromStdString(texts.Like));
  if (!texts.Within.empty()) within_->setValue(std::stoi(texts.Within));
  if (!texts.Top.empty()) top_->setValue(std::stoi(texts.Top));
  const QString by = QString::fromStdString(texts.By);
  int choice = rank_->findData(by);
  // A text that is no entry's data is taken as a formula: "desert + 2 * ice" goes into the score
  // box and selects the score entry, whereas "rarity" is found directly and leaves that box alone.
  if (choice < 0) {  // a score
    choice = rank_->findData(QString("score"));
    score_->setText(by);
  }
  rank_->setCurrentIndex(by.isEmpty() ? 0 : choice);
}

// Clears the rows, the expression and the ranking so that likeness alone decides. The limit of
// differing cells stays, and so does the score formula, which is not read while no ranking is
// chosen.
void TSearchPanel::LikeOnly(int32_t seed) {
  bounds_->setRowCount(0);
  where_->clear();
  rank_->setCurrentIndex(0);
  like_->setText(QString::number(seed));
}

// Writes the region into the current row, else the last, else a new one, and returns that row's
// number counted from 1 with the text written. Columns 10 to 20 and rows 5 to 9 become
// "10..20,5..9", the form RegionOf reads back.
std::pair<int, QString> TSearchPanel::UseRegion(const TRegion& region) {
  int row = bounds_->currentRow();
  if (row < 0) row = bounds_->rowCount() - 1;
  if (row < 0) {
    AddBoundRow();
    row = 0;
  }
  bounds_->item(row, 3)->setText(QString("%1..%2,%3..%4")
                                     .arg(region.X0)
                                     .arg(region.X1)
                                     .arg(region.Y0)
                                     .arg(region.Y1));
  return {row + 1, bounds_->item(row, 3)->text()};
}

// Ranking, measure and group are stored as their entries' data, not their positions, and Restore
// looks them up the same way. The keys must match those in Restore.
void TSearchPanel::Save(QSettings& settings) const {
  settings.setValue("search/like", like_->text());
  settings.setValue("search/where", where_->text());
  settings.setValue("search/within", within_->value());
  settings.setValue("search/threads", threads_->value());
  settings.setValue("search/rank", rank_->currentData());
  settings.setValue("search/score", score_->text());
  settings.setValue("search/top", top_->value());
  // Giving the count makes QSettings write the "size" key even for an empty table, so Restore can
  // tell "no conditions" from "never saved".
  settings.beginWriteArray("search/conditions", bounds_->rowCount());
  for (int row = 0; row < bounds_->rowCount(); ++row) {
    settings.setArrayIndex(row);
    settings.setValue("measure", MeasureBox(bounds_, row)->currentData());
    settings.setValue("min", CountBox(bounds_, row, 1)->value());
    settings.setValue("max", CountBox(bounds_, row, 2)->value());
    settings.setValue("region", bounds_->item(row, 3)->text());
    settings.setValue("group", GroupBox(bounds_, row)->currentData());
  }
  settings.endArray();
}

// Returns a message when the saved conditions cannot be used, else an empty string. The single
// boxes are set first, so a bad count costs only the conditions. A missing key leaves its box
// alone, except for the ranking, which goes back to none.
QString TSearchPanel::Restore(QSettings& settings) {
  if (settings.contains("search/like"))
    like_->setText(settings.value("search/like").toString());
  // At most the box's length (setText cuts it); checked when searched.
  if (settings.contains("search/where"))
    where_->setText(settings.value("search/where").toString());
  if (settings.contains("search/score"))
    score_->setText(settings.value("search/score").toString());
  // setValue clamps to the box's range: a thread count saved where more were available comes down
  // to this machine's maximum.
  for (const auto& [key, box] :
       {std::pair{"search/within", within_},
        std::pair{"search/threads", threads_}, std::pair{"search/top", top_}})
    if (settings.contains(key)) box->setValue(settings.value(key).toInt());
  rank_->setCurrentIndex(
      std::max(0, rank_->findData(settings.value("search/rank").toString())));
  if (!settings.contains("search/conditions/size")) return {};
  // The count first, before a row is made from it.
  bool number = false;
  const int rows = settings.value("search/conditions/size").toInt(&number);
  if (!number || rows < 0 || rows > kMaxConditions)
    return tr("設定の条件の数 %1 は 0 から %2 の範囲にないので、使いません")
        .arg(settings.value("search/conditions/size").toString())
        .arg(kMaxConditions);
  settings.beginReadArray("search/conditions");
  // Cleared first so that each AddBoundRow below makes exactly the row numbered `row`.
  bounds_->setRowCount(0);
  for (int row = 0; row < rows; ++row) {
    settings.setArrayIndex(row);
    AddBoundRow();
    QComboBox* measure = MeasureBox(bounds_, row);
    // An unknown measure gives -1 from findData and falls back to the first entry; the group below
    // does likewise.
    measure->setCurrentIndex(
        std::max(0, measure->findData(settings.value("measure").toInt())));
    CountBox(bounds_, row, 1)->setValue(settings.value("min").toInt());
    CountBox(bounds_, row, 2)->setValue(settings.value("max").toInt());
    // Taken unchecked; a malformed region is reported by FillIn when a search is made.
    bounds_->item(row, 3)->setText(settings.value("region").toString());
    QComboBox* group = GroupBox(bounds_, row);
    group->setCurrentIndex(
        std::max(0, group->findData(settings.value("group").toInt())));
  }
  settings.endArray();
  return {};
}
