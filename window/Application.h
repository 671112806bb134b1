#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>

// The application object: every exception that escapes an event handler
// ends here and is shown in the error box; then the program goes on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program file's name up to its first ".", the first character as it
// is and the rest in lower case ("Vorlune.Exe" -> "Vorlune").
QString ApplicationTitle(const QString& programFileName);
QString ApplicationTitle();  // of the running program

// The error box: a stop icon, one OK button, the application title as
// caption. A "." is appended when the message does not end in one (or in
// another character at or below ".").
void ShowException(const QString& message);

// Qt's own texts (dialog buttons, the file dialog) in the language of
// `locale`, from Qt's translations; and, when `catalogue` is given, the
// program's own texts from ":/i18n/CATALOGUE_LANG.qm" if there is one.
void InstallTranslations(const QLocale& locale, const QString& catalogue = {});
