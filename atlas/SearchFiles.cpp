// The search panel's search as a link and as a small file: its one text
// (search/SearchText.h), the same the page's address and the tool's
// --search FILE carry.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QUrl>

#include "atlas/AtlasWindow.h"
#include "core/SeedText.h"
#include "io/ReadFile.h"
#include "search/SearchError.h"
#include "search/SearchText.h"
#include "search/SeedRange.h"
#include "window/Application.h"
#include "window/Files.h"

namespace {

constexpr const char* kFind = "#find=";

// A pasted link or text holds at most a search's text, percent-encoded.
constexpr qsizetype kMaxLinkChars = 3 * kMaxSearchTextBytes + 2048;

}  // namespace

QString TAtlasWindow::SearchLink() const {
  TAtlasSearch search = SearchOfPanel(false);
  const QString text = QString::fromStdString(SearchText(search));
  // A link to the page a link came from; without one, the text itself,
  // which the tool, Python and the Atlas take as they take a link.
  if (pageAddress_.isEmpty()) return text;
  return pageAddress_ + kFind +
         QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void TAtlasWindow::CopySearchLink() {
  try {
    QGuiApplication::clipboard()->setText(SearchLink());
    statusBar()->showMessage(tr("検索のリンクをコピーしました"), 3000);
  } catch (const std::exception& e) {
    Fail(MessageOf(e));
  }
}

QString TAtlasWindow::OpenSearch(QString link) {
  link = link.trimmed();
  if (link.size() > kMaxLinkChars)
    return tr("リンクの検索が長すぎる (%1 文字) ので、開きません")
        .arg(link.size());
  QString page;
  QString text = link;
  if (const qsizetype at = link.indexOf(kFind); at >= 0) {
    page = link.left(at);
    text = QUrl::fromPercentEncoding(link.mid(at + 6).toUtf8());
  }
  TSearchTexts texts;
  TAtlasSearch search;
  try {
    texts = SearchTextsOf(text.toStdString());
    // What the Atlas's panel cannot hold is said, not dropped.
    if (!texts.Nearest.empty() || !texts.Limit.empty())
      return tr("この検索は %1 を使うので、アトラスでは開けません "
                "(vorlune-cli find --search か、ページで開いてください)")
          .arg(!texts.Nearest.empty() ? "nearest" : "limit");
    // The whole search checked before the panel takes any of it.
    search.Range = texts.Range.empty() ? TSeedRange{INT32_MIN, INT32_MAX}
                                       : ParseSeedRange(texts.Range);
    TSearchTexts checked = texts;
    if (checked.By == "rarity") checked.By = "sea";  // its census comes later
    SearchRequestOf(checked);
  } catch (const TSearchError& e) {
    return tr("リンクの検索が読めないので、開きません: %1").arg(MessageOf(e));
  }
  // Links to the page go back to it: an address of the web only.
  if (page.startsWith("https://") || page.startsWith("http://"))
    pageAddress_ = page.left(2048);
  first_->setText(QString::number(search.Range.First));
  last_->setText(QString::number(search.Range.Last));
  search_->Take(texts);
  StartSearch(false);
  return {};
}

QFuture<QString> TAtlasWindow::SaveSearch(const QString& path) {
  std::string text;
  try {
    text = SearchText(SearchOfPanel(false)) + "\n";
  } catch (const std::exception& e) {
    return QtFuture::makeReadyFuture(MessageOf(e));
  }
  return SaveInBackground(
      path, [text] { return std::vector<uint8_t>(text.begin(), text.end()); });
}

QString TAtlasWindow::OpenSearchFile(const QString& path) {
  std::string why;
  const std::optional<std::string> text = ReadSmallFile(
      QFile::encodeName(path).toStdString(), kMaxSearchTextBytes, why);
  if (!text)
    return tr("検索のファイル \"%1\" を読めません: %2")
        .arg(path,
             why.empty() ? tr("ありません") : QString::fromStdString(why));
  return OpenSearch(QString::fromStdString(*text));
}
