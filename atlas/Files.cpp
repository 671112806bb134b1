/*
 * Turns a write of generated bytes into a future that the caller can watch. The job calls make on
 * the writing thread, so costly content is built there too, and the message is put together from
 * the write's result.
 */
#include "atlas/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <memory>

#include "io/SaveFile.h"
#include "window/Application.h"

QFuture<QString> SaveInBackground(const QString& path,
                                  std::function<std::vector<uint8_t>()> make) {
  // QPromise cannot be copied; the shared pointer keeps it alive in the job after this function
  // has returned.
  auto promise = std::make_shared<QPromise<QString>>();
  QFuture<QString> future = promise->future();
  promise->start();
  TApplication::Writer().Post([path, make = std::move(make), promise] {
    const TWriteResult result =
        WriteFileAtomically(QFile::encodeName(path).toStdString(), make());
    QString message;
    if (!result.ok()) {
      const QString full = QFileInfo(path).absoluteFilePath();
      const QString reason = QString::fromLocal8Bit(result.Reason);
      message = result.Status == TWriteResult::WriteFailed
                    ? QCoreApplication::translate(
                          "Files", "ファイル \"%1\" に書き込めません。%2")
                          .arg(full, reason)
                    : QCoreApplication::translate(
                          "Files", "ファイル \"%1\" を作成できません。%2")
                          .arg(full, reason);
    }
    // An empty message means success. The result goes in before finish(), because a finished
    // promise takes no more.
    promise->addResult(message);
    promise->finish();
  });
  return future;
}
