/*
 * Serves the windows from startup to exit: it reads the command line, installs translations and
 * turns exceptions into error boxes. A caught exception becomes text in MessageOf, gets its
 * closing stop in ShowException and ends in the modal box of ShowErrorBox. Writer works only while
 * a TApplication exists.
 */
#include "window/Application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "vorlune/Version.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TApplication::~TApplication() { writer_.Finish(); }

TJobThread& TApplication::Writer() {
  auto* application = dynamic_cast<TApplication*>(QCoreApplication::instance());
  if (!application)
    throw std::logic_error("files are written by a TApplication's thread");
  return application->writer_;
}

// An exception thrown while the box itself is being shown would meet noexcept and end the program.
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
  // Compared by code unit: "!" (0x21) lies below "." (0x2E) and stays as it is, while "?" (0x3F)
  // gets a stop after it. back() needs a non-empty text.
  if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
  ShowErrorBox(nullptr, ApplicationTitle(), text);
}

void ShowErrorBox(QWidget* parent, const QString& title,
                  const QString& message) {
  QMessageBox box(QMessageBox::Critical, title, {}, QMessageBox::Ok, parent);
  // The message as it is: a seed text such as "<b>1</b>" is no markup.
  box.setTextFormat(Qt::PlainText);
  // A label lays out a huge text for seconds; the box shows its ends and
  // keeps the whole text, selectable, in the details.
  constexpr qsizetype kShownEnd = 200;
  // The shortened text has 200 + 1 + 200 = 401 characters, so a message of 401 is shown whole and
  // cutting starts at 402.
  if (message.size() > 2 * kShownEnd + 1) {
    box.setText(message.left(kShownEnd) + u'…' + message.right(kShownEnd));
    box.setDetailedText(message);
  } else {
    box.setText(message);
  }
  box.exec();
}

void InstallTranslations(const QLocale& locale, const QString& catalogue) {
  auto* qt = new QTranslator(qApp);
  if (qt->load(locale, "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  if (catalogue.isEmpty()) return;
  // Qt asks the translator installed last first, so the program's own texts win over Qt's for the
  // same key.
  auto* own = new QTranslator(qApp);
  if (own->load(locale, catalogue, "_", ":/i18n"))
    QCoreApplication::installTranslator(own);
}

TCommandLine ReadCommandLine(const std::vector<std::string>& args,
                             const std::string& usage) {
  TCommandLine line;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string program =
      args.empty() ? "vorlune"
                   : args.front().substr(args.front().rfind('/') + 1);
  bool options = true;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is dropped; a second one is an operand. "-5" is an operand even before
    // it, since a single dash is an option only in "-h".
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::fputs(usage.c_str(), stdout);
      line.Exit = 0;
      return line;
    } else if (options && arg == "--version") {
      std::printf("%s %s\n", program.c_str(), VORLUNE_VERSION);
      line.Exit = 0;
      return line;
    } else if (options && arg.starts_with("--")) {
      std::fprintf(stderr, "%s: unknown option %s\n%s", program.c_str(),
                   Quoted(arg).c_str(), usage.c_str());
      line.Exit = 2;
      return line;
    } else {
      line.Operands.push_back(arg);
    }
  }
  // Counted after the loop, so "a b --help" still prints the usage and exits with 0.
  if (line.Operands.size() > 1) {
    std::fprintf(stderr, "%s: one operand at most, not %zu\n%s",
                 program.c_str(), line.Operands.size(), usage.c_str());
    line.Exit = 2;
  }
  return line;
}
