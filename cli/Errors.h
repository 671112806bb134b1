#pragma once

#include <stdexcept>
#include <string>

#include "io/Quoted.h"

// Exit codes of vorlune-cli.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;  // the work failed: a file could not be written
constexpr int ExitUsage = 2;  // bad arguments or a refused resume: nothing done

// The one way a command fails: thrown anywhere, printed once by main as
// "vorlune-cli: <message>", and the process ends with Exit.
class TCliError : public std::runtime_error {
 public:
  TCliError(int exit, const std::string& message)
      : std::runtime_error(message), Exit(exit) {}
  int Exit;
};

// "<what>: <the system's reason for errno>" as an ExitFailure.
[[noreturn]] void ThrowSystemError(const std::string& what, int error);

// A file that could not be written, described: ExitUsage when a running
// search holds it (nothing was done), else ExitFailure.
struct TWriteResult;
[[noreturn]] void ThrowWriteError(const TWriteResult& result,
                                  const std::string& path);
