// The Atlas's menus and keys, the files they write, and its about box.
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>

#include "atlas/AtlasWindow.h"
#include "atlas/ContactSheet.h"
#include "vorlune/Version.h"
#include "window/Files.h"

// Builds the menu bar and the keys that work across the window, and makes two of the files the
// menus save: the search results as CSV and the wall's list as one PNG. Most file entries ask for
// a path, do nothing when the dialog is cancelled, then pass the path to a member function. The
// writing functions return a future whose text is empty on success and the message of a failure
// otherwise; WhenDone hands that text to a callback, which shows it with Fail. MakeMenus connects
// to detail_ and sets colourBlind_, so it must run after the first exists and before
// SetColourBlind is called.
void TAtlasWindow::MakeMenus() {
  QMenu* file = menuBar()->addMenu(tr("ファイル(&F)"));
  file->addAction(
      tr("シードリストを開く..."), QKeySequence::Open, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("シードリストを開く"), {},
            tr("シードリスト (*.txt *.csv *.json *.jsonl);;すべてのファイル "
               "(*)"));
        if (!path.isEmpty()) OpenSeedList(path);
      });
  file->addAction(tr("お気に入りを読み込む..."), this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("お気に入りを読み込む"), {},
        tr("シードリスト (*.txt);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    // Import gives back both a message and its counts, and the two are judged apart: a file that
    // fails after five worlds shows the error and still reports the five. Only a failure that read
    // nothing leaves the status bar alone. An empty file with no message reports 0 of 0.
    TFavourites::TImported imported;
    const QString message = favourites_->Import(path, &imported);
    if (!message.isEmpty()) Fail(message);
    if (imported.Read > 0 || message.isEmpty())
      statusBar()->showMessage(
          tr("お気に入りを読み込みました: %1 個のうち %2 個を加えました")
                  .arg(imported.Read)
                  .arg(imported.Added) +
              (imported.Joined > 0
                   ? tr("。%1 個にメモを加えました (違うメモは両方残します)")
                         .arg(imported.Joined)
                   : QString()),
          10000);
  });
  file->addAction(tr("お気に入りを書き出す..."), this, [this] {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("お気に入りを書き出す"), "favourites.txt",
        tr("シードリスト (*.txt)"));
    if (path.isEmpty()) return;
    WhenDone(this, favourites_->Export(path), [this](const QString& message) {
      if (!message.isEmpty()) Fail(message);
    });
  });
  file->addAction(tr("検索結果を CSV で保存..."), this, [this] {
    // Asked before the dialog, so nobody picks a file name for results that do not exist.
    if (runner_->Found().empty()) {
      statusBar()->showMessage(tr("保存する検索結果がありません"), 5000);
      return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, tr("検索結果を CSV で保存"), "found.csv",
        tr("CSV (*.csv);;すべてのファイル (*)"));
    // The future is dropped here because SaveResults reports both success and failure itself. The
    // other savers leave that to their caller, hence the WhenDone around them.
    if (!path.isEmpty()) SaveResults(path);
  });
  file->addAction(tr("一覧を画像で保存..."), this, [this] {
    // A sheet needs a list of its own with something in it: the wall of all worlds and an empty
    // list are both turned away before a path is asked for.
    if (wall_->List().IsAll() || wall_->List().Count() == 0) {
      statusBar()->showMessage(
          tr("お気に入りや検索結果などの一覧を表示してから保存してください"),
          5000);
      return;
    }
    const QString path = QFileDialog::getSaveFileName(
        this, tr("一覧を画像で保存"), "worlds.png", tr("PNG 画像 (*.png)"));
    if (!path.isEmpty())
      WhenDone(this, SaveContactSheet(path), [this](const QString& message) {
        if (!message.isEmpty()) Fail(message);
      });
  });
  file->addSeparator();
  file->addAction(tr("世界の画像を保存..."), QKeySequence::Save, detail_,
                  &TDetailView::AskToSave);
  file->addSeparator();
  file->addAction(tr("終了"), QKeySequence::Quit, this, &QWidget::close);
  QMenu* find = menuBar()->addMenu(tr("検索(&S)"));
  find->addAction(tr("検索のリンクをコピー"), this,
                  &TAtlasWindow::CopySearchLink);
  find->addAction(tr("検索のリンクを開く..."), this, [this] {
    // getText returns an empty text on cancel as well, so only ok tells a cancelled dialog from an
    // empty line that was accepted. The empty line goes on to OpenSearch, which decides what to
    // say.
    bool ok = false;
    const QString link = QInputDialog::getText(
        this, tr("検索のリンクを開く"),
        tr("ページの検索のリンク (…#find=…) か、検索の式:"), QLineEdit::Normal,
        {}, &ok);
    if (!ok) return;
    if (const QString message = OpenSearch(link); !message.isEmpty())
      Fail(message);
  });
  find->addSeparator();
  find->addAction(tr("検索を保存..."), this, [this] {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("検索を保存"), "search.txt",
                                     tr("検索 (*.txt);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    WhenDone(this, SaveSearch(path), [this](const QString& message) {
      if (!message.isEmpty()) Fail(message);
    });
  });
  find->addAction(tr("検索を開く..."), this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("検索を開く"), {}, tr("検索 (*.txt);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    if (const QString message = OpenSearchFile(path); !message.isEmpty())
      Fail(message);
  });
  QMenu* view = menuBar()->addMenu(tr("表示(&V)"));
  view->addAction(tr("配置を元に戻す"), this, &TAtlasWindow::DefaultLayout);
  // triggered carries the new tick, which becomes the argument of SetColourBlind.
  colourBlind_ = view->addAction(tr("色覚に配慮した配色"), this,
                                 &TAtlasWindow::SetColourBlind);
  colourBlind_->setObjectName("colourBlind");
  colourBlind_->setCheckable(true);
  colourBlind_->setToolTip(
      tr("地図を、色覚の型によらず見分けやすい色で表示します (保存する画像は"
         "いつもの色)"));
  view->addAction(tr("2 つの世界を比べる..."), this, [this] {
    // While the detail shows no world, Seed() is empty and the entry does nothing.
    if (detail_->Seed()) CompareWith(*detail_->Seed());
  });
  // Keys for the chosen world and the search, wherever the focus is (a
  // text box being edited keeps its own Ctrl+C).
  auto* copySeed = new QAction(this);
  copySeed->setShortcut(QKeySequence::Copy);
  connect(copySeed, &QAction::triggered, detail_, &TDetailView::CopySeed);
  auto* stop = new QAction(this);
  stop->setShortcut(Qt::Key_Escape);
  connect(stop, &QAction::triggered, this, &TAtlasWindow::StopWork);
  // These two actions sit in no menu, so the window itself must hold them; an action that belongs
  // to no widget never gets its shortcut.
  addActions({copySeed, stop});
  // The note follows the signal rather than the key, so whatever makes the detail emit Copied is
  // confirmed in the same way.
  connect(detail_, &TDetailView::Copied, this, [this](int32_t seed) {
    statusBar()->showMessage(tr("ページ %1 をコピーしました").arg(seed), 3000);
  });
  QMenu* help = menuBar()->addMenu(tr("ヘルプ(&H)"));
  help->addAction(tr("Vorlune Atlas について"), this, [this] {
    QMessageBox::about(this, tr("Vorlune Atlas について"), AboutText());
  });
}

// The values go in through one arg call, which fills all places in a single pass: a path that
// happens to contain "%4" stays as it is, where chained calls would put the Qt version into it.
// The text is HTML, so the paths are escaped first.
QString TAtlasWindow::AboutText() const {
  return tr("<h3>Vorlune Atlas %1</h3>"
            "<p>シードで決まる 2<sup>32</sup> の世界を眺め、探すための窓です。"
            "同じページはどの機械でも同じ世界になります。</p>"
            "<p>お気に入り: %2<br>設定: %3</p>"
            "<p>Qt %4</p>")
      .arg(
          QString::fromUtf8(VORLUNE_VERSION),
          TFavourites::DefaultPath().toHtmlEscaped(),
          (QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           "/settings.ini")
              .toHtmlEscaped(),
          qVersion());
}

// Copies the results and the search before any background work, so a search started meanwhile
// cannot change the file being written. The outcome goes to the status bar or an error box, and
// the same future is returned for a caller that wants to wait.
QFuture<QString> TAtlasWindow::SaveResults(const QString& path) {
  statusBar()->showMessage(tr("検索結果を保存しています..."));
  // In the wall's order when it shows them.
  std::vector<TFoundWorld> found = runner_->Found();
  // The wall's list stands in for the runner's only when it shows results and has as many entries.
  // With 200 found but 150 on the wall, the runner's own order is kept, so no world is lost from
  // the file and SeedAt is never asked past the end.
  if (source_->Source() == TWallSource::Results &&
      wall_->List().Count() == static_cast<int64_t>(found.size()))
    for (size_t i = 0; i < found.size(); ++i)
      found[i] = {wall_->List().SeedAt(static_cast<int64_t>(i)),
                  wall_->List().DistanceAt(static_cast<int64_t>(i))};
  QFuture<QString> saved = SaveInBackground(
      path, [found = std::move(found), search = runner_->Search()] {
        return FoundCsv(found, search);
      });
  WhenDone(this, saved, [this, path](const QString& message) {
    if (!message.isEmpty()) {
      // The message that saving is under way has no time limit, so a failure has to clear it.
      statusBar()->clearMessage();
      Fail(message);
      return;
    }
    statusBar()->showMessage(
        tr("検索結果を \"%1\" に保存しました (シードリストとして開けます)")
            .arg(path),
        8000);
  });
  return saved;
}

// Draws the sheet before returning, since that reads the wall, the favourites and the widgets;
// only the PNG encoding and the writing go to the background. Failures are left to the caller.
QFuture<QString> TAtlasWindow::SaveContactSheet(const QString& path) {
  // What the list is, and the measure it is ranked or sorted by.
  const TListOrder order = Order();
  QString title = source_->SourceBox()->currentText();
  if (order.Kind != TListOrder::Listed)
    title += " · " + TWallSource::OrderTitle(order);
  // The measure of the wall's sort order comes first. Failing that, results of a search for the
  // top worlds by a measure use that search's measure; in other cases it stays empty.
  std::optional<int> measure;
  if (order.Kind == TListOrder::ByMeasure)
    measure = order.Measure;
  else if (source_->Source() == TWallSource::Results && runner_->Search().Top &&
           runner_->Search().ByMeasure())
    measure = runner_->Search().By;
  const QImage sheet =
      ContactSheet(wall_->List(), *favourites_, title, measure);
  // QImage shares its pixels, so capturing it by value costs little and keeps them alive until the
  // encoding is done.
  return SaveInBackground(path, [sheet] {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return std::vector<uint8_t>(png.begin(), png.end());
  });
}
