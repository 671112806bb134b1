#include "window/Application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <exception>
#include <stdexcept>

#include "core/SeedText.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TApplication::~TApplication() { writer_.Finish(); }

TJobThread& TApplication::Writer() {
  auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance());
  if (!application)
    throw std::logic_error("files are written by a TApplication's thread");
  return application->writer_;
}

void ShowingErrors(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowException(MessageOf(e));
  } catch (...) {
    ShowException(QString());
  }
}

QString MessageOf(const std::exception& e) {
  if (const auto* seed = dynamic_cast<const EConvertError*>(&e))
    return QCoreApplication::translate("TApplication",
                                       "''%1'' は整数ではありません")
        .arg(QString::fromStdString(seed->Text()));
  return QString::fromUtf8(e.what());
}

QString ApplicationTitle(const QString& programFileName) {
  const QString stem = programFileName.section('.', 0, 0);
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
  return ApplicationTitle(
      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void ShowException(const QString& message) {
  QString text = message;
  if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), {},
                  QMessageBox::Ok);
  // The message as it is: a seed text such as "<b>1</b>" is no markup.
  box.setTextFormat(Qt::PlainText);
  // A label lays out a huge text for seconds; the box shows its ends and
  // keeps the whole text, selectable, in the details.
  constexpr qsizetype kShownEnd = 200;
  if (text.size() > 2 * kShownEnd + 1) {
    box.setText(text.left(kShownEnd) + u'…' + text.right(kShownEnd));
    box.setDetailedText(text);
  } else {
    box.setText(text);
  }
  box.exec();
}

void InstallTranslations(const QLocale& locale, const QString& catalogue) {
  auto* qt = new QTranslator(qApp);
  if (qt->load(locale, "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  if (catalogue.isEmpty()) return;
  auto* own = new QTranslator(qApp);
  if (own->load(locale, catalogue, "_", ":/i18n"))
    QCoreApplication::installTranslator(own);
}
