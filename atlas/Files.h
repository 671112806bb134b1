#pragma once

#include <QFuture>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Makes the bytes and writes them to `path` through the atomic writer on the
// application's writing thread (writes happen in the order asked, never on the
// interface thread). The future holds the message of a failure, in the words of
// the main window's, or nothing when the file was written.
QFuture<QString> SaveInBackground(const QString& path,
                                  std::function<std::vector<uint8_t>()> make);
