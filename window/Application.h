#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/JobThread.h"

// The application object of both windows. It owns the thread that writes
// their files, and ends it (once every file asked for is written) before
// Qt's application object goes.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // The writing thread of the running application; throws
  // std::logic_error when the application object is not a TApplication.
  static TJobThread& Writer();

 private:
  TJobThread writer_;
};

// Runs an event handler so that no exception leaves it for Qt's event
// loop, which does not support them: whatever escapes the handler is
// shown in the error box, and the program goes on.
void ShowingErrors(const std::function<void()>& handler) noexcept;

// The program file's name up to its first ".", the first character as it
// is and the rest in lower case ("Vorlune.Exe" -> "Vorlune").
QString ApplicationTitle(const QString& programFileName);
QString ApplicationTitle();  // of the running program

// What the error box says of an exception: a seed text that is no integer
// in the window's words, ''TEXT'' は整数ではありません (translated where the
// program has a catalogue), anything else as its message says.
QString MessageOf(const std::exception& e);

// The error box: a stop icon, one OK button, the application title as
// caption. A "." is appended when the message does not end in one (or in
// another character at or below ".").
void ShowException(const QString& message);
// The error box of both windows, over `parent` (none: the application's),
// the message as plain text; a very long one shows its ends, the whole in
// the details.
void ShowErrorBox(QWidget* parent, const QString& title,
                  const QString& message);

// Qt's own texts (dialog buttons, the file dialog) in the language of
// `locale`, from Qt's translations; and, when `catalogue` is given, the
// program's own texts from ":/i18n/CATALOGUE_LANG.qm" if there is one.
void InstallTranslations(const QLocale& locale, const QString& catalogue = {});

// A window's command line: at most one operand (after "--" too, so that
// "-- -$1F" is one), "--help" or "-h" prints `usage` and the program ends
// with 0, "--version" prints the version; any other argument that starts
// with "--" is an unknown option: said on standard error, and the program
// ends with 2. Exit holds the code when the program is to end here.
struct TCommandLine {
  std::optional<int> Exit;
  std::vector<std::string> Operands;
};
// args[0] is the program.
TCommandLine ReadCommandLine(const std::vector<std::string>& args,
                             const std::string& usage);
