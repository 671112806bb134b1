#include "io/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string_view>

#include "io/Quoted.h"

namespace {

std::string SystemReason(int error) { return std::strerror(error); }

TWriteResult Failure(TWriteResult::TStatus status, int error,
                     const std::string& note = {}) {
  return {status, SystemReason(error) + note};
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or
// /proc/self/fd/N names, or -1. Such a path is the descriptor itself, as
// in a shell: reopening it would fail for sockets and lose the offset of
// a file opened for appending.
int DescriptorNamedBy(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    const size_t n = std::strlen(prefix);
    if (path.compare(0, n, prefix) != 0 || path.size() == n ||
        path.size() > n + 6)
      continue;
    int fd = 0;
    for (size_t i = n; i < path.size(); ++i) {
      if (path[i] < '0' || path[i] > '9') return -1;
      fd = fd * 10 + (path[i] - '0');
    }
    return fd;
  }
  return -1;
}

// The links at the end of `path` followed, as open() would; -1 in `fd`
// when a descriptor path was met on the way.
std::string FollowLinks(std::string path, int& fd) {
  for (int hops = 0; hops < 40; ++hops) {
    if ((fd = DescriptorNamedBy(path)) >= 0) return path;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<size_t>(n));
    path = target.front() == '/' ? target
                                 : FolderOf(path).append("/").append(target);
  }
  errno = ELOOP;
  return {};
}

// Whether an O_TMPFILE file can later be given a name through /proc.
bool CanNameUnnamedFiles() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

constexpr std::string_view kTemporary = ".vorlune-";

// ".vorlune-PID-XXXXXX": the process that writes it is in its name.
std::string RandomName() {
  static constexpr char kChars[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  // Short, so that it fits beside any name that fits the folder.
  std::string name = std::string(kTemporary) + std::to_string(getpid()) + "-";
  for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

// A temporary file is named only for the moment between its name and the
// rename over the file it replaces; a process killed there leaves it. The
// next writer of the folder removes those of processes that no longer run
// (once per folder and process).
void RemoveStaleTemporaries(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> cleaned;
  {
    std::lock_guard lock(mutex);
    if (!cleaned.insert(folder).second) return;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kTemporary)) continue;
    const std::string_view rest = name.substr(kTemporary.size());
    long pid = 0;
    const auto [end, error] =
        std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data() || *end != '-' || pid <= 0)
      continue;  // not one of ours
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace

int WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

std::string Describe(const TWriteResult& result, const std::string& path) {
  switch (result.Status) {
    case TWriteResult::InUse:
      return Quoted(path) + " is " + result.Reason +
             "; wait for it to end or stop it first";
    case TWriteResult::Ok:
      return {};
    case TWriteResult::CannotCreate:
      return "cannot create " + Quoted(path) + ": " + result.Reason;
    case TWriteResult::CannotReplace:
      return "cannot replace " + Quoted(path) + " safely: " + result.Reason;
    case TWriteResult::WriteFailed:
      return "cannot write " + Quoted(path) + ": " + result.Reason;
  }
  return {};
}

std::string ResolvedPath(const std::string& path) {
  int fd;
  std::string followed = FollowLinks(path, fd);
  if (followed.empty()) return {};
  if (fd >= 0) return followed;
  const size_t slash = followed.rfind('/');
  const std::string name =
      slash == std::string::npos ? followed : followed.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    char* real = realpath(followed.c_str(), nullptr);
    if (!real) return {};
    std::string result = real;
    std::free(real);
    return result;
  }
  char* folder = realpath(FolderOf(followed).c_str(), nullptr);
  if (!folder) return {};
  std::string result = folder;
  std::free(folder);
  return (result == "/" ? "" : result) + "/" + name;
}

TFileWriter::~TFileWriter() { Cancel(); }

long LockHolder(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return 0;
  return std::max<long>(lock.l_pid, 1);
}

long LockHolder(const std::string& path) {
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  const long holder =
      fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? LockHolder(fd) : 0;
  ::close(fd);
  return holder;
}

TWriteResult InUseBy(long holder) {
  return {TWriteResult::InUse,
          "in use by another run" +
              (holder > 0 ? " (process " + std::to_string(holder) + ")"
                          : std::string())};
}

TWriteResult TFileWriter::Open(const std::string& path, TSync sync) {
  Cancel();
  int named = -1;
  const std::string followed = FollowLinks(path, named);
  if (named >= 0) {
    if (fcntl(named, F_GETFD) < 0)
      return Failure(TWriteResult::CannotCreate, errno);
    fd_ = named;
    return {};
  }
  target_ = ResolvedPath(path);
  if (target_.empty()) return Failure(TWriteResult::CannotCreate, errno);

  struct stat old;
  const bool exists = stat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT)
    return Failure(TWriteResult::CannotCreate, errno);
  if (exists && S_ISDIR(old.st_mode))
    return Failure(TWriteResult::CannotCreate, EISDIR);
  if (exists && !S_ISREG(old.st_mode)) {
    // A device, FIFO or socket: renaming over it would destroy the node.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return Failure(TWriteResult::CannotCreate, errno);
    ownFd_ = true;
    return {};
  }
  if (exists)
    if (const long holder = LockHolder(target_)) return InUseBy(holder);
  // Only who may write the file may replace it, as with a redirection.
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
    return Failure(TWriteResult::CannotCreate, errno);

  // 0666 so that the umask decides a new file's mode, as for any file.
  const std::string folder = FolderOf(target_);
  if (CanNameUnnamedFiles()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed_ = fd_ >= 0;
  }
  // Without O_TMPFILE here: a named file, which a kill leaves behind.
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ||
                  !CanNameUnnamedFiles())) {
    for (int tries = 0; fd_ < 0 && tries < 100; ++tries) {
      temp_ = folder + "/" + RandomName();
      fd_ =
          ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
  }
  if (fd_ < 0) {
    const int error = errno;
    if (!exists) return Failure(TWriteResult::CannotCreate, error);
    const bool folderLocked =
        error == EACCES || error == EPERM || error == EROFS;
    return Failure(TWriteResult::CannotReplace, error,
                   folderLocked ? " (folder not writable)" : "");
  }
  ownFd_ = replacing_ = true;
  fresh_ = !exists;
  syncNow_ = sync == TSync::Each || exists;
  syncFolder_ = sync == TSync::Each;
  if (exists) {
    // Owner first: changing it clears the set-id bits that fchmod restores.
    // Only a privileged process may give a file away; others keep theirs.
    if (old.st_uid != geteuid() || old.st_gid != getegid())
      (void)!fchown(fd_, old.st_uid, old.st_gid);
    (void)!fchmod(fd_, old.st_mode & 07777);
  }
  return {};
}

TWriteResult TFileWriter::Write(const void* data, std::size_t size) {
  if (const int error = WriteAll(fd_, data, size); error != 0)
    return Failure(TWriteResult::WriteFailed, error);
  return {};
}

TWriteResult TFileWriter::NameTemporary() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  const std::string folder = FolderOf(target_);
  for (int tries = 0; tries < 100; ++tries) {
    temp_ = folder + "/" + RandomName();
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(),
               AT_SYMLINK_FOLLOW) == 0) {
      unnamed_ = false;
      return {};
    }
    if (errno != EEXIST) break;
  }
  const int error = errno;
  temp_.clear();
  return Failure(TWriteResult::WriteFailed, error);
}

TWriteResult TFileWriter::Commit() {
  if (!ownFd_) {  // a descriptor of the caller's: it stays open
    fd_ = -1;
    return {};
  }
  if (!replacing_) {
    const int closed = ::close(fd_);
    fd_ = -1;
    ownFd_ = false;
    return closed == 0 ? TWriteResult{}
                       : Failure(TWriteResult::WriteFailed, errno);
  }
  // On disk before the name points at it, so a crash leaves old or new.
  if (syncNow_ && fsync(fd_) != 0) {
    const int error = errno;
    Cancel();
    return Failure(TWriteResult::WriteFailed, error);
  }
  // A search that started meanwhile keeps its output.
  if (const long holder = LockHolder(target_)) {
    Cancel();
    return InUseBy(holder);
  }
  // A new file gets its name at once, with nothing named in between; one
  // made meanwhile under that name is replaced as any other.
  if (unnamed_ && fresh_) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(),
               AT_SYMLINK_FOLLOW) == 0) {
      const int closed = ::close(fd_);
      fd_ = -1;
      replacing_ = ownFd_ = unnamed_ = false;
      if (closed != 0) return Failure(TWriteResult::WriteFailed, errno);
      SyncFolderIfAsked();
      return {};
    }
  }
  if (unnamed_) {
    RemoveStaleTemporaries(FolderOf(target_));
    if (TWriteResult named = NameTemporary(); !named.ok()) {
      Cancel();
      return named;
    }
  }
  if (::close(fd_) != 0) {
    const int error = errno;
    fd_ = -1;
    Cancel();
    return Failure(TWriteResult::WriteFailed, error);
  }
  fd_ = -1;
  if (rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Cancel();
    return Failure(TWriteResult::WriteFailed, error);
  }
  replacing_ = ownFd_ = false;
  SyncFolderIfAsked();
  return {};
}

void TFileWriter::SyncFolderIfAsked() const {
  // The new name itself reaches the disk with the folder.
  if (!syncFolder_) return;
  const int folder =
      ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    (void)!fsync(folder);
    ::close(folder);
  }
}

void TFileWriter::Cancel() {
  if (ownFd_ && fd_ >= 0) ::close(fd_);
  if (replacing_ && !unnamed_ && !temp_.empty()) unlink(temp_.c_str());
  fd_ = -1;
  ownFd_ = replacing_ = unnamed_ = false;
  temp_.clear();
}

TWriteResult SyncFileSystem(const std::string& path) {
  // Devices and FIFOs were written in place: there is nothing to flush.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISDIR(st.st_mode))
    return {};
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failure(TWriteResult::WriteFailed, errno);
  const int synced = syncfs(fd);
  const int error = errno;
  ::close(fd);
  return synced == 0 ? TWriteResult{}
                     : Failure(TWriteResult::WriteFailed, error);
}

TWriteResult WriteFileAtomically(const std::string& path,
                                 std::span<const uint8_t> data,
                                 TFileWriter::TSync sync) {
  TFileWriter file;
  TWriteResult result = file.Open(path, sync);
  if (result.ok()) result = file.Write(data.data(), data.size());
  if (result.ok()) result = file.Commit();
  return result;
}
