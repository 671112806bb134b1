#include "ui/FrmMain.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QTime>
#include <limits>

#include "core/ClockSeed.h"
#include "core/SeedText.h"
#include "io/SaveFile.h"
#include "picture/Bmp.h"
#include "vorlune/Version.h"
#include "window/Application.h"
#include "window/Files.h"
#include "window/ImageCanvas.h"
#include "window/MapIcon.h"

namespace {

template <class W>
W* Place(QWidget* parent, const char* name, int left, int top, int width,
         int height, const QString& text = {}) {
  auto* widget = new W(parent);
  widget->setObjectName(name);
  widget->setGeometry(left, top, width, height);
  if constexpr (requires { widget->setText(text); }) widget->setText(text);
  return widget;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, int left, int width,
                         const QString& text) {
  auto* button = Place<QPushButton>(parent, name, left, 8, width, 25, text);
  // Enter presses the focused button; in a window that is no dialog this
  // makes no button the default, so Enter in the seed box does nothing.
  button->setAutoDefault(true);
  return button;
}

int32_t SeedOf(const QLineEdit* edit) {
  return StrToSeed(edit->text().toStdString());
}

QFileDialog* NewSaveDialog(QWidget* parent) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName("DlgSavePicture");
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilter("ビットマップ (*.bmp)");
  // The entry reads "ビットマップ", without the pattern.
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setDefaultSuffix("bmp");
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

}  // namespace

void TImage::paintEvent(QPaintEvent*) {
  QPainter(this).drawImage(0, 0, Picture);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setWindowTitle("Vorlune v" VORLUNE_VERSION);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(598, 444);
  setWindowIcon(QIcon(QPixmap::fromImage(MapIcon(64))));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  QFont font("Tahoma");
  font.setPixelSize(11);
  setFont(font);

  Label1 = Place<QLabel>(this, "Label1", 16, 8, 30, 13, "ページ");
  EdtSeed = Place<QLineEdit>(this, "EdtSeed", 52, 8, 93, 21, "0");
  EdtSeed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EdtSeed->setMaxLength(std::numeric_limits<int>::max());
  BtnGenerate = PlaceButton(this, "BtnGenerate", 151, 46, "確定");
  BtnRandomize = PlaceButton(this, "BtnRandomize", 203, 74, "ランダマイズ");
  BtnUp = PlaceButton(this, "BtnUp", 283, 33, "↑");
  BtnDown = PlaceButton(this, "BtnDown", 322, 33, "↓");
  BtnSave = PlaceButton(this, "BtnSave", 360, 57, "保存...");
  Label2 = Place<QLabel>(this, "Label2", 440, 16, 128, 13, "© 2026 Vorlune");
  // Labels grow to fit their text, as auto-sized labels do: the fallback
  // font for the Japanese glyphs is wider than the designed 30 pixels.
  for (QLabel* label : {Label1, Label2})
    label->resize(label->size().expandedTo(label->sizeHint()));
  ImgResult = Place<TImage>(this, "ImgResult", 8, 39, 585, 393);

  setTabOrder(EdtSeed, BtnGenerate);
  setTabOrder(BtnGenerate, BtnRandomize);
  setTabOrder(BtnRandomize, BtnUp);
  setTabOrder(BtnUp, BtnDown);
  setTabOrder(BtnDown, BtnSave);

  DlgSavePicture = NewSaveDialog(this);

  // A handler's error (a bad seed text, a file that cannot be written) is
  // shown in the error box.
  const auto on = [this](QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { ShowingErrors([&] { (this->*handler)(); }); });
  };
  on(BtnGenerate, &TForm1::BtnGenerateClick);
  on(BtnRandomize, &TForm1::BtnRandomizeClick);
  on(BtnUp, &TForm1::BtnUpClick);
  on(BtnDown, &TForm1::BtnDownClick);
  on(BtnSave, &TForm1::BtnSaveClick);

  FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate() {
  Bitmap = new QImage(PictureWidth, PictureHeight, QImage::Format_RGB32);
  Bitmap->fill(Qt::black);
  ImgResult->Picture = *Bitmap;
  RandomizeSeed();
}

void TForm1::FormDestroy() {
  ImgResult->Picture = QImage();
  delete Bitmap;
  Bitmap = nullptr;
}

void TForm1::RandomizeSeed() {
  const int ms = QTime::currentTime().msecsSinceStartOfDay();
  EdtSeed->setText(QString::number(ClockSeed(static_cast<uint32_t>(ms))));
  Regenerate();
}

void TForm1::Regenerate() {
  Map.Clear();
  // A bad text throws here: the picture and Map.Terrain keep the old map.
  Map.Generate(SeedOf(EdtSeed));
  TImageCanvas canvas(ImgResult->Picture);
  DrawMap(canvas, Map);
  ImgResult->update();
}

void TForm1::ShowSeedText(const QString& text) {
  const QString shown = EdtSeed->text();
  EdtSeed->setText(text);
  try {
    Regenerate();
  } catch (...) {
    EdtSeed->setText(shown);
    throw;
  }
}

void TForm1::BtnGenerateClick() { Regenerate(); }

void TForm1::BtnRandomizeClick() { RandomizeSeed(); }

void TForm1::BtnUpClick() { StepSeed(1u); }

void TForm1::BtnDownClick() { StepSeed(~0u); }

// Seed + delta in 32-bit two's complement: 2147483647 + 1 is -2147483648.
void TForm1::StepSeed(uint32_t delta) {
  const uint32_t seed = static_cast<uint32_t>(SeedOf(EdtSeed));
  EdtSeed->setText(QString::number(static_cast<int32_t>(seed + delta)));
  Regenerate();
}

void TForm1::BtnSaveClick() {
  // The name must be empty at every showing. A dialog keeps the last name
  // (a native one in its own state, out of reach, and selectFile() ignores
  // an empty name), so every showing gets a fresh dialog in the folder the
  // last one ended in.
  const QUrl folder = DlgSavePicture->directoryUrl();
  delete DlgSavePicture;
  DlgSavePicture = NewSaveDialog(this);
  DlgSavePicture->setDirectoryUrl(folder);
  if (DlgSavePicture->exec() == QDialog::Accepted &&
      !SaveTo(DlgSavePicture->selectedFiles().value(0)))
    return;
  activateWindow();
  raise();
}

bool TForm1::SaveTo(const QString& path) {
  const QFileInfo existing(path);  // a link counts by its target
  if (existing.exists() && !existing.isDir() && !ConfirmOverwrite())
    return false;
  SavePicture(path);
  return true;
}

bool TForm1::ConfirmOverwrite() {
  QMessageBox box(QMessageBox::NoIcon, "上書き確認",
                  "同名のファイルが存在しますが、上書きしてよろしいですか？",
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void TForm1::SavePicture(const QString& path) const {
  const std::vector<uint8_t> bmp = EncodeBmp(RasterOf(ImgResult->Picture));
  const TWriteResult result =
      WriteFileAtomically(QFile::encodeName(path).toStdString(), bmp);
  if (result.ok()) return;
  const std::string message = FileErrorMessage(path, result).toStdString();
  if (result.Status == TWriteResult::WriteFailed) throw EWriteError(message);
  throw EFCreateError(message);
}
