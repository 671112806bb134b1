/*
 * Keeps the starred seeds and their notes in memory and mirrors them to a text file. Load fills
 * the memory from that file; Set, SetNote and Import change it, emit Changed and then start a
 * background Save. seeds_ keeps the order, starred_ answers membership and notes_ holds the texts
 * by seed, so a change has to keep the three in step. When the file cannot be read, writable_
 * turns false and Save refuses to overwrite it until a later Load clears that.
 */
#include "atlas/Favourites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <string>

#include "atlas/Files.h"
#include "io/Quoted.h"
#include "search/SeedList.h"

QString TFavourites::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         "/favourites.txt";
}

TFavourites::TFavourites(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {}

// Turns each exception of the reader into a message in Problem, leaving Seeds empty, so callers
// test Seeds and need no try. The message names the absolute path, while the file is opened by the
// path as given.
TSeedListRead ReadSeeds(const QString& path,
                        const std::function<bool(int64_t)>& goingOn) {
  const QString name = QFileInfo(path).absoluteFilePath();
  const auto failed = [](QString problem) {
    TSeedListRead read;
    read.Problem = std::move(problem);
    return read;
  };
  try {
    TSeedListRead read;
    read.Seeds = ReadSeedList(QFile::encodeName(path).toStdString(), goingOn,
                              &read.Notes);
    return read;
  } catch (const TSeedListError& e) {
    const QString line = QString::number(e.Line);
    switch (e.Kind) {
      case TSeedListError::Unreadable:
        return failed(
            TFavourites::tr("シードリスト \"%1\" を読めません。%2")
                .arg(name, QString::fromLocal8Bit(strerror(e.Error))));
      case TSeedListError::NotASeed:
        // One arg call for all three texts replaces the markers in a single pass, so a "%2" within
        // a file name stays as it is.
        return failed(
            TFavourites::tr("シードリスト \"%1\" の %2 行目: '%3' "
                            "は整数ではありません.")
                .arg(name, line, QString::fromStdString(Printable(e.Text))));
      case TSeedListError::NulByte:
        return failed(
            TFavourites::tr("シードリスト \"%1\" の %2 行目に NUL "
                            "バイトがあります。シードのリストではありません。")
                .arg(name, line));
      // Leaves the switch for the message below it, the one return not inside a case.
      case TSeedListError::TooLong:
        break;
    }
    return failed(
        TFavourites::tr("シードリスト \"%1\" の %2 行目が %3 "
                        "バイトを超えています。シードのリストではありません。")
            .arg(name, line)
            .arg(kMaxSeedListLine));
  } catch (const std::exception& e) {  // out of memory for a huge list
    return failed(TFavourites::tr("シードリスト \"%1\" を読めません。%2")
                      .arg(name, QString::fromLocal8Bit(e.what())));
  }
}

// Notes are kept by seed but written by place in the list. For seeds 7, -3, 12 with a note on 12,
// byPlace holds one entry, for place 2; the loop keeps the places ascending.
std::vector<uint8_t> FavouritesText(
    const std::vector<int32_t>& seeds,
    const std::unordered_map<int32_t, QString>& notes) {
  TSeedNotes byPlace;
  for (size_t i = 0; i < seeds.size(); ++i)
    if (const auto note = notes.find(seeds[i]); note != notes.end())
      byPlace.emplace_back(i, note->second.toStdString());
  const std::string text = SeedListText(seeds, byPlace);
  return {text.begin(), text.end()};
}

QString TFavourites::Load() {
  seeds_.clear();
  starred_.clear();
  notes_.clear();
  writable_ = true;
  const QFileInfo file(path_);
  // No file yet means an empty list that may be saved. A link to nothing does not exist either,
  // but goes on to the next check and is refused, so it is not written through.
  if (!file.exists() && !file.isSymLink()) return {};
  // Only a file is read: a FIFO with no writer would wait for ever.
  if (!file.isFile()) {
    writable_ = false;
    return tr("お気に入りのファイル \"%1\" は普通のファイルではないので、"
              "読みません。")
        .arg(path_);
  }
  const TSeedListRead read = ReadSeeds(path_);
  // Stays unwritable, so that the next star does not replace a list that might still be repaired
  // by hand.
  if (!read.Seeds) {
    writable_ = false;
    return read.Problem;
  }
  Add(*read.Seeds, read.Notes);
  emit Changed();
  return {};
}

// Walks seeds and notes side by side, so the notes must come in ascending order of place. A seed
// already starred keeps its position and its own note: for 5, 5, 9 with notes at places 1 and 2,
// the second 5 and its note are dropped and 9 gets the other.
void TFavourites::Add(const std::vector<int32_t>& seeds,
                      const TSeedNotes& notes) {
  auto note = notes.begin();
  for (size_t i = 0; i < seeds.size(); ++i) {
    const bool added = starred_.insert(seeds[i]).second;
    if (added) seeds_.push_back(seeds[i]);
    for (; note != notes.end() && note->first <= i; ++note)
      if (added && note->first == i)
        notes_[seeds[i]] = QString::fromStdString(note->second);
  }
}

QString TFavourites::Note(int32_t seed) const {
  const auto note = notes_.find(seed);
  return note == notes_.end() ? QString() : note->second;
}

void TFavourites::SetNote(int32_t seed, const QString& text) {
  // One line, as the file keeps it.
  const QString note =
      QString(text).replace('\r', ' ').replace('\n', ' ').trimmed();
  // Only a starred seed can have a note. An unchanged one stops here, so leaving the field does
  // not write the file.
  if (!Contains(seed) || note == Note(seed) || !writable_) return;
  if (note.isEmpty())
    notes_.erase(seed);
  else
    notes_[seed] = note;
  emit Changed();
  Save();
}

bool TFavourites::Contains(int32_t seed) const {
  return starred_.count(seed) > 0;
}

void TFavourites::Set(int32_t seed, bool starred) {
  if (starred == Contains(seed)) return;
  if (!writable_) {  // a star that could not be kept is not shown
    // Writes nothing here: with writable_ false, Save only emits SaveFailed.
    Save();
    return;
  }
  if (starred) {
    Add({seed});
  } else {
    starred_.erase(seed);
    notes_.erase(seed);
    // The find cannot miss, since the seed was in starred_ and the two change together; erasing
    // end() would be undefined.
    seeds_.erase(std::find(seeds_.begin(), seeds_.end(), seed));
  }
  emit Changed();
  Save();
}

// On a problem the list stays as it was. Otherwise the new seeds go to the end, behind those
// already starred.
QString TFavourites::Import(const QString& path) {
  const TSeedListRead read = ReadSeeds(path);
  if (!read.Seeds) return read.Problem;
  Add(*read.Seeds, read.Notes);
  emit Changed();
  Save();
  return {};
}

QFuture<QString> TFavourites::Export(const QString& path) const {
  // Copies go into the task, so changes made while it runs do not reach the exported file.
  return SaveInBackground(path, [seeds = seeds_, notes = notes_] {
    return FavouritesText(seeds, notes);
  });
}

void TFavourites::Save() {
  if (!writable_) {
    emit SaveFailed(tr("お気に入りのファイル \"%1\" が読めないため、"
                       "上書きしません。")
                        .arg(path_));
    return;
  }
  // On a first save the folder may not exist yet.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  // The task works on copies, as seeds_ and notes_ may change while it runs.
  lastSave_ = SaveInBackground(path_, [seeds = seeds_, notes = notes_] {
    return FavouritesText(seeds, notes);
  });
  WhenDone(this, lastSave_, [this](const QString& message) {
    if (!message.isEmpty()) emit SaveFailed(message);
  });
}
