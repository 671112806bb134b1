#pragma once

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The whole file, or "<none>" when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

inline bool WriteRaw(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray Bytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()),
                    static_cast<qsizetype>(v.size()));
}

inline std::span<const uint8_t> Span(const QByteArray& data) {
  return {reinterpret_cast<const uint8_t*>(data.constData()),
          static_cast<size_t>(data.size())};
}

inline std::string Std(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// While it lives, no file of this process can grow past `bytes`: a write
// beyond fails with "File too large", as one does on a full disk.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

// Exit code of a child process that could not set up what a test needs.
constexpr int kChildCannot = 77;

// Runs `body` in a child process and returns its exit code (or 128 + the
// signal that ended it). The child may change its ids and mounts freely.
inline int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In a child: gives up root for good, real and effective ids alike, so
// that permission checks of any kind see an ordinary user. False when the
// process is not root (it is unprivileged already).
inline bool BecomeNobody() {
  if (geteuid() != 0) return false;
  if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
    std::_Exit(kChildCannot);
  return true;
}

// In a child: mounts a tmpfs of `bytes` on `folder`, in a mount namespace
// of its own, so that it vanishes with the child. False where the system
// does not allow it.
inline bool MountSmallTmpfs(const std::string& folder, size_t bytes) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  const std::string options = "size=" + std::to_string(bytes);
  return mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}
