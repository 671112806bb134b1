#include <exception>

#include "ui/FrmMain.h"
#include "window/Application.h"

int main(int, char** argv) {
  // The program reads no arguments, and hands none to Qt either, whose own
  // options (-reverse, -style ...) would change the window.
  int argc = 1;
  try {
    TApplication application(argc, argv);
    // The window speaks Japanese; so do the dialogs Qt makes for it.
    InstallTranslations(QLocale(QLocale::Japanese));
    try {
      TForm1 form;
      form.show();
      TApplication::exec();
    } catch (const std::exception& e) {
      ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
      ShowException(QString());
    }
  } catch (...) {
    // Without an application object there is no box to show it in.
  }
  return 0;
}
