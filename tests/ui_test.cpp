/*
 * Drives the real main window through simulated clicks and keys on Qt's offscreen platform, and
 * checks the seed box, the picture, the map checksum and the saved files. Modal dialogs block the
 * click that opens them, so a timer-based answerer is armed before the click and acts from inside
 * the dialog's own event loop. Expected pictures and bitmaps are made independently from the seed
 * and compared in full. A fresh form is built for each test row, while one temporary folder is
 * shared and emptied after each. A few tests exercise helpers outside the form: the command line,
 * the error box, the job thread and the title.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/MapStats.h"
#include "core/SeedText.h"
#include "picture/Bmp.h"
#include "tests/QtTestFiles.h"
#include "ui/FrmMain.h"
#include "window/Application.h"
#include "window/ImageCanvas.h"

namespace {

// The picture a seed should show, drawn the way the window draws it.
QImage PictureOf(int32_t seed) {
  auto map = std::make_unique<TGenMap>();
  map->Generate(seed);
  // A new QImage has uninitialised pixels, so equality with the window's picture relies on DrawMap
  // painting all of it. QImage equality also compares the format, so this has to be the format the
  // window uses.
  QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
  TImageCanvas canvas(image);
  DrawMap(canvas, *map);
  return image;
}

// Answers the next modal dialog of type D: polls until one is shown, hands
// it to `answer`, and remembers that it did. A test checks Answered() so
// that a dialog that never came cannot pass unnoticed.
template <class D>
class TModalAnswer {
 public:
  // Create it before the action that opens the dialog: that action does not return until the
  // dialog closes, and the timer fires in the nested event loop meanwhile.
  explicit TModalAnswer(std::function<void(D*)> answer)
      : answer_(std::move(answer)) {
    timer_.setInterval(5);
    // The lambda captures this, so the object must stay where it was built; the helpers below
    // therefore return it in a unique_ptr. The connection ends with timer_, its sender.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The cast gives null for a dialog of another type, so answerers for a file dialog and a
      // message box can wait side by side, each for its own.
      if (auto* modal = qobject_cast<D*>(QApplication::activeModalWidget())) {
        // Stopped before the answer runs, as the answer may process events itself and would
        // otherwise be called a second time.
        timer_.stop();
        answered_ = true;
        answer_(modal);
      }
    });
    timer_.start();
  }
  bool Answered() const { return answered_; }

 private:
  std::function<void(D*)> answer_;
  QTimer timer_;
  bool answered_ = false;
};

// A copy of what the box showed, taken while it is open, so that a test can check it after the box
// has closed.
struct TShownBox {
  QString title, text, details;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Records a message box and presses `press` (or closes it like the
// window's close button when `press` is NoButton).
std::unique_ptr<TModalAnswer<QMessageBox>> AnswerBox(
    TShownBox& shown, QMessageBox::StandardButton press = QMessageBox::Ok) {
  // Holds shown by reference, so the caller's TShownBox must outlive the answerer.
  return std::make_unique<TModalAnswer<QMessageBox>>([&shown,
                                                      press](QMessageBox* box) {
    shown = {box->windowTitle(),
             box->text(),
             box->detailedText(),
             box->textFormat(),
             box->icon(),
             box->standardButtons(),
             box->defaultButton() ? box->standardButton(box->defaultButton())
                                  : QMessageBox::NoButton};
    // Any other value must be a button the box really has: button() returns null for an absent
    // one.
    if (press == QMessageBox::NoButton)
      box->reject();
    else
      box->button(press)->click();
  });
}

// Chooses `path` in the save dialog, or cancels it when `path` is empty.
std::unique_ptr<TModalAnswer<QFileDialog>> AnswerSaveDialog(
    const QString& path, QString* shownName = nullptr) {
  return std::make_unique<TModalAnswer<QFileDialog>>(
      [path, shownName](QFileDialog* dialog) {
        // This is the object name of the line edit inside Qt's own widget dialog; a native dialog
        // would have no such child.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // Read before anything is typed, so it is the name the dialog opened with.
        if (shownName) *shownName = name->text();
        if (path.isEmpty()) {
          dialog->reject();
          return;
        }
        // As a user does: go to the folder, type the name, press Save.
        dialog->setDirectory(QFileInfo(path).path());
        name->setText(QFileInfo(path).fileName());
        // Called by name because accept() is protected in QFileDialog.
        QMetaObject::invokeMethod(dialog, "accept");
      });
}

// Permission checks bind only an unprivileged user; as root, act as
// nobody for the lifetime of this object.
class TAsUnprivileged {
 public:
  TAsUnprivileged() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) {
      // The group goes first: once the user id has been dropped, the process may no longer change
      // its group. Only the effective ids change, so the destructor can take root back.
      QVERIFY(setegid(65534) == 0);
      QVERIFY(seteuid(65534) == 0);
    }
  }
  ~TAsUnprivileged() {
    // The reverse order: the user id comes back first, since it gives the right to restore the
    // group. Later tests must not run under the wrong ids, so a failure ends the process.
    if (wasRoot_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
  }

 private:
  bool wasRoot_;
};

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// _data, with init and cleanup around each row.
class TForm1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;
  QTemporaryDir dir;

  // Returns only after the button's handler is done, including any modal dialog it opened.
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  QPushButton* Button(const QString& name) {
    return form->findChild<QPushButton*>(name);
  }
  void ShowSeed(const QString& text) {
    form->EdtSeed->setText(text);
    Click(form->BtnGenerate);
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Hidden entries are listed too, so a temporary file left behind by a save would be noticed.
  QStringList Entries() const {
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }
  // Saves through the button, answering the dialog with `path`.
  void SaveThroughButton(const QString& path) {
    auto dialog = AnswerSaveDialog(path);
    Click(form->BtnSave);
    // A failing QVERIFY leaves this helper only; the calling test is marked as failed but runs on.
    QVERIFY(dialog->Answered());
  }

 private slots:
  // The command line: the help and the version end the program with 0, an
  // unknown option or a second operand with 2; "-12" is a seed, and so is
  // what follows "--".
  void commandLine() {
    // An exit of nullopt means that the program goes on to open its window.
    const struct {
      std::vector<std::string> args;
      std::optional<int> exit;
      std::vector<std::string> operands;
    } kCases[] = {
        {{"vorlune"}, std::nullopt, {}},
        {{"vorlune", "--help"}, 0, {}},
        {{"vorlune", "-h"}, 0, {}},
        {{"vorlune", "--version"}, 0, {}},
        {{"vorlune", "--bogus"}, 2, {}},
        {{"vorlune", "1", "2"}, 2, {"1", "2"}},
        {{"vorlune", "-12"}, std::nullopt, {"-12"}},
        {{"vorlune", "--", "--help"}, std::nullopt, {"--help"}},
        {{"vorlune", "--", "-$1F"}, std::nullopt, {"-$1F"}},
    };
    for (const auto& c : kCases) {
      const TCommandLine line = ReadCommandLine(c.args, "usage\n");
      QCOMPARE(line.Exit, c.exit);
      // Operands count when the program goes on or reports misuse; after the help or the version
      // they are left unchecked.
      if (!line.Exit || *line.Exit == 2) QCOMPARE(line.Operands, c.operands);
    }
  }

  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(dir.isValid());
  }
  void cleanup() {
    // The form goes first, so that it is no longer alive while its files are removed.
    form.reset();
    for (const QString& entry : Entries()) {
      // Tests lock files and folders; without these rights a locked folder could not be listed or
      // emptied.
      QFile::setPermissions(
          Path(entry), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QFileInfo(Path(entry)).isDir() ? QDir(Path(entry)).removeRecursively()
                                     : QFile::remove(Path(entry));
    }
  }

  void layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label1") << "Label1" << QRect(16, 8, 30, 13) << "ページ";
    QTest::newRow("EdtSeed") << "EdtSeed" << QRect(52, 8, 93, 21) << "";
    QTest::newRow("BtnGenerate")
        << "BtnGenerate" << QRect(151, 8, 46, 25) << "確定";
    QTest::newRow("BtnRandomize")
        << "BtnRandomize" << QRect(203, 8, 74, 25) << "ランダマイズ";
    QTest::newRow("BtnUp") << "BtnUp" << QRect(283, 8, 33, 25) << "↑";
    QTest::newRow("BtnDown") << "BtnDown" << QRect(322, 8, 33, 25) << "↓";
    QTest::newRow("BtnSave") << "BtnSave" << QRect(360, 8, 57, 25) << "保存...";
    QTest::newRow("Label2") << "Label2" << QRect(440, 16, 128, 13) << "";
    QTest::newRow("ImgResult") << "ImgResult" << QRect(8, 39, 585, 393) << "";
  }
  void layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    auto* widget = form->findChild<QWidget*>(name);
    QVERIFY(widget);
    if (qobject_cast<QLabel*>(widget)) {
      // Labels sit where designed and grow only to fit their text.
      QCOMPARE(widget->pos(), geometry.topLeft());
      QVERIFY(widget->width() >= geometry.width());
      QVERIFY(widget->width() <=
              qMax(geometry.width(), widget->sizeHint().width()));
    } else {
      QCOMPARE(widget->geometry(), geometry);
    }
    // An empty text means "not checked" here: EdtSeed, for one, starts with a clock seed that
    // differs between runs.
    if (!text.isEmpty()) QCOMPARE(widget->property("text").toString(), text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      QVERIFY(!button->isDefault());
      QVERIFY(button->autoDefault());  // Enter presses it when it has focus
    }
  }

  void window() {
    QCOMPARE(form->windowTitle(), QString("Vorlune v1.00"));
    QCOMPARE(form->size(), QSize(598, 444));
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(form->minimumSize(), QSize(598, 444));
    QCOMPARE(form->maximumSize(), QSize(598, 444));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->font().family(), QString("Tahoma"));
    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->palette().color(QPalette::Window),
             form->palette().color(QPalette::Button));
    QVERIFY(form->EdtSeed->alignment() & Qt::AlignRight);
    QCOMPARE(form->ImgResult->Picture.size(), QSize(576, 384));
    QVERIFY(form->Bitmap);
  }

  void tabOrder() {
    // Keyboard focus needs an active window, so activation is forced and awaited before a widget
    // is focused.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->EdtSeed->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->EdtSeed);
    // The walk starts and ends at EdtSeed, so six Tab presses prove that the ring is closed and
    // stops nowhere else.
    for (const char* name : {"BtnGenerate", "BtnRandomize", "BtnUp", "BtnDown",
                             "BtnSave", "EdtSeed"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
  }

  // The first map comes from the clock: the box never shows "0".
  void startsWithAClockSeed() {
    const QString text = form->EdtSeed->text();
    QVERIFY(text != "0");
    const int32_t seed = StrToSeed(text.toStdString());
    // The text has to be the plain decimal form, with no blank, plus sign or leading zero.
    QCOMPARE(QString::number(seed), text);
    QCOMPARE(form->ImgResult->Picture, PictureOf(seed));
  }

  void randomizeWritesATextThatConverts() {
    // An unreadable text proves that the button does not read the box first. No answerer is armed,
    // so an error box would leave the click waiting.
    form->EdtSeed->setText("not a seed");
    Click(form->BtnRandomize);
    const int32_t seed = StrToSeed(form->EdtSeed->text().toStdString());
    QCOMPARE(form->EdtSeed->text(), QString::number(seed));
    QCOMPARE(form->ImgResult->Picture, PictureOf(seed));
  }

  void stepping_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("after");
    QTest::newRow("up") << "12"
                        << "BtnUp" << 13;
    QTest::newRow("up from blank-led text") << " 12"
                                            << "BtnUp" << 13;
    QTest::newRow("down to minus one") << "0"
                                       << "BtnDown" << -1;
    QTest::newRow("down from hex") << "$10"
                                   << "BtnDown" << 15;
    // Stepping past either end wraps around the 32-bit range and shows no error box.
    QTest::newRow("up wraps") << "2147483647"
                              << "BtnUp" << INT32_MIN;
    QTest::newRow("down wraps back") << "-2147483648"
                                     << "BtnDown" << INT32_MAX;
  }
  void stepping() {
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(int, after);
    form->EdtSeed->setText(before);
    Click(Button(button));
    // The result is written in decimal whatever form stood there before: "$10" is 16, and one down
    // reads "15".
    QCOMPARE(form->EdtSeed->text(), QString::number(after));
    QCOMPARE(form->ImgResult->Picture, PictureOf(after));
  }

  void acceptedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seed");
    QTest::newRow("leading blank") << " 12" << 12;
    QTest::newRow("dollar hex") << "$10" << 16;
    QTest::newRow("0x hex") << "0x10" << 16;
    QTest::newRow("minus hex") << "-$1" << -1;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("lowest") << "-2147483648" << INT32_MIN;
  }
  void acceptedTexts() {
    QFETCH(QString, text);
    QFETCH(int, seed);
    ShowSeed(text);
    QCOMPARE(form->EdtSeed->text(), text);  // 確定 does not rewrite the box
    QCOMPARE(form->ImgResult->Picture, PictureOf(seed));
    // The second press reuses the same Map, so anything left over from the first generation would
    // change this checksum.
    const uint32_t checksum = TerrainChecksum(form->Map);
    Click(form->BtnGenerate);  // twice: the same map
    QCOMPARE(TerrainChecksum(form->Map), checksum);
  }

  // A bad text shows the error box; the box, the picture and the map stay.
  void rejectedTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::newRow("trailing blank") << "12 "
                                    << "BtnGenerate";
    QTest::newRow("tab") << "\t12"
                         << "BtnGenerate";
    QTest::newRow("empty") << ""
                           << "BtnGenerate";
    QTest::newRow("too large") << "2147483648"
                               << "BtnUp";
    QTest::newRow("prefix after zero") << "00x10"
                                       << "BtnDown";
    QTest::newRow("nine hex digits") << "$100000000"
                                     << "BtnUp";
    // Under automatic format detection these rows would be drawn as rich text and their tags would
    // vanish; the Qt::PlainText check below belongs to them.
    QTest::newRow("bold markup") << "<b>1</b>"
                                 << "BtnGenerate";
    QTest::newRow("line break markup") << "1<br>2"
                                       << "BtnGenerate";
    QTest::newRow("blanks before markup") << "  <i>7</i>"
                                          << "BtnGenerate";
  }
  void rejectedTexts() {
    QFETCH(QString, text);
    QFETCH(QString, button);
    // Puts a known map in place, so that an unwanted change after the bad text can be seen.
    ShowSeed("5");
    const QImage before = form->ImgResult->Picture;
    const uint32_t checksum = TerrainChecksum(form->Map);
    form->EdtSeed->setText(text);
    TShownBox shown;
    auto answer = AnswerBox(shown);
    Click(Button(button));
    QVERIFY(answer->Answered());
    QCOMPARE(shown.text, "''" + text + "'' は整数ではありません.");
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.title, ApplicationTitle());
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(form->EdtSeed->text(), text);
    QCOMPARE(form->ImgResult->Picture, before);
    QCOMPARE(TerrainChecksum(form->Map), checksum);
    // The program goes on.
    ShowSeed("6");
    QCOMPARE(form->ImgResult->Picture, PictureOf(6));
  }

  // A full stop is added when the last character sorts after '.' (0x2E). So ',' (0x2C) and '-'
  // (0x2D) get none, '/' (0x2F) does, and an existing stop is not doubled. An empty message stays
  // empty.
  void errorBoxFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "abc"
                            << "abc.";
    QTest::newRow("full stop") << "abc."
                               << "abc.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("hyphen, below") << "abc-"
                                   << "abc-";
    QTest::newRow("comma, below") << "abc,"
                                  << "abc,";
    QTest::newRow("slash, above") << "abc/"
                                  << "abc/.";
    QTest::newRow("Japanese") << "整数"
                              << "整数.";
  }
  // A handler's exception ends in the error box, never in Qt's event loop;
  // one that is no std::exception shows an empty box.
  void handlerErrorsAreShown() {
    TShownBox box;
    auto answer = AnswerBox(box);
    ShowingErrors([] { throw std::runtime_error("bad seed"); });
    QVERIFY(answer->Answered());
    QCOMPARE(box.text, QString("bad seed."));
    TShownBox other;
    auto again = AnswerBox(other);
    ShowingErrors([] { throw 42; });
    QVERIFY(again->Answered());
    QCOMPARE(other.text, QString());
  }

  // The thread for files runs its jobs in order and all of them before it
  // ends; a job posted after that runs at once.
  void jobThreadFinishesWhatWasPosted() {
    // Written by the jobs without a lock. Reading it here is sound only because Finish returns
    // after the last job has ended.
    std::vector<int> done;
    TJobThread thread;
    for (int i = 0; i < 100; ++i)
      thread.Post([&done, i] {
        // The first job is held up so that later ones are still queued when Finish is called; a
        // Finish that dropped waiting jobs would leave fewer than 100 entries.
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done.push_back(i);
      });
    thread.Finish();
    QCOMPARE(done.size(), size_t{100});
    QVERIFY(std::is_sorted(done.begin(), done.end()));
    // No wait is needed before the size check, because after Finish the job runs inside Post
    // itself.
    thread.Post([&done] { done.push_back(100); });
    QCOMPARE(done.size(), size_t{101});
  }

  void errorBoxFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    TShownBox box;
    auto answer = AnswerBox(box);
    ShowException(message);
    QVERIFY(answer->Answered());
    QCOMPARE(box.text, shown);
  }

  // The name is cut at the first dot, its first letter is kept as it is and the rest is lowered:
  // "my.map.exe" gives "my", "VORLUNE.EXE" gives "Vorlune" and "vORLUNE" gives "vorlune".
  void applicationTitle_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "vorlune"
                           << "vorlune";
    QTest::newRow("extension") << "Vorlune.exe"
                               << "Vorlune";
    QTest::newRow("upper case") << "VORLUNE.EXE"
                                << "Vorlune";
    QTest::newRow("two dots") << "my.map.exe"
                              << "my";
    QTest::newRow("lower first") << "vORLUNE"
                                 << "vorlune";
  }
  void applicationTitle() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(file), title);
  }

  void enterDoesNothing() {
    ShowSeed("3");
    form->EdtSeed->setText("4");
    QTest::keyClick(form->EdtSeed, Qt::Key_Return);
    QTest::keyClick(form->EdtSeed, Qt::Key_Enter);
    // The picture still belongs to seed 3 although the box says 4: typing and Enter alone generate
    // nothing.
    QCOMPARE(form->ImgResult->Picture, PictureOf(3));
    QCOMPARE(form->EdtSeed->text(), QString("4"));
  }

  // Qt has two codes: Key_Return for the main key and Key_Enter for the one on the keypad.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
  }
  void enterPressesTheFocusedButton() {
    QFETCH(int, key);
    ShowSeed("3");
    form->BtnUp->setFocus();
    QTest::keyClick(form->BtnUp, Qt::Key(key));
    QCOMPARE(form->EdtSeed->text(), QString("4"));
    QCOMPARE(form->ImgResult->Picture, PictureOf(4));
  }

  // A huge text is shown by its ends, and kept whole in the details.
  void hugeSeedTextKeepsTheWholeMessage() {
    // 1048576 nines and an 'x'. The last letter shows below that the shortened text really keeps
    // the end of the input.
    const QString text = QString(1 << 20, u'9') + u'x';
    form->EdtSeed->setText(text);
    TShownBox shown;
    auto answer = AnswerBox(shown);
    Click(form->BtnGenerate);
    QVERIFY(answer->Answered());
    QVERIFY(shown.text.size() < 1000);
    QVERIFY(shown.text.startsWith("''999"));
    QVERIFY(shown.text.endsWith("9x'' は整数ではありません."));
    QCOMPARE(shown.details, "''" + text + "'' は整数ではありません.");
  }

  // Qt's own texts around the window's Japanese are Japanese too.
  void qtDialogTextsAreJapanese() {
    InstallTranslations(QLocale(QLocale::Japanese));
    // Button labels and file dialog texts are looked up in different contexts, so one of each is
    // tried.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
             QString("キャンセル"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QString("ファイル名(&N):"));
  }

  void saveDialogSettings() {
    QCOMPARE(form->DlgSavePicture->objectName(), QString("DlgSavePicture"));
    QCOMPARE(form->DlgSavePicture->nameFilters(),
             QStringList{"ビットマップ (*.bmp)"});
    QCOMPARE(form->DlgSavePicture->defaultSuffix(), QString("bmp"));
    // Qt's own overwrite question is off because the window asks its own, checked in
    // saveOverExistingFile; with both on, the user would be asked twice.
    QVERIFY(
        form->DlgSavePicture->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(
        form->DlgSavePicture->testOption(QFileDialog::HideNameFilterDetails));
  }

  void saveNewFileAndDefaultSuffix() {
    ShowSeed("12");
    SaveThroughButton(Path("map.bmp"));
    QCOMPARE(ReadAll(Path("map.bmp")), QBytes(MapBmp(12)));
    // A name without an extension gets ".bmp"; the name field starts empty.
    QString shownName = "?";
    auto dialog = AnswerSaveDialog(Path("plain"), &shownName);
    Click(form->BtnSave);
    QVERIFY(dialog->Answered());
    // The variable began as "?", so an empty string proves that the field was read and found
    // empty.
    QCOMPARE(shownName, QString());
    QCOMPARE(ReadAll(Path("plain.bmp")), QBytes(MapBmp(12)));
    QCOMPARE(Entries(), (QStringList{"map.bmp", "plain.bmp"}));
  }

  void saveCancelledDialogWritesNothing() {
    // A null path makes the answerer cancel the dialog.
    SaveThroughButton(QString());
    QVERIFY(Entries().isEmpty());
  }

  void saveOverExistingFile_data() {
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("OK") << int(QMessageBox::Ok) << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    // Closing the question without a button must count as Cancel, so the old file stays.
    QTest::newRow("closed") << int(QMessageBox::NoButton) << false;
  }
  void saveOverExistingFile() {
    QFETCH(int, press);
    QFETCH(bool, overwritten);
    ShowSeed("-1");
    QVERIFY(WriteRaw(Path("old.bmp"), "old"));
    TShownBox question;
    // Both answerers are armed before the click, since the question appears while that one click
    // is still being handled. Each reacts to its own dialog type only.
    auto dialog = AnswerSaveDialog(Path("old.bmp"));
    auto answer = AnswerBox(question, QMessageBox::StandardButton(press));
    Click(form->BtnSave);
    QVERIFY(dialog->Answered());
    QVERIFY(answer->Answered());
    QCOMPARE(
        question.text,
        QString("同名のファイルが存在しますが、上書きしてよろしいですか？"));
    QCOMPARE(question.title, QString("上書き確認"));
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    QCOMPARE(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // Cancel is the default, so a hasty Enter does not overwrite the file.
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    QCOMPARE(ReadAll(Path("old.bmp")),
             overwritten ? QBytes(MapBmp(-1)) : QByteArray("old"));
  }

  // Paths that cannot be created: the exact error, and nothing written.
  void saveToAFolderName() {
    QVERIFY(QDir(dir.path()).mkdir("maps"));
    TShownBox shown;
    auto answer = AnswerBox(shown);  // the error box, not a question
    // SaveTo is called directly, so the exception reaches the test instead of ending in an error
    // box. The second call below looks at its message.
    QVERIFY_THROWS_EXCEPTION(EFCreateError, form->SaveTo(Path("maps")));
    try {
      form->SaveTo(Path("maps"));
    } catch (const std::exception& e) {
      // This is the raw message, without the full stop that the error box would add.
      QCOMPARE(
          QString::fromUtf8(e.what()),
          "ファイル \"" + Path("maps") + "\" を作成できません。Is a directory");
    }
    QVERIFY(!answer->Answered());
    QVERIFY(QFileInfo(Path("maps")).isDir());
  }

  void saveIntoAnUnwritableFolder() {
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    // A QTemporaryDir is open to its owner only. Others need the execute bit to pass through it to
    // the locked folder, otherwise the refusal would come from the wrong folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                          QFile::ExeOwner | QFile::ExeOther);
    // The folder can be read and entered but not written, by the owner either, so the test also
    // holds when it is not started as root.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner |
                                              QFile::ReadOther |
                                              QFile::ExeOther);
    const QString file = Path("locked/map.bmp");
    TShownBox shown;
    auto answer = AnswerBox(shown);
    {
      // The inner block ends the unprivileged phase before the permissions are put back, which
      // needs the original user again.
      TAsUnprivileged nobody;
      SaveThroughButton(file);
    }
    QFile::setPermissions(
        dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(answer->Answered());
    QCOMPARE(shown.text,
             "ファイル \"" + file + "\" を作成できません。Permission denied.");
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QVERIFY(QDir(Path("locked")).isEmpty());
  }

  // A write that fails half way (the file size limit stands in for a full
  // disk) shows the error and leaves the old file exactly as it was.
  void failedWriteKeepsTheOldFile() {
    QVERIFY(WriteRaw(Path("old.bmp"), "old contents"));
    QString error;
    try {
      // The bitmap must be larger than these 4096 bytes for the write to fail. The limit ends with
      // the try block, before the checks read any files.
      TFileSizeLimit limit(4096);
      form->SavePicture(Path("old.bmp"));
    } catch (const EWriteError& e) {
      error = QString::fromUtf8(e.what());
    }
    // If nothing was thrown, error is still empty and this comparison fails.
    QCOMPARE(error, "ファイル \"" + Path("old.bmp") +
                        "\" に書き込めません。File too large");
    QCOMPARE(ReadAll(Path("old.bmp")), QByteArray("old contents"));
    // No partial or temporary file may remain beside the old one.
    QCOMPARE(Entries(), QStringList{"old.bmp"});
  }

  // A file the user may not write, in a folder that would let a new file
  // replace it: refused with the system's reason. In a child process that
  // is an ordinary user through and through (real and effective ids).
  void saveOverAReadOnlyFile() {
    QVERIFY(WriteRaw(Path("ro.bmp"), "old"));
    // Read-only for everyone, while the folder is opened to all, so only the file's own mode can
    // be the reason for the refusal.
    QVERIFY(chmod(Std(Path("ro.bmp")).c_str(), 0444) == 0);
    QVERIFY(chmod(Std(dir.path()).c_str(), 0777) == 0);
    const QString expected = "ファイル \"" + Path("ro.bmp") +
                             "\" を作成できません。Permission denied";
    // The child reports by exit code: 0 for the expected error, 1 if the save went through, 2 for
    // another message. Giving up the real ids cannot be undone, so it must not happen in the test
    // process.
    const int code = InChild([&] {
      BecomeNobody();
      try {
        form->SavePicture(Path("ro.bmp"));
        return 1;
      } catch (const EFCreateError& e) {
        return QString::fromUtf8(e.what()) == expected ? 0 : 2;
      }
    });
    // The folder is closed again before the result is checked, because a failing QCOMPARE would
    // leave the function at once.
    QVERIFY(chmod(Std(dir.path()).c_str(), 0700) == 0);
    QCOMPARE(code, 0);
    QCOMPARE(ReadAll(Path("ro.bmp")), QByteArray("old"));
  }

  // `vorlune SEED` shows that world; a bad seed text changes nothing.
  void showSeedText() {
    // Hex 2A is 42. The box keeps the text as given, with its leading blank.
    form->ShowSeedText(" $2A");
    QCOMPARE(form->EdtSeed->text(), QString(" $2A"));
    QCOMPARE(TerrainChecksum(form->Map), 0x4745ec88u);  // seed 42
    QVERIFY_THROWS_EXCEPTION(EConvertError, form->ShowSeedText("12x"));
    QCOMPARE(form->EdtSeed->text(), QString(" $2A"));
    QCOMPARE(TerrainChecksum(form->Map), 0x4745ec88u);
  }

  void saveTwiceGivesIdenticalFiles() {
    // $7FFFFFFF is INT32_MAX, the highest seed.
    ShowSeed("$7FFFFFFF");
    form->SavePicture(Path("a.bmp"));
    form->SavePicture(Path("b.bmp"));
    QCOMPARE(ReadAll(Path("a.bmp")), QBytes(MapBmp(INT32_MAX)));
    // Saving must not alter the picture it saves, or the second file would differ.
    QCOMPARE(ReadAll(Path("b.bmp")), ReadAll(Path("a.bmp")));
  }
};

int main(int argc, char** argv) {
  // Has to be set before the application object exists, because Qt picks its platform plugin
  // during construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  TForm1Test test;
  // The result is the number of failed tests, so the process exits with 0 only when all of them
  // pass.
  return QTest::qExec(&test, argc, argv);
}

#include "ui_test.moc"
