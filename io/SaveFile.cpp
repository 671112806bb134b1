#include "SaveFile.h"

#include <QFileInfo>
#include <QSaveFile>

TWriteResult WriteFileAtomically(const QString& path, const QByteArray& data) {
  if (QFileInfo(path).isDir())
    return {TWriteResult::CannotCreate, QStringLiteral("Is a directory")};
  QSaveFile file(path);
  file.setDirectWriteFallback(true);
  // Unbuffered: a buffered write fails only in the flush inside commit(),
  // which this Qt then commits regardless, truncated file and all.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return {TWriteResult::CannotCreate, file.errorString()};
  if (file.write(data) != data.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return {TWriteResult::WriteFailed, reason};
  }
  if (!file.commit()) return {TWriteResult::WriteFailed, file.errorString()};
  return {};
}
