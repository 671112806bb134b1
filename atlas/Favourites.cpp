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

TSeedListRead ReadSeeds(const QString& path,
                        const std::function<bool(int64_t)>& goingOn) {
  const QString name = QFileInfo(path).absoluteFilePath();
  try {
    return {ReadSeedList(QFile::encodeName(path).toStdString(), goingOn), {}};
  } catch (const TSeedListError& e) {
    const QString line = QString::number(e.Line);
    switch (e.Kind) {
      case TSeedListError::Unreadable:
        return {{},
                TFavourites::tr("シードリスト \"%1\" を読めません。%2")
                    .arg(name, QString::fromLocal8Bit(strerror(e.Error)))};
      case TSeedListError::NotASeed:
        return {
            {},
            TFavourites::tr("シードリスト \"%1\" の %2 行目: '%3' "
                            "は整数ではありません.")
                .arg(name, line, QString::fromStdString(Printable(e.Text)))};
      case TSeedListError::NulByte:
        return {
            {},
            TFavourites::tr("シードリスト \"%1\" の %2 行目に NUL "
                            "バイトがあります。シードのリストではありません。")
                .arg(name, line)};
      case TSeedListError::TooLong:
        break;
    }
    return {
        {},
        TFavourites::tr("シードリスト \"%1\" の %2 行目が %3 "
                        "バイトを超えています。シードのリストではありません。")
            .arg(name, line)
            .arg(kMaxSeedListLine)};
  } catch (const std::exception& e) {  // out of memory for a huge list
    return {{},
            TFavourites::tr("シードリスト \"%1\" を読めません。%2")
                .arg(name, QString::fromLocal8Bit(e.what()))};
  }
}

std::vector<uint8_t> SeedListText(const std::vector<int32_t>& seeds) {
  std::string text = "# Vorlune: one seed a line\n";
  for (const int32_t seed : seeds) text += std::to_string(seed) + "\n";
  return {text.begin(), text.end()};
}

QString TFavourites::Load() {
  seeds_.clear();
  starred_.clear();
  writable_ = true;
  const QFileInfo file(path_);
  if (!file.exists() && !file.isSymLink()) return {};
  // Only a file is read: a FIFO with no writer would wait for ever.
  if (!file.isFile()) {
    writable_ = false;
    return tr("お気に入りのファイル \"%1\" は普通のファイルではないので、"
              "読みません。")
        .arg(path_);
  }
  const TSeedListRead read = ReadSeeds(path_);
  if (!read.Seeds) {
    writable_ = false;
    return read.Problem;
  }
  Add(*read.Seeds);
  emit Changed();
  return {};
}

void TFavourites::Add(const std::vector<int32_t>& seeds) {
  for (const int32_t seed : seeds)
    if (starred_.insert(seed).second) seeds_.push_back(seed);
}

bool TFavourites::Contains(int32_t seed) const {
  return starred_.count(seed) > 0;
}

void TFavourites::Set(int32_t seed, bool starred) {
  if (starred == Contains(seed)) return;
  if (!writable_) {  // a star that could not be kept is not shown
    Save();
    return;
  }
  if (starred) {
    Add({seed});
  } else {
    starred_.erase(seed);
    seeds_.erase(std::find(seeds_.begin(), seeds_.end(), seed));
  }
  emit Changed();
  Save();
}

QString TFavourites::Import(const QString& path) {
  const TSeedListRead read = ReadSeeds(path);
  if (!read.Seeds) return read.Problem;
  Add(*read.Seeds);
  emit Changed();
  Save();
  return {};
}

QFuture<QString> TFavourites::Export(const QString& path) const {
  return SaveInBackground(path,
                          [seeds = seeds_] { return SeedListText(seeds); });
}

void TFavourites::Save() {
  if (!writable_) {
    emit SaveFailed(tr("お気に入りのファイル \"%1\" が読めないため、"
                       "上書きしません。")
                        .arg(path_));
    return;
  }
  QDir().mkpath(QFileInfo(path_).absolutePath());
  lastSave_ =
      SaveInBackground(path_, [seeds = seeds_] { return SeedListText(seeds); });
  lastSave_.then(this, [this](const QString& message) {
    if (!message.isEmpty()) emit SaveFailed(message);
  });
}
