/*
 * Keeps the starred seeds and their notes in memory and mirrors them to a seed list on disk. The
 * seeds are held twice: seeds_ in the order they were added, which is what gets written, and
 * sorted_ for looking them up. Load and Import both read through ReadSeeds and take the result in
 * through Add; changes by the user go through Set and SetNote. After a change Changed is emitted
 * and Save writes a copy in the background, unless Load could not read the file, which blocks
 * saving.
 */
#include "atlas/Favourites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "io/Quoted.h"
#include "search/SeedList.h"
#include "window/Files.h"

QString TFavourites::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         "/favourites.txt";
}

// Only keeps the path; the list is empty until Load is called.
TFavourites::TFavourites(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {}

// Turns the reader's exceptions into a message for the user. On failure Seeds is empty and Problem
// set, but a list whose notes were shortened has both, so callers must test Seeds and not Problem
// to know whether the reading worked.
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
    if (read.Seeds && read.Notes.AlteredCount > 0) {
      QStringList lines;
      for (const int64_t line : read.Notes.Altered)
        lines << QString::number(line);
      // The list of lines can be shorter than the count of altered notes; the ellipsis tells that
      // there are more.
      if (read.Notes.AlteredCount > static_cast<int64_t>(lines.size()))
        lines << "…";
      read.Problem = TFavourites::tr(
                         "シードリスト \"%1\" の %2 行目のメモは、%3 "
                         "バイトを超えるか制御文字を含むため、"
                         "短くするか制御文字を除いて読みました。")
                         .arg(name, lines.join(", "))
                         .arg(kMaxSeedNoteBytes);
    }
    return read;
  } catch (const TSeedListError& e) {
    const QString line = QString::number(e.Line);
    switch (e.Kind) {
      case TSeedListError::Unreadable:
        return failed(
            TFavourites::tr("シードリスト \"%1\" を読めません。%2")
                .arg(name, QString::fromLocal8Bit(strerror(e.Error))));
      case TSeedListError::NotASeed:
        return failed(
            TFavourites::tr("シードリスト \"%1\" の %2 行目: '%3' "
                            "は整数ではありません.")
                .arg(name, line, QString::fromStdString(Printable(e.Text))));
      case TSeedListError::NulByte:
        return failed(
            TFavourites::tr("シードリスト \"%1\" の %2 行目に NUL "
                            "バイトがあります。シードのリストではありません。")
                .arg(name, line));
      case TSeedListError::TooLarge:
        return failed(
            TFavourites::tr("シードリスト \"%1\" はメモリに収まりません (%2 "
                            "行目まで読みました)。")
                .arg(name, line));
      // Leaves the switch for the return below it.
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

QString TFavourites::Load() {
  seeds_.clear();
  sorted_.clear();
  notes_.Clear();
  // A read that fails sets this to false again, so that a later Save cannot replace a file whose
  // content was never taken in.
  writable_ = true;
  const QFileInfo file(path_);
  // A missing file is simply an empty list, and may be created later. A dangling link does not
  // exist either, but goes on to the check below and is refused.
  if (!file.exists() && !file.isSymLink()) return {};
  // Only a file is read: a FIFO with no writer would wait for ever.
  if (!file.isFile()) {
    writable_ = false;
    return tr("お気に入りのファイル \"%1\" は普通のファイルではないので、"
              "読みません。")
        .arg(path_);
  }
  TSeedListRead read = ReadSeeds(path_);
  if (!read.Seeds) {
    writable_ = false;
    return read.Problem;
  }
  Add(std::move(*read.Seeds), std::move(read.Notes));
  emit Changed();
  return read.Problem;  // notes that were cut, if any
}

// Takes seeds in the order read, with notes keyed by their place in that order, and files the
// notes under the seeds themselves. Returns how many were read, how many were added and how many
// notes were joined to one already there.
TFavourites::TImported TFavourites::Add(std::vector<int32_t> seeds,
                                        TSeedNotes notes) {
  TImported imported;
  imported.Read = static_cast<int64_t>(seeds.size());
  if (seeds_.empty()) {  // the file read at the start: no copy when it has
    sorted_ = seeds;     // no seed twice, as ours never has
    std::sort(sorted_.begin(), sorted_.end());
    if (std::adjacent_find(sorted_.begin(), sorted_.end()) == sorted_.end()) {
      seeds_ = std::move(seeds);
      // The seeds have just been moved, so the place is looked up in seeds_ and no longer in the
      // argument.
      notes.Rekey([&](int64_t place) {
        return std::optional<int64_t>(seeds_[static_cast<size_t>(place)]);
      });
      notes_ = std::move(notes);
      notes_.Altered.clear();  // said by the reading
      notes_.AlteredCount = 0;
      imported.Added = static_cast<int64_t>(seeds_.size());
      return imported;
    }
    sorted_.clear();
  }
  // The first place of each seed that is not a favourite yet: the seeds
  // with their places, sorted (a seed in the high half, so that the order
  // is the seeds' and then the places').
  std::vector<uint64_t> placed(seeds.size());
  // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and 0
  // becomes 0x80000000, so -1 sorts first. The place in the low half brings the earliest copy of a
  // repeated seed to the front of its group.
  for (size_t i = 0; i < seeds.size(); ++i)
    placed[i] = uint64_t{static_cast<uint32_t>(seeds[i]) ^ 0x80000000u} << 32 |
                static_cast<uint32_t>(i);
  std::sort(placed.begin(), placed.end());
  const auto seedOf = [](uint64_t p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p >> 32) ^ 0x80000000u);
  };
  std::vector<bool> fresh(seeds.size());
  std::vector<size_t> known;  // the first place of each seed already kept
  const size_t before = seeds_.size();
  for (size_t i = 0; i < placed.size(); ++i) {
    const int32_t seed = seedOf(placed[i]);
    // Equal seeds are neighbours after the sort, so only the first place of each gets past this
    // line.
    if (i > 0 && seedOf(placed[i - 1]) == seed) continue;
    if (Contains(seed)) {
      known.push_back(static_cast<uint32_t>(placed[i]));
    } else {
      fresh[static_cast<uint32_t>(placed[i])] = true;
      sorted_.push_back(seed);
    }
  }
  // A favourite given another note keeps both: nothing the user wrote is
  // dropped.
  for (const size_t place : known) {
    const std::string_view incoming = notes.Find(static_cast<int64_t>(place));
    // A copy, because Set below changes the notes this text comes from. "cave" met by "near the
    // sea" becomes "cave / near the sea"; an empty or equal note changes nothing.
    const std::string current(notes_.Find(seeds[place]));
    if (incoming.empty() || incoming == current) continue;
    notes_.Set(seeds[place], current.empty()
                                 ? std::string(incoming)
                                 : current + " / " + std::string(incoming));
    ++imported.Joined;
  }
  placed = {};
  // The new seeds were appended in rising order, so the two sorted runs only need merging.
  std::inplace_merge(sorted_.begin(),
                     sorted_.begin() + static_cast<ptrdiff_t>(before),
                     sorted_.end());
  // Goes by place and not by value, so new favourites keep the order of the file they came from.
  for (size_t i = 0; i < seeds.size(); ++i)
    if (fresh[i]) seeds_.push_back(seeds[i]);
  imported.Added = static_cast<int64_t>(seeds_.size() - before);
  notes.Rekey([&](int64_t place) -> std::optional<int64_t> {
    // Notes of seeds already kept were joined above and get no key here, so the merge does not
    // bring them in a second time.
    if (!fresh[static_cast<size_t>(place)]) return std::nullopt;
    return seeds[static_cast<size_t>(place)];
  });
  notes_.Merge(notes);
  return imported;
}

// Corrects the text in place instead of rejecting it: whatever SeedNote would not keep disappears
// while typing, and the cursor is pulled back if the text got shorter. The answer is Acceptable
// every time, since QLineEdit holds back editingFinished on Enter for anything else.
QValidator::State TNoteValidator::validate(QString& input,
                                           int& position) const {
  const QByteArray typed = input.toUtf8();
  const std::string kept =
      SeedNote({typed.constData(), static_cast<size_t>(typed.size())}, false);
  if (kept.size() != static_cast<size_t>(typed.size()) ||
      kept != typed.toStdString()) {
    input = QString::fromStdString(kept);
    position = std::min(position, static_cast<int>(input.size()));
  }
  return Acceptable;
}

QString TFavourites::Note(int32_t seed) const {
  const std::string_view note = notes_.Find(seed);
  // The length is passed along because a string_view need not end in a NUL.
  return QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
}

void TFavourites::SetNote(int32_t seed, const QString& text) {
  // One line, as the file keeps it; unchanged as shown, the bytes stay.
  const std::string note = SeedNote(text.toUtf8().toStdString());
  if (!Contains(seed) || QString::fromStdString(note) == Note(seed) ||
      !writable_)
    return;
  notes_.Set(seed, note);
  emit Changed();
  Save();
}

// The binary search relies on sorted_ being in ascending order.
bool TFavourites::Contains(int32_t seed) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), seed);
}

void TFavourites::Set(int32_t seed, bool starred) {
  if (starred == Contains(seed)) return;
  if (!writable_) {  // a star that could not be kept is not shown
    // With an unwritable file this writes nothing and only reports why through SaveFailed.
    Save();
    return;
  }
  if (starred) {
    seeds_.push_back(seed);
    sorted_.insert(std::lower_bound(sorted_.begin(), sorted_.end(), seed),
                   seed);
  } else {
    // The seed is known to be there, as Contains differed from `starred`, so lower_bound points
    // right at it.
    sorted_.erase(std::lower_bound(sorted_.begin(), sorted_.end(), seed));
    // The note goes with the star and does not come back if the world is starred again.
    notes_.Set(seed, {});
    seeds_.erase(std::find(seeds_.begin(), seeds_.end(), seed));
  }
  emit Changed();
  Save();
}

// A list that cannot be read leaves the favourites and `imported` untouched. Shortened notes do
// not stop the import, so a message may come back even though the seeds were added.
QString TFavourites::Import(const QString& path, TImported* imported) {
  TSeedListRead read = ReadSeeds(path);
  if (!read.Seeds) return read.Problem;
  const TImported counts = Add(std::move(*read.Seeds), std::move(read.Notes));
  if (imported) *imported = counts;
  emit Changed();
  Save();
  return read.Problem;  // notes that were cut, if any
}

// The favourites as the text of a seed list, with their notes.
static std::vector<uint8_t> FavouritesText(const std::vector<int32_t>& seeds,
                                           const TSeedNotes& notes) {
  // The notes are keyed by seed here, as Add has left them, and no longer by place.
  const std::string text = SeedListText(seeds, notes, TNoteKeys::Seed);
  return {text.begin(), text.end()};
}

QFuture<QString> TFavourites::Export(const QString& path) const {
  // The worker gets its own copies, so stars and notes changed meanwhile do not touch what is
  // being written.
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
  // The folder may not exist yet when the first favourite is saved.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  lastSave_ = SaveInBackground(path_, [seeds = seeds_, notes = notes_] {
    return FavouritesText(seeds, notes);
  });
  WhenDone(this, lastSave_, [this](const QString& message) {
    if (!message.isEmpty()) emit SaveFailed(message);
  });
}
