#include "window/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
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
  auto promise = std::make_shared<QPromise<QString>>();
  QFuture<QString> future = promise->future();
  promise->start();
  TApplication::Writer().Post([path, make = std::move(make), promise] {
    const TWriteResult result =
        WriteFileAtomically(QFile::encodeName(path).toStdString(), make());
    const QString message =
        result.ok() ? QString() : FileErrorMessage(path, result);
    promise->addResult(message);
    promise->finish();
  });
  return future;
}
