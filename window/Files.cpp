/*
 * Writes files away from the interface thread and reports failures as text. SaveInBackground wraps
 * its one file for SaveAllInBackground, whose job on the application's writer makes the bytes,
 * writes them and completes the future. Both need a running TApplication.
 */
#include "window/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <exception>
#include <memory>

#include "io/SaveFile.h"
#include "window/Application.h"

QString CleanReason(QString reason) {
  while (!reason.isEmpty() &&
         (reason.back() == u' ' || reason.back() == u'.' ||
          reason.back().category() == QChar::Other_Control))
    reason.chop(1);
  return reason;
}

QString FileErrorMessage(const QString& path, const TWriteResult& result) {
  const QString full = QFileInfo(path).absoluteFilePath();
  const QString reason = CleanReason(QString::fromLocal8Bit(result.Reason));
  // Both values go into one arg() call, so a "%2" within the path is not replaced by the reason.
  return result.Status == TWriteResult::WriteFailed
             ? QCoreApplication::translate(
                   "Files", "ファイル \"%1\" に書き込めません。%2")
                   .arg(full, reason)
             : QCoreApplication::translate(
                   "Files", "ファイル \"%1\" を作成できません。%2")
                   .arg(full, reason);
}

QFuture<QString> SaveInBackground(const QString& path,
                                  std::function<std::vector<uint8_t>()> make) {
  return SaveAllInBackground([path, make = std::move(make)] {
    return std::vector<TFileToSave>{{path, make()}};
  });
}

QFuture<QString> SaveAllInBackground(
    std::function<std::vector<TFileToSave>()> make) {
  // Shared because std::function needs a copyable callable and QPromise can only be moved.
  auto promise = std::make_shared<QPromise<QString>>();
  QFuture<QString> future = promise->future();
  promise->start();
  TApplication::Writer().Post([make = std::move(make), promise] {
    QString message;
    std::vector<TFileToSave> files;
    try {
      files = make();
    } catch (const std::exception& e) {  // nothing made: nothing written
      message = QString::fromUtf8(e.what());
    }
    // If make threw, files is empty and its message goes straight to the result. A failed write
    // leaves the files before it written.
    for (const TFileToSave& file : files) {
      const TWriteResult result = WriteFileAtomically(
          QFile::encodeName(file.Path).toStdString(), file.Bytes);
      if (!result.ok()) {
        message = FileErrorMessage(file.Path, result);
        break;
      }
    }
    // An empty message is added too, since WhenDone reads result(), which needs one.
    promise->addResult(message);
    promise->finish();
  });
  return future;
}
