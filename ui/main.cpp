#include <exception>

#include "ui/Application.h"
#include "ui/FrmMain.h"

int main(int argc, char** argv) {
  try {
    TApplication application(argc, argv);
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
