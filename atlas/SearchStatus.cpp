/*
 * Shows in the status bar how a search or the reading of a list goes. The Show methods turn the
 * numbers they are given into a bar from 0 to 1000 and a line of text, and take the count found
 * and the K-th value from the runner. The runner is only read; a press of the button goes out as
 * StopAsked for others to act on.
 */
#include "atlas/SearchStatus.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "atlas/DetailView.h"
#include "atlas/SearchRunner.h"

namespace {

// Seconds as hours and minutes, or minutes and seconds.
QString Duration(double seconds) {
  // Rounded to whole seconds before the unit is chosen, so 3599.6 becomes 3600 and reads 1 hour 0
  // minutes, not 59 minutes 60 seconds. 7384 gives 2 hours 3 minutes.
  const auto s = static_cast<qint64>(seconds + 0.5);
  if (s >= 3600)
    return TSearchStatus::tr("%1 時間 %2 分").arg(s / 3600).arg(s / 60 % 60);
  if (s >= 60) return TSearchStatus::tr("%1 分 %2 秒").arg(s / 60).arg(s % 60);
  return TSearchStatus::tr("%1 秒").arg(s);
}

}  // namespace

TSearchStatus::TSearchStatus(QStatusBar* bar, const TSearchRunner* runner,
                             QObject* parent)
    : QObject(parent), runner_(runner) {
  progress_ = new QProgressBar;
  progress_->setRange(0, 1000);
  progress_->setMaximumWidth(240);
  status_ = new QLabel;
  stop_ = new QPushButton(tr("停止"));
  stop_->setObjectName("stop");
  stop_->setEnabled(false);
  // The status bar becomes the parent of the widgets added to it. The text has the stretch, so it
  // takes the width left over.
  bar->addWidget(progress_);
  bar->addWidget(status_, 1);
  bar->addPermanentWidget(stop_);
  connect(stop_, &QPushButton::clicked, this, &TSearchStatus::StopAsked);
}

QString TSearchStatus::Text() const { return status_->text(); }
void TSearchStatus::SetText(const QString& text) { status_->setText(text); }
void TSearchStatus::SetStoppable(bool stoppable) {
  stop_->setEnabled(stoppable);
}

void TSearchStatus::ShowReading(qint64 bytes, qint64 size) {
  // A size of 0 leaves the bar at 0 instead of dividing by zero, and bytes beyond the size stop at
  // a full bar: 1500 of 6000 gives 250.
  progress_->setValue(static_cast<int>(1000 * std::min(bytes, size) /
                                       std::max<qint64>(1, size)));
  status_->setText(
      tr("シードリストを読み込み中: %1 / %2 バイト")
          .arg(QLocale().toString(bytes), QLocale().toString(size)));
}

QString TSearchStatus::KthText() const {
  const auto kth = runner_->Kth();
  // The runner passes on a K-th value only for a search with Top set, which is why Top is read
  // below without a check.
  if (!kth) return {};
  const TAtlasSearch& search = runner_->Search();
  const QLocale locale;
  const QString what = search.Rarest ? tr("同じほど珍しい世界の数")
                       : !search.Score.empty() ? tr("得点")
                                               : MeasureTitle(search.By);
  return tr(" · %1 位の%2: %3")
      .arg(locale.toString(static_cast<qint64>(*search.Top)), what,
           locale.toString(static_cast<qint64>(*kth)));
}

void TSearchStatus::ShowProgress(qint64 searched, qint64 total,
                                 double perSecond) {
  progress_->setValue(
      static_cast<int>(1000 * searched / std::max<qint64>(1, total)));
  // A rate below one seed a second counts as one, so a rate of 0 cannot divide by zero. With
  // 250,000 of 1,000,000 searched at 50,000 a second, 15 seconds are left.
  const double left = (total - searched) / std::max(1.0, perSecond);
  const QLocale locale;
  const QString text =
      tr("%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5")
          .arg(locale.toString(searched), locale.toString(total),
               locale.toString(static_cast<qint64>(runner_->Found().size())),
               locale.toString(static_cast<qint64>(perSecond)), Duration(left));
  status_->setText(text + KthText());
}

void TSearchStatus::ShowEnd(bool stopped) {
  const QLocale locale;
  const QString found =
      locale.toString(static_cast<qint64>(runner_->Found().size()));
  QString text;
  // Asked before `stopped`, because the runner also reports a search that filled up as stopped.
  if (runner_->Full())
    text = tr("上限の %1 個に達したので止めました (%2 / %3 を検索)")
               .arg(found, locale.toString(runner_->Searched()),
                    locale.toString(runner_->Total()));
  else if (stopped)
    text = tr("停止しました: %1 個見つかりました").arg(found);
  else
    text = tr("完了: %1 個見つかりました").arg(found);
  status_->setText(text + KthText());
}
