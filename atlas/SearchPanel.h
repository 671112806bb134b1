#pragma once

#include <QWidget>
#include <cstdint>

#include "core/Shape.h"
#include "search/SearchRequest.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSettings;
class QSpinBox;
class QTableWidget;

// The search tab of the Atlas: conditions on measures (each within a
// region), a world to be like with the distance allowed, the worlds with
// the most (or least) of a measure, and the threads.
// It fills in a request; the window runs it.
class TSearchPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSearchPanel(QWidget* parent = nullptr);

  // The panel's conditions, likeness and threads put into `request` (throws
  // with a message in the user's language when a condition is no search).
  void FillIn(TSearchRequest& request) const;
  // The texts of a search (a link's or a file's, checked) in the panel in
  // place of what it held: the condition in the condition's box, no rows.
  void Take(const TSearchTexts& texts);
  // A likeness search from a world's menu: the seed to be like, and no
  // other condition.
  void LikeOnly(int32_t seed);
  // Sets the region of the chosen condition (or the last one, or a new
  // one); its number (from 1) and the region's text.
  std::pair<int, QString> UseRegion(const TRegion& region);

  void AddBoundRow();
  int Threads() const;
  void Save(QSettings& settings) const;
  // What the settings hold, each value bounded before it is used: a count of
  // conditions beyond kMaxConditions keeps the panel as it is. Says what it
  // could not take, or nothing.
  QString Restore(QSettings& settings);

  // The most conditions the panel holds.
  static constexpr int kMaxConditions = 100;
  // The groups of the conditions' rows: all of them hold, any of them, none
  // of them.
  enum TGroup { kAllOf, kAnyOf, kNoneOf };

  // Shows the one text of the search the panel makes (or why it makes
  // none).
  void ShowSearchText(const QString& text);

 signals:
  void SearchAsked();
  // A condition, the likeness or the ranking was edited.
  void Changed();

 private:
  QTableWidget* bounds_;
  QLineEdit* where_;  // a condition of and, or and not (find --where)
  QLineEdit* like_;
  QSpinBox* within_;
  QComboBox* rank_;   // data: "" (seed order), "NAME", "-NAME", "rarity" or
                      // "score" (score_'s)
  QLineEdit* score_;  // a score (find --by 'desert + 2 * ice')
  QSpinBox* top_;
  QSpinBox* threads_;
  QLabel* searchText_;  // the one text of the search, as a link carries it
};
