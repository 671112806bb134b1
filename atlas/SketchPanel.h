#pragma once

#include <QList>
#include <QWidget>

#include "atlas/SketchPad.h"

class QAction;
class QSettings;
class QSpinBox;
class QToolButton;

// The sketch tab of the Atlas: the inks, the pen and its sizes, fill,
// clear, undo and redo, loading and saving a sketch, and how many of the
// nearest worlds to find. The window runs the search it asks for, and
// gives the map shown when the sketch is to be made from it.
class TSketchPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSketchPanel(QWidget* parent = nullptr);

  TSketchPad* Pad() const { return pad_; }
  int Nearest() const;
  // Undo and redo by their usual keys, for the window to hold wherever the
  // focus is.
  QList<QAction*> Shortcuts() const { return shortcuts_; }
  void Save(QSettings& settings) const;
  void Restore(QSettings& settings);
  // Draws the inks and the pad again in the view's palette.
  void PaletteChanged();

 signals:
  void FindAsked();
  void FromMapAsked();
  void Failed(const QString& message);

 private:
  TSketchPad* pad_;
  void ShowSwatches();

  QSpinBox* nearest_;
  QToolButton* classInks_[TerrainClassCount] = {};
  QList<QAction*> shortcuts_;
};
