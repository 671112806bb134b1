/*
 * Builds the controls around the drawing pad and wires them to it, so that inks, tools and history
 * act on the pad directly. The pad's Changed comes back to enable or disable the undo and redo
 * buttons. Finding worlds and taking the shown map go out as signals, as do failures of loading
 * and saving. Save and Restore carry the sketch through the settings as raw cell bytes, which
 * Restore checks before the pad gets them.
 */
#include "atlas/SketchPanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>

#include "atlas/DetailView.h"
#include "atlas/ViewPalette.h"
#include "picture/Formats.h"
#include "picture/SketchFile.h"
#include "picture/SketchPixels.h"
#include "search/SearchRequest.h"
#include "window/Application.h"
#include "window/Files.h"

TSketchPanel::TSketchPanel(QWidget* parent) : QWidget(parent) {
  pad_ = new TSketchPad;
  auto* inks = new QButtonGroup(this);
  auto* palette = new QGridLayout;
  // The classes have no colour here because ShowSwatches takes theirs from the view's palette; the
  // last two have fixed ones.
  const struct {
    uint8_t ink;
    QColor color;
    QString name;
  } kInks[] = {
      {tcSea, {}, MeasureTitle(tcSea)},
      {tcPlain, {}, MeasureTitle(tcPlain)},
      {tcForest, {}, MeasureTitle(tcForest)},
      {tcMountain, {}, MeasureTitle(tcMountain)},
      {tcIce, {}, MeasureTitle(tcIce)},
      {tcDesert, {}, MeasureTitle(tcDesert)},
      {TSketch::AnyLand, QColor(kAnyLandGrey, kAnyLandGrey, kAnyLandGrey),
       tr("陸地")},
      {TSketch::DontCare, QColor(30, 30, 30), tr("問わない")},
  };
  int i = 0;
  for (const auto& k : kInks) {
    auto* button = new QToolButton;
    // ShowSwatches uses every entry of classInks_ without a null check, so each class needs its
    // row in kInks.
    if (k.ink < TerrainClassCount)
      classInks_[k.ink] = button;
    else
      button->setIcon(Swatch(k.color));
    button->setText(k.name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setChecked(k.ink == tcPlain);
    // The ink is the button's id, so idClicked hands it straight to the pad.
    inks->addButton(button, k.ink);
    // Four buttons to a row: the sixth, with i = 5, goes to row 1, column 1.
    palette->addWidget(button, i / 4, i % 4);
    ++i;
  }
  ShowSwatches();
  // Set by hand to match the button checked above, since idClicked comes from clicks and not from
  // setChecked.
  pad_->SetInk(tcPlain);
  connect(inks, &QButtonGroup::idClicked, this,
          [this](int ink) { pad_->SetInk(static_cast<uint8_t>(ink)); });
  // The pen or the fill, one chosen at a time; the pen's size beside them
  // (choosing a size takes the pen up again).
  auto* tool = new QButtonGroup(this);
  auto* pen = new QToolButton;
  pen->setText(tr("ペン"));
  pen->setToolTip(tr("ドラッグした所を塗ります"));
  auto* fill = new QToolButton;
  fill->setText(tr("塗りつぶし"));
  fill->setToolTip(tr("押した所と同じ色のつながった部分を塗ります"));
  for (QToolButton* b : {pen, fill}) {
    b->setCheckable(true);
    b->setObjectName(b == pen ? "pen" : "fill");
    tool->addButton(b);
  }
  pen->setChecked(true);
  // Listening to the fill button is enough: the group is exclusive, so checking the pen unchecks
  // the fill and passes false to SetFill.
  connect(fill, &QToolButton::toggled, pad_, &TSketchPad::SetFill);
  auto* size = new QComboBox;
  size->setObjectName("penSize");
  size->setToolTip(tr("ペンの太さ (セル)"));
  for (const int cells : {1, 3, 5, 9, 15})
    size->addItem(tr("太さ %1").arg(cells), cells);
  // Index 2 is the size 5. It is chosen before the connection below exists, so the pad has to be
  // told separately.
  size->setCurrentIndex(2);
  pad_->SetPenSize(5);
  connect(size, &QComboBox::currentIndexChanged, this, [this, size, pen] {
    pad_->SetPenSize(size->currentData().toInt());
    pen->setChecked(true);
  });
  auto* fromMap = new QPushButton(tr("表示中の地図から"));
  fromMap->setObjectName("fromMap");
  fromMap->setToolTip(
      tr("詳細に表示中の世界の地図をスケッチにします (元に戻せます)"));
  connect(fromMap, &QPushButton::clicked, this, &TSketchPanel::FromMapAsked);
  auto* clear = new QPushButton(tr("消去"));
  clear->setToolTip(
      tr("スケッチをすべて「問わない」に戻します (元に戻せます)"));
  connect(clear, &QPushButton::clicked, pad_, &TSketchPad::Clear);
  // Undo and redo of strokes, fills, clearing and loading, by button and
  // by the usual keys (a text box being edited keeps its own).
  auto* undo = new QToolButton;
  undo->setText(tr("元に戻す"));
  undo->setToolTip(tr("元に戻す (Ctrl+Z)"));
  auto* redo = new QToolButton;
  redo->setText(tr("やり直す"));
  redo->setToolTip(tr("やり直す (Ctrl+Shift+Z)"));
  // An action's shortcut works only once a widget holds the action; these are handed out through
  // Shortcuts() for that.
  auto* undoAction = new QAction(this);
  undoAction->setShortcut(QKeySequence::Undo);
  auto* redoAction = new QAction(this);
  redoAction->setShortcut(QKeySequence::Redo);
  shortcuts_ = {undoAction, redoAction};
  connect(undo, &QToolButton::clicked, pad_, &TSketchPad::Undo);
  connect(redo, &QToolButton::clicked, pad_, &TSketchPad::Redo);
  connect(undoAction, &QAction::triggered, pad_, &TSketchPad::Undo);
  connect(redoAction, &QAction::triggered, pad_, &TSketchPad::Redo);
  const auto enable = [this, undo, redo] {
    undo->setEnabled(pad_->CanUndo());
    redo->setEnabled(pad_->CanRedo());
  };
  // Any edit can change both stacks, so both buttons are set again on each Changed; the call after
  // this sets them for the history at the start.
  connect(pad_, &TSketchPad::Changed, this, enable);
  enable();
  auto* load = new QPushButton(tr("読み込む..."));
  load->setToolTip(tr("PNG・BMP・PPM の画像からスケッチを読み込みます"));
  connect(load, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getOpenFileName(
        this, tr("スケッチを読み込む"), {},
        tr("画像 (*.png *.bmp *.ppm);;すべてのファイル (*)"));
    if (path.isEmpty()) return;
    try {
      // The file is read in full before SetSketch is called, so a failed read leaves the sketch
      // and its history as they were. A sketch that loads can be undone like any edit.
      pad_->SetSketch(ReadSketch(QFile::encodeName(path).toStdString()));
    } catch (const std::exception& e) {
      emit Failed(MessageOf(e));
    }
  });
  auto* save = new QPushButton(tr("保存..."));
  save->setToolTip(tr("スケッチを PNG で保存します"));
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(
        this, tr("スケッチを保存"), "sketch.png", tr("PNG 画像 (*.png)"));
    if (path.isEmpty()) return;
    // The job holds its own copy of the sketch, so drawing on while the file is being written does
    // not alter what is saved.
    const auto saved = SaveInBackground(path, [sketch = pad_->Sketch()] {
      return EncodePng(SketchPicture(sketch));
    });
    WhenDone(this, saved, [this](const QString& message) {
      // An empty message means that the file was saved.
      if (!message.isEmpty()) emit Failed(message);
    });
  });
  nearest_ = new QSpinBox;
  nearest_->setToolTip(tr("見つける世界の数"));
  // The range also bounds what Restore sets, since a spin box clamps values given to it.
  nearest_->setRange(1, static_cast<int>(kMaxNearest));
  nearest_->setValue(24);
  auto* find = new QPushButton(tr("最も近い世界を探す"));
  find->setToolTip(tr("範囲の中でスケッチに最も近い世界を探します"));
  connect(find, &QPushButton::clicked, this, &TSketchPanel::FindAsked);

  auto* tools = new QGridLayout;  // three rows: the dock stays narrow
  auto* drawing = new QHBoxLayout;
  drawing->setSpacing(0);
  drawing->addWidget(pen);
  drawing->addWidget(fill);
  tools->addLayout(drawing, 0, 0);
  tools->addWidget(size, 0, 1);
  tools->addWidget(clear, 0, 2);
  auto* history = new QHBoxLayout;
  history->addWidget(undo);
  history->addWidget(redo);
  tools->addLayout(history, 1, 0);
  tools->addWidget(load, 1, 1);
  tools->addWidget(save, 1, 2);
  tools->addWidget(fromMap, 2, 0, 1, 3);
  auto* finding = new QHBoxLayout;
  finding->addWidget(new QLabel(tr("件数")));
  finding->addWidget(nearest_);
  finding->addWidget(find, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(palette);
  layout->addLayout(tools);
  // The pad was made without a parent; the layout gives it to this panel, which then owns it.
  layout->addWidget(pad_);
  layout->addLayout(finding);
  layout->addStretch();
}

int TSketchPanel::Nearest() const { return nearest_->value(); }

void TSketchPanel::Save(QSettings& settings) const {
  settings.setValue("search/nearest", nearest_->value());
  const TSketch& sketch = pad_->Sketch();
  // One byte a cell, 96 x 64 = 6144 in all, in the memory order of Cell. Restore copies them back
  // the same way, so changing the map's size or the ink values affects sketches already stored.
  settings.setValue("sketch/cells",
                    QByteArray(reinterpret_cast<const char*>(sketch.Cell),
                               sizeof sketch.Cell));
}

void TSketchPanel::Restore(QSettings& settings) {
  // Without the check, a missing value would read as 0 and be clamped to 1, losing the default of
  // 24.
  if (settings.contains("search/nearest"))
    nearest_->setValue(settings.value("search/nearest").toInt());
  const QByteArray cells = settings.value("sketch/cells").toByteArray();
  // A missing entry gives an empty array, so it ends here too and the pad keeps its sketch. The
  // size must match exactly before the memcpy below.
  if (cells.size() != static_cast<qsizetype>(sizeof(TSketch::Cell))) return;
  TSketch sketch;
  std::memcpy(sketch.Cell, cells.constData(), sizeof sketch.Cell);
  bool valid = true;  // a damaged file gives no strange inks
  for (const auto& column : sketch.Cell)
    for (const uint8_t cell : column)
      valid &= cell < TerrainClassCount || cell == TSketch::AnyLand ||
               cell == TSketch::DontCare;
  // One unknown value rejects the whole sketch. A valid one goes through SetSketch, so it adds an
  // undo step and emits Changed.
  if (valid) pad_->SetSketch(sketch);
}

void TSketchPanel::ShowSwatches() {
  // Needs the buttons the constructor puts in classInks_, so it can run only after they are made.
  for (int c = 0; c < TerrainClassCount; ++c)
    classInks_[c]->setIcon(Swatch(ViewColor(c)));
}

void TSketchPanel::PaletteChanged() {
  ShowSwatches();
  // A repaint is enough: the cells hold classes, not colours, so the sketch itself is unchanged
  // and Changed is not emitted.
  pad_->update();
}
