#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class TSearchRunner;

// The status bar's own part: the progress of a search or of a list being
// read, the line that says how it goes (or how it ended), and 停止.
class TSearchStatus : public QObject {
  Q_OBJECT
 public:
  // Adds its widgets to `bar`.
  TSearchStatus(QStatusBar* bar, const TSearchRunner* runner,
                QObject* parent = nullptr);

  QString Text() const;
  void SetText(const QString& text);
  void SetStoppable(bool stoppable);
  void ShowProgress(qint64 searched, qint64 total, double perSecond);
  void ShowReading(qint64 bytes, qint64 size);
  // The search has ended: how, and what it found.
  void ShowEnd(bool stopped);

 signals:
  void StopAsked();

 private:
  // A search for the top: what the K-th kept has, the bar a world must
  // beat.
  QString KthText() const;

  const TSearchRunner* runner_;
  QProgressBar* progress_;
  QLabel* status_;
  QPushButton* stop_;
};
