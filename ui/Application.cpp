/*
 * Turns an exception that escapes an event handler into a modal error box titled after the
 * program's file, so the event loop carries on.
 */
#include "Application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowException(QString());
  }
  return false;
}

QString ApplicationTitle(const QString& programFileName) {
  const QString stem = programFileName.section('.', 0, 0);
  // Only the tail is lowercased: "VORLUNE.x.exe" gives "Vorlune", "myApp.exe" gives "myapp".
  return stem.left(1) + stem.mid(1).toLower();
}

QString ApplicationTitle() {
  return ApplicationTitle(
      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void ShowException(const QString& message) {
  QString text = message;
  // Letters and digits sort after '.', so they gain a full stop; an ending '.', '!' or ')' does
  // not.
  if (!text.isEmpty() && text.back().unicode() > u'.') text += u'.';
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text,
                  QMessageBox::Ok);
  box.exec();
}
