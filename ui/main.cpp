#include <exception>

#include "ui/FrmMain.h"
#include "window/Application.h"

// vorlune [SEED]: the window, showing the world of SEED (as the page box
// reads it) instead of the clock's.
int main(int argCount, char** argv) {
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
      if (argCount > 1)
        ShowingErrors(
            [&] { form.ShowSeedText(QString::fromLocal8Bit(argv[1])); });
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
