#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct TWriteResult;

// The system's description of an error without the trailing spaces,
// control characters and full stops, so that it fits the sentence around
// it.
QString CleanReason(QString reason);

// What both windows say of a file they could not write: that it could not
// be made, or not written, with the system's reason.
QString FileErrorMessage(const QString& path, const TWriteResult& result);

// Makes the bytes and writes them to `path` through the atomic writer on the
// application's writing thread (writes happen in the order asked, never on the
// interface thread). The future holds the message of a failure
// (FileErrorMessage), or nothing when the file was written.
QFuture<QString> SaveInBackground(const QString& path,
                                  std::function<std::vector<uint8_t>()> make);
// The same for several files made at once, written in their order (the
// first failure ends it).
struct TFileToSave {
  QString Path;
  std::vector<uint8_t> Bytes;
};
QFuture<QString> SaveAllInBackground(
    std::function<std::vector<TFileToSave>()> make);

// Hands the result of `future` to `done` on `owner`'s thread once it is
// there, unless `owner` is gone by then. (QFuture::then with a context
// object, in the Qt of Debian 12, still posts to a context destroyed
// meanwhile: a window closed while a world was being made crashed.)
template <class T, class Done>
void WhenDone(QObject* owner, const QFuture<T>& future, Done done) {
  auto* watcher = new QFutureWatcher<T>(owner);
  QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                   [watcher, done = std::move(done)]() mutable {
                     watcher->deleteLater();
                     done(watcher->result());
                   });
  watcher->setFuture(future);
}
