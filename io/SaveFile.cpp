#include "SaveFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

TWriteResult WriteFileAtomically(const QString& path, const QByteArray& data) {
  // QSaveFile would only say that it cannot rename over a folder.
  if (QFileInfo(path).isDir())
    return {TWriteResult::CannotCreate, QString::fromLocal8Bit(std::strerror(EISDIR))};
  QSaveFile file(path);
  file.setDirectWriteFallback(true);
  // Unbuffered: a buffered write fails only in the flush inside commit(),
  // which this Qt then commits regardless, truncated file and all.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return {TWriteResult::CannotCreate, file.errorString()};
  // A short write sets no error; writing the rest again yields the reason.
  for (qint64 written = 0; written < data.size();) {
    const qint64 n =
        file.write(data.constData() + written, data.size() - written);
    if (n <= 0) {
      const QString reason = file.errorString();
      file.cancelWriting();
      return {TWriteResult::WriteFailed, reason};
    }
    written += n;
  }
  if (!file.commit()) return {TWriteResult::WriteFailed, file.errorString()};
  return {};
}

TWriteResult WriteFileAtomically(const QString& path,
                                 const std::vector<uint8_t>& data) {
  return WriteFileAtomically(
      path, QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                    static_cast<qsizetype>(data.size())));
}
