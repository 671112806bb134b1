#include <exception>

#include "ui/FrmMain.h"
#include "window/Application.h"

// vorlune [SEED]: the window, showing the world of SEED (as the page box
// reads it) instead of the clock's.
int main(int argCount, char** argv) {
  const TCommandLine line = ReadCommandLine(
      {argv, argv + argCount},
      "usage: vorlune [SEED]\n"
      "The window of Vorlune, showing the world of SEED (decimal, or hex\n"
      "after $ or 0x; a negative hex seed after --) or the clock's.\n"
      "  -h, --help  show this help\n  --version   show the version\n");
  if (line.Exit) return *line.Exit;
  // No argument goes to Qt, whose own options (-reverse, -style ...) would
  // change the window.
  int argc = 1;
  try {
    TApplication application(argc, argv);
    // The window speaks Japanese; so do the dialogs Qt makes for it.
    InstallTranslations(QLocale(QLocale::Japanese));
    try {
      TForm1 form;
      form.show();
      if (!line.Operands.empty())
        ShowingErrors([&] {
          form.ShowSeedText(QString::fromLocal8Bit(line.Operands.front()));
        });
      TApplication::exec();
    } catch (const std::exception& e) {
      ShowException(MessageOf(e));
    } catch (...) {
      ShowException(QString());
    }
  } catch (...) {
    // Without an application object there is no box to show it in.
  }
  return 0;
}
