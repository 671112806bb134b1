#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Outcome of writing a whole file; Reason is the system's description of
// the error, empty on success.
struct TWriteResult {
  enum Status { Ok, CannotCreate, WriteFailed } Status = Ok;
  QString Reason;
  bool ok() const { return Status == Ok; }
};

// Replaces the file at `path` by `data` atomically: the bytes go to a
// temporary file in the same folder that is renamed over the target only
// once all is written, so a failed write never leaves a partial file nor
// harms the old one. A symbolic link is written through to its target.
// Where the folder forbids a temporary file but the file itself is
// writable, it is written in place.
TWriteResult WriteFileAtomically(const QString& path, const QByteArray& data);
TWriteResult WriteFileAtomically(const QString& path,
                                 const std::vector<uint8_t>& data);
