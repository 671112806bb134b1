/*
 * Holds the steps the commands share: parsing options, reading seeds and the format, and writing
 * to standard output. The helpers print their own message on failure and return an empty optional
 * or false, so the caller has only to stop. ParseCommand works the other way round: an empty
 * result means carry on, a value is the exit code to end with.
 */
#include "CliCommon.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "SeedText.h"

void PrintError(const QString& message) {
  std::fprintf(stderr, "vorlune-cli: %s\n", qUtf8Printable(message));
}

namespace {

// "-1" reads as an option to any parser; say how to pass it instead.
bool LooksLikeNegativeSeed(const QString& arg) {
  // Matches "-5", "-$1F" and "-x10" but not "-h" or a lone "-".
  return arg.size() > 1 && arg[0] == '-' &&
         (arg[1].isDigit() || arg[1] == '$' || arg[1] == 'x' || arg[1] == 'X');
}

}  // namespace

std::optional<int> ParseCommand(QCommandLineParser& parser,
                                const QStringList& args,
                                const QString& examples) {
  // Not addHelpOption(): its --help-all lists Qt's own options, which mean
  // nothing to this tool.
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  parser.addOption(help);
  // parse() rather than process(), which would print Qt's own error and exit the program. It skips
  // args[0], which must be there as the messages use it.
  if (!parser.parse(args)) {
    PrintError(parser.errorText());
    for (const QString& arg : args) {
      // Whatever follows "--" is positional, so it cannot have caused the error.
      if (arg == "--") break;
      if (LooksLikeNegativeSeed(arg)) {
        PrintError("negative seeds and ranges go after '--', as in: "
                   "vorlune-cli " + args[0] + " [options] -- " + arg);
        break;
      }
    }
    PrintError("see 'vorlune-cli " + args[0] + " --help'");
    return ExitUsage;
  }
  if (parser.isSet(help)) {
    QString text = parser.helpText();
    // Qt's usage line starts with the program name alone; the command's name is put in after it.
    text.replace(QRegularExpression("^Usage: \\S+"),
                 "Usage: vorlune-cli " + args[0]);
    std::fputs(qUtf8Printable(text), stdout);
    std::fputs(qUtf8Printable(examples), stdout);
    return ExitOk;
  }
  return std::nullopt;
}

std::optional<std::vector<TSeedRange>> SeedRangesOf(const QStringList& texts) {
  std::vector<std::string> utf8;
  for (const QString& text : texts) utf8.push_back(text.toStdString());
  try {
    // ParseSeedRanges reports bad text by throwing; the exception ends here as a printed message.
    return ParseSeedRanges(utf8);
  } catch (const std::exception& e) {
    PrintError(QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

std::optional<TSeedList> RequiredSeeds(const QCommandLineParser& parser,
                                       const QString& command) {
  if (parser.positionalArguments().isEmpty()) {
    PrintError(command + " needs at least one seed; see 'vorlune-cli " +
               command + " --help'");
    return std::nullopt;
  }
  const auto ranges = SeedRangesOf(parser.positionalArguments());
  if (!ranges) return std::nullopt;
  TSeedList seeds{*ranges, 0};
  for (const TSeedRange& range : seeds.Ranges) seeds.Total += range.Count();
  return seeds;
}

std::optional<TOutputFormat> FormatOf(const QCommandLineParser& parser) {
  // Without the option this is its default, "csv".
  const QString value = parser.value(FormatOption);
  if (value == "csv") return TOutputFormat::Csv;
  if (value == "json") return TOutputFormat::Json;
  PrintError("unknown format '" + value + "': use csv or json");
  return std::nullopt;
}

bool WriteStdout(const void* data, size_t size) {
  if (std::fwrite(data, 1, size, stdout) == size) return true;
  PrintError(QString("cannot write to standard output: ") +
             std::strerror(errno));
  return false;
}
