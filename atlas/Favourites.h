#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QValidator>
#include <cstdint>
#include <functional>
#include <optional>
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
  // A file of an older version whose notes are longer than the format
  // keeps is read, and the message names the lines whose note was cut; the
  // file is rewritten only when the user next changes a favourite.
  QString Load();
  const std::vector<int32_t>& Seeds() const { return seeds_; }
  bool Contains(int32_t seed) const;
  void Set(int32_t seed, bool starred);
  // A favourite's note (one line; empty: none). A seed that is no
  // favourite has none and takes none. A note is kept as the file's bytes
  // (SeedNote's rule): one read that is no UTF-8 is written back as it
  // was, unless it is edited.
  QString Note(int32_t seed) const;
  void SetNote(int32_t seed, const QString& note);
  // What an import did: the seeds read, those added, and the favourites
  // whose note it changed (a note where there was none, or another one
  // kept beside the old: "old / new").
  struct TImported {
    int64_t Read = 0, Added = 0, Joined = 0;
  };
  // Adds the seeds of a list file that are not yet favourites; the message
  // of what is wrong with it (nothing added then), or of the notes that
  // were cut, or nothing. With `imported`, what it did.
  QString Import(const QString& path, TImported* imported = nullptr);
  // Writes the favourites as a seed list to `path`.
  QFuture<QString> Export(const QString& path) const;
  // The last write of the file, for tests and before quitting.
  QFuture<QString> LastSave() const { return lastSave_; }

 signals:
  void Changed();
  void SaveFailed(const QString& message);

 private:
  void Save();
  // Those not yet starred, with their notes (by place in `seeds`).
  TImported Add(std::vector<int32_t> seeds, TSeedNotes notes);

  // As compact as the list of their seeds: nine million favourites take
  // little more than their file.
  QString path_;
  bool writable_ = true;  // false while the file holds what we cannot read
  std::vector<int32_t> seeds_;   // in the order starred
  std::vector<int32_t> sorted_;  // seeds_ ascending, for Contains
  TSeedNotes notes_;             // by seed
  QFuture<QString> lastSave_;
};

// A note box keeps to the format's rule as the user types or pastes: line
// breaks and tabs become blanks, other control characters are dropped,
// and the text stops at kMaxSeedNoteBytes bytes.
class TNoteValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override;
};

// A seed list file as read: its seeds, or the message of what is wrong with
// it in the window's language; neither when the reading was cancelled.
// With seeds, Problem may say which lines' notes were cut or cleaned.
struct TSeedListRead {
  std::optional<std::vector<int32_t>> Seeds;
  QString Problem;
  TSeedNotes Notes;  // by place in the list
};
// Reads a seed list file (plain, or the tool's CSV or JSON Lines output),
// telling `goingOn` the bytes read so far; it cancels by answering false.
TSeedListRead ReadSeeds(const QString& path,
                        const std::function<bool(int64_t)>& goingOn = {});
