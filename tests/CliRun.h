#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// vorlune-cli started as a user starts it: arguments as bytes, and
// standard output a pipe, a given file, or a terminal.
struct CliRun {
  int exitCode = -1;  // 128 + N when ended by signal N
  std::string out, err;
  long maxRssKb = 0;  // the most memory it held at once
};

struct CliSetup {
  std::string workDir;
  std::string stdoutPath;       // opened for writing instead of a pipe
  std::string stdinPath;        // standard input read from this file
  bool stdinPipe = false;       // a pipe the test writes (WriteIn)
  long maxMemoryKb = 0;         // > 0: its address space at most this
  bool stdoutTerminal = false;  // a pseudo-terminal instead of a pipe
  int errColumns = 0;           // > 0: standard error a terminal this wide
  // > 0: the tool runs as an ordinary user (nobody, when started as root)
  // who may have at most this many processes and threads.
  int maxThreads = 0;
  bool ignoreInterrupts = false;  // started with SIGINT ignored, as a
                                  // script's background job is
};

class CliProcess {
 public:
  CliProcess(const std::vector<std::string>& args, const CliSetup& setup = {}) {
    int out[2], err[2], in[2] = {-1, -1};
    if (pipe(out) != 0 || pipe(err) != 0) std::abort();
    if (setup.stdinPipe && pipe(in) != 0) std::abort();
    int terminal = -1, outTerminal = -1;
    if (setup.errColumns > 0) {
      winsize size{};
      size.ws_col = static_cast<unsigned short>(setup.errColumns);
      size.ws_row = 24;
      if (openpty(&errMaster_, &terminal, nullptr, nullptr, &size) != 0)
        std::abort();
    }
    if (setup.stdoutTerminal &&
        openpty(&outMaster_, &outTerminal, nullptr, nullptr, nullptr) != 0)
      std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      if (!setup.workDir.empty() && chdir(setup.workDir.c_str()) != 0)
        _exit(126);
      if (!setup.stdinPath.empty()) {
        const int fd = open(setup.stdinPath.c_str(), O_RDONLY);
        dup2(fd, 0);
      }
      if (setup.stdinPipe) dup2(in[0], 0);
      if (setup.maxMemoryKb > 0) {
        const rlimit limit{static_cast<rlim_t>(setup.maxMemoryKb) * 1024,
                           static_cast<rlim_t>(setup.maxMemoryKb) * 1024};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      }
      if (!setup.stdoutPath.empty()) {
        const int fd = open(setup.stdoutPath.c_str(), O_WRONLY);
        dup2(fd, 1);
      } else {
        dup2(outTerminal >= 0 ? outTerminal : out[1], 1);
      }
      dup2(terminal >= 0 ? terminal : err[1], 2);
      std::vector<char*> argv{const_cast<char*>(VORLUNE_CLI)};
      for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      if (setup.ignoreInterrupts) signal(SIGINT, SIG_IGN);
      if (setup.maxThreads > 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 ||
                               setgid(65534) != 0 || setuid(65534) != 0))
          _exit(126);
        const rlimit limit{static_cast<rlim_t>(setup.maxThreads),
                           static_cast<rlim_t>(setup.maxThreads)};
        if (setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(126);
      }
      execv(VORLUNE_CLI, argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (setup.stdinPipe) {
      close(in[0]);
      in_ = in[1];
    }
    if (terminal >= 0) close(terminal);
    if (outTerminal >= 0) close(outTerminal);
    out_ = out[0];
    err_ = err[0];
  }
  ~CliProcess() {
    CloseIn();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  pid_t Pid() const { return pid_; }

  // Writes to its standard input (stdinPipe); false once it is closed at
  // the other end. SIGPIPE must be ignored.
  bool WriteIn(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(in_, bytes.data(), bytes.size());
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  void CloseIn() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // Reads standard output until it holds `lines` newlines or ends; false
  // when nothing came for a minute (as when output is held back).
  bool ReadLines(int lines) {
    auto count = [&] {
      int n = 0;
      for (char c : result_.out) n += c == '\n';
      return n;
    };
    while (count() < lines) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      result_.out.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }

  // Collects the rest of the output and waits for the end (standard input,
  // a pipe, stays open until CloseIn).
  CliRun Wait() {
    std::vector<pollfd> fds;
    for (int fd : {out_, err_, errMaster_, outMaster_})
      if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    while (!fds.empty()) {
      if (poll(fds.data(), fds.size(), -1) < 0) break;
      for (size_t i = 0; i < fds.size();) {
        char buffer[65536];
        ssize_t n = 0;
        if (fds[i].revents) n = read(fds[i].fd, buffer, sizeof buffer);
        if (fds[i].revents && n <= 0) {
          close(fds[i].fd);
          fds.erase(fds.begin() + static_cast<long>(i));
          continue;
        }
        if (n > 0) {
          const bool isOut = fds[i].fd == out_ || fds[i].fd == outMaster_;
          (isOut ? result_.out : result_.err)
              .append(buffer, static_cast<size_t>(n));
        }
        ++i;
      }
    }
    out_ = err_ = errMaster_ = outMaster_ = -1;
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    result_.maxRssKb = usage.ru_maxrss;
    result_.exitCode =
        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result_;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1, err_ = -1, errMaster_ = -1, outMaster_ = -1, in_ = -1;
  CliRun result_;
};

inline CliRun Cli(const std::vector<std::string>& args,
                  const CliSetup& setup = {}) {
  return CliProcess(args, setup).Wait();
}
