// A world's menu on the wall, and opening a world in the main window.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>

#include "atlas/AtlasWindow.h"

QMenu* TAtlasWindow::MakeWorldMenu(int32_t seed) {
  auto* menu = new QMenu(this);
  menu->addAction(tr("ページ %1 をコピー").arg(seed), this, [this, seed] {
    QApplication::clipboard()->setText(QString::number(seed));
    statusBar()->showMessage(tr("ページ %1 をコピーしました").arg(seed), 3000);
  });
  QAction* star = menu->addAction(tr("お気に入り"), this, [this, seed] {
    favourites_->Set(seed, !favourites_->Contains(seed));
  });
  star->setCheckable(true);
  star->setChecked(favourites_->Contains(seed));
  menu->addAction(tr("画像を保存..."), this, [this, seed] {
    if (detail_->Seed() != seed) detail_->ShowSeed(seed);
    detail_->AskToSave();
  });
  menu->addAction(tr("メインウィンドウで開く"), this,
                  [this, seed] { OpenInMainWindow(seed); });
  // A likeness search from the menu starts from no other condition.
  menu->addAction(tr("この世界に似た世界を探す"), this, [this, seed] {
    search_->LikeOnly(seed);
    tabs_->setCurrentWidget(search_);
    StartSearch(false);
  });
  menu->addAction(tr("この世界と比べる..."), this,
                  [this, seed] { CompareWith(seed); });
  return menu;
}

void TAtlasWindow::OpenInMainWindow(int32_t seed) {
  // Beside this program (installed, or in the build's ui/ folder), else on
  // the PATH; the seed goes as an argument, never through a shell.
  const QDir here(QCoreApplication::applicationDirPath());
  QString program;
  for (const QString& candidate :
       {here.filePath("vorlune"), here.filePath("../ui/vorlune")})
    if (QFileInfo(candidate).isExecutable()) {
      program = candidate;
      break;
    }
  if (program.isEmpty()) program = QStandardPaths::findExecutable("vorlune");
  if (program.isEmpty() ||
      !QProcess::startDetached(program, {QString::number(seed)}))
    Fail(tr("メインウィンドウ (vorlune) を起動できません"));
}
