#include "SaveFile.h"

#include <QFileInfo>
#include <QSaveFile>

TWriteResult WriteFileAtomically(const QString& path, const QByteArray& data) {
  if (QFileInfo(path).isDir())
    return {TWriteResult::CannotCreate, QStringLiteral("Is a directory")};
  QSaveFile file(path);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    return {TWriteResult::CannotCreate, file.errorString()};
  if (file.write(data) != data.size() || !file.commit())
    return {TWriteResult::WriteFailed, file.errorString()};
  return {};
}
