#pragma once

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <stdexcept>

#include "core/GenMap.h"

// Raised when the chosen file cannot be created, or written once created.
class EFCreateError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};
class EWriteError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The image control: shows its picture unscaled at its top-left corner;
// the rest of it shows the window's background.
class TImage : public QWidget {
 public:
  using QWidget::QWidget;
  QImage Picture;  // its own copy, on which all drawing happens

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The one window: the seed box, the commands, the generator and the map.
class TForm1 : public QWidget {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  QLabel* Label1;
  QLineEdit* EdtSeed;
  QPushButton* BtnGenerate;
  QPushButton* BtnRandomize;
  QPushButton* BtnUp;
  QPushButton* BtnDown;
  QPushButton* BtnSave;
  QLabel* Label2;
  TImage* ImgResult;
  QFileDialog* DlgSavePicture;

  TGenMap Map;
  QImage* Bitmap = nullptr;

  void FormCreate();
  void FormDestroy();
  void RandomizeSeed();
  void Regenerate();
  // Shows the world of a seed typed as in the page box (`vorlune SEED`);
  // a bad text throws EConvertError and leaves the page box and the map
  // as they were.
  void ShowSeedText(const QString& text);

  void BtnGenerateClick();
  void BtnRandomizeClick();
  void BtnUpClick();
  void BtnDownClick();
  void BtnSaveClick();

  // What the save command does with the chosen name: asks before it
  // replaces an existing file (false when the user declines), then saves.
  bool SaveTo(const QString& path);

  // Writes the picture shown now to `path` as a BMP file; throws
  // EFCreateError or EWriteError, leaving any old file as it was.
  void SavePicture(const QString& path) const;

 private:
  void StepSeed(uint32_t delta);
  bool ConfirmOverwrite();
};
