#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <vector>

#include "SeedRange.h"
#include "StatsFormat.h"

// Exit codes of vorlune-cli.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;  // the work failed (a file could not be written)
constexpr int ExitUsage = 2;    // bad arguments: nothing was done

// Prints "vorlune-cli: <message>" on standard error.
void PrintError(const QString& message);

// Parses the arguments of one command (args[0] is the command's name).
// Prints help or the parse error itself; returns the exit code to end with
// when there is nothing more to do.
std::optional<int> ParseCommand(QCommandLineParser& parser,
                                const QStringList& args,
                                const QString& examples);

// The positional seed texts as ranges; prints the reason when one is bad.
std::optional<std::vector<TSeedRange>> SeedRangesOf(const QStringList& texts);

// The seeds a command was given, at least one, and how many in all; prints
// the reason when there are none or one is bad.
struct TSeedList {
  std::vector<TSeedRange> Ranges;
  int64_t Total = 0;
};
std::optional<TSeedList> RequiredSeeds(const QCommandLineParser& parser,
                                       const QString& command);

inline const QCommandLineOption FormatOption{
    "format", "Output as csv (the default) or json (one object per line).",
    "csv|json", "csv"};
std::optional<TOutputFormat> FormatOf(const QCommandLineParser& parser);

// Writes everything to standard output; false (with a message) on error.
bool WriteStdout(const void* data, size_t size);

int RunRender(const QStringList& args);
int RunStats(const QStringList& args);
int RunFind(const QStringList& args);
