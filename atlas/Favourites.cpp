#include "atlas/Favourites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <string>

#include "atlas/Files.h"
#include "search/SeedList.h"

QString TFavourites::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
         "/favourites.txt";
}

TFavourites::TFavourites(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {}

std::vector<int32_t> ReadSeeds(const QString& path) {
  return ReadSeedList(QFile::encodeName(path).toStdString());
}

std::vector<uint8_t> SeedListText(const std::vector<int32_t>& seeds) {
  std::string text = "# Vorlune: one seed a line\n";
  for (const int32_t seed : seeds) text += std::to_string(seed) + "\n";
  return {text.begin(), text.end()};
}

QString TFavourites::Load() {
  seeds_.clear();
  writable_ = true;
  if (!QFileInfo::exists(path_)) return {};
  try {
    for (const int32_t seed : ReadSeeds(path_))
      if (!Contains(seed)) seeds_.push_back(seed);
  } catch (const std::exception& e) {
    writable_ = false;
    return QString::fromUtf8(e.what());
  }
  emit Changed();
  return {};
}

bool TFavourites::Contains(int32_t seed) const {
  return std::find(seeds_.begin(), seeds_.end(), seed) != seeds_.end();
}

void TFavourites::Set(int32_t seed, bool starred) {
  if (starred == Contains(seed)) return;
  if (starred)
    seeds_.push_back(seed);
  else
    seeds_.erase(std::find(seeds_.begin(), seeds_.end(), seed));
  emit Changed();
  Save();
}

QString TFavourites::Import(const QString& path) {
  try {
    for (const int32_t seed : ReadSeeds(path))
      if (!Contains(seed)) seeds_.push_back(seed);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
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
