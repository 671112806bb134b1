#include <QCoreApplication>
#include <cstdio>

#include "CliCommon.h"

namespace {

const char kUsage[] =
    "Usage: vorlune-cli COMMAND [options] [SEED...]\n"
    "\n"
    "Vorlune makes a world map from every 32-bit seed. This tool works on\n"
    "those maps without the window.\n"
    "\n"
    "Commands:\n"
    "  render   write the map of each seed as a BMP file, exactly as the\n"
    "           window saves it\n"
    "  stats    print the terrain counts and checksum of each seed's map\n"
    "  find     search seeds (all 2^32 if need be) for maps that pass\n"
    "           filters on the terrain counts or likeness to a map\n"
    "\n"
    "A seed is written as in the window's page box: 12, +12, $1F, 0x1F, or\n"
    "a range A..B. Negative seeds go after '--' so that they are not taken\n"
    "for options: vorlune-cli stats -- -1 -10..-5\n"
    "\n"
    "Options:\n"
    "  -h, --help     this text; COMMAND --help tells more of a command\n"
    "  -v, --version  the version\n";

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("vorlune-cli");
  QCoreApplication::setApplicationVersion(VORLUNE_VERSION);

  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const QString command = args.value(0);
  if (command == "-h" || command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    return ExitOk;
  }
  if (command == "-v" || command == "--version") {
    std::printf("vorlune-cli %s\n", VORLUNE_VERSION);
    return ExitOk;
  }
  if (command == "render") return RunRender(args);
  if (command == "stats") return RunStats(args);
  if (command == "find") return RunFind(args);
  if (command.isEmpty())
    PrintError("no command given");
  else
    PrintError("unknown command '" + command + "'");
  std::fputs(kUsage, stderr);
  return ExitUsage;
}
