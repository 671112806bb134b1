#pragma once

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// A fresh folder of the test's own under the system's temporary folder,
// removed with everything in it.
class TTempDir {
 public:
  TTempDir() {
    std::string name =
        (std::filesystem::temp_directory_path() / "vorlune-test-XXXXXX")
            .string();
    if (mkdtemp(name.data())) path_ = name;
  }
  ~TTempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  bool isValid() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string filePath(const std::string& name) const {
    return path_ + "/" + name;
  }

 private:
  std::string path_;
};

// The whole file, or "<none>" when it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<none>";
  return {std::istreambuf_iterator<char>(file), {}};
}

inline bool WriteRaw(const std::string& path, std::string_view data) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  return file.write(data.data(), static_cast<std::streamsize>(data.size())) &&
         file.flush();
}

inline std::string Bytes(const std::vector<uint8_t>& v) {
  return {v.begin(), v.end()};
}

// The lines of a text that are not empty, without their '\n'.
inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The comma-separated cells of a row.
inline std::vector<std::string> Cells(std::string_view row) {
  std::vector<std::string> cells;
  for (size_t at = 0;;) {
    const size_t end = std::min(row.find(',', at), row.size());
    cells.emplace_back(row.substr(at, end - at));
    if (end == row.size()) return cells;
    at = end + 1;
  }
}

inline std::span<const uint8_t> Span(std::string_view data) {
  return {reinterpret_cast<const uint8_t*>(data.data()), data.size()};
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
