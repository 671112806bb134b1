#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "search/SeedList.h"

// The starred worlds, kept in a plain seed-list file (one seed a line, as
// `vorlune-cli --seeds-from` reads it, each with its note after a '#') in
// the user's data folder, written anew, atomically and in the background,
// after every change.
class TFavourites : public QObject {
  Q_OBJECT
 public:
  // The file in the user's data folder.
  static QString DefaultPath();

  explicit TFavourites(QString path = DefaultPath(), QObject* parent = nullptr);

  // Reads the file (none yet: no favourites); the message of what is wrong
  // with it, or nothing. A bad file is left as it is and not overwritten.
  QString Load();
  const std::vector<int32_t>& Seeds() const { return seeds_; }
  bool Contains(int32_t seed) const;
  void Set(int32_t seed, bool starred);
  // A favourite's note (one line; empty: none). A seed that is no
  // favourite has none and takes none.
  QString Note(int32_t seed) const;
  void SetNote(int32_t seed, const QString& note);
  // Adds the seeds of a list file that are not yet favourites; the message
  // of what is wrong with it (nothing added then), or nothing.
  QString Import(const QString& path);
  // Writes the favourites as a seed list to `path`.
  QFuture<QString> Export(const QString& path) const;
  // The last write of the file, for tests and before quitting.
  QFuture<QString> LastSave() const { return lastSave_; }

 signals:
  void Changed();
  void SaveFailed(const QString& message);

 private:
  void Save();
  // Those not yet starred, with their notes.
  void Add(const std::vector<int32_t>& seeds, const TSeedNotes& notes = {});

  QString path_;
  bool writable_ = true;  // false while the file holds what we cannot read
  std::vector<int32_t> seeds_;
  std::unordered_set<int32_t> starred_;         // seeds_, for Contains
  std::unordered_map<int32_t, QString> notes_;  // of favourites
  QFuture<QString> lastSave_;
};

// The favourites as the text of a seed list, with their notes.
std::vector<uint8_t> FavouritesText(
    const std::vector<int32_t>& seeds,
    const std::unordered_map<int32_t, QString>& notes);
// A seed list file as read: its seeds, or the message of what is wrong with
// it in the window's language; neither when the reading was cancelled.
struct TSeedListRead {
  std::optional<std::vector<int32_t>> Seeds;
  QString Problem;
  TSeedNotes Notes;
};
// Reads a seed list file (plain, or the tool's CSV or JSON Lines output),
// telling `goingOn` the bytes read so far; it cancels by answering false.
TSeedListRead ReadSeeds(const QString& path,
                        const std::function<bool(int64_t)>& goingOn = {});
