#include "atlas/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "io/SaveFile.h"

namespace {

// One thread that writes the files, strictly in the order asked, so the
// last favourites written are the last ones set.
class TWriterThread {
 public:
  TWriterThread() : thread_([this] { Run(); }) {}
  ~TWriterThread() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_one();
    thread_.join();  // what was asked is still written
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace

QFuture<QString> SaveInBackground(const QString& path,
                                  std::function<std::vector<uint8_t>()> make) {
  static TWriterThread writer;
  auto promise = std::make_shared<QPromise<QString>>();
  QFuture<QString> future = promise->future();
  promise->start();
  writer.Post([path, make = std::move(make), promise] {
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
    promise->addResult(message);
    promise->finish();
  });
  return future;
}
