/*
 * Builds a menu with one entry for each export format and writes the chosen world out in the
 * background. An entry asks for the current seed, then for a path, and hands both to ExportTo,
 * whose future brings back an error message or an empty string.
 */
#include "atlas/ExportMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <iterator>
#include <memory>

#include "window/Files.h"

namespace {

// What each format is, for the menu, in the order of kExportFormats.
constexpr const char* kDescribed[] = {
    QT_TRANSLATE_NOOP("ExportMenu", "高さのハイトマップ (16 ビット PNG)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "乾燥度のハイトマップ (16 ビット PNG)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "ベクター画像 (SVG)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "データ (JSON)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "データ (CSV)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "データ (NumPy .npz)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "Tiled のマップ (.tmx)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "Tiled のマップ (.tmj)..."),
    QT_TRANSLATE_NOOP("ExportMenu", "3D の地形 (glTF .glb)..."),
};
// Catches a format added without its text; that the two lists are in the same order has to be kept
// by hand.
static_assert(std::size(kDescribed) == std::size(kExportFormats));

}  // namespace

QFuture<QString> ExportTo(const QString& path, int32_t seed,
                          TExportFormat format, const TExportOptions& options) {
  return SaveAllInBackground([path, seed, format, options] {
    TExported exported = ExportWorld(seed, format, options);
    const QDir folder = QFileInfo(path).dir();
    std::vector<TFileToSave> files;
    // Files that go beside the main one keep the names the export gave them and land in the folder
    // of the chosen path, whatever the user calls the main file.
    for (TExportFile& beside : exported.Beside)
      files.push_back({folder.filePath(QString::fromStdString(beside.Name)),
                       std::move(beside.Bytes)});
    files.push_back({path, std::move(exported.Bytes)});
    return files;
  });
}

QMenu* MakeExportMenu(QWidget* parent,
                      std::function<std::optional<int32_t>()> seed,
                      std::function<void(const QString&)> failed) {
  auto* menu = new QMenu(parent);
  menu->setObjectName("exportMenu");
  for (size_t i = 0; i < std::size(kExportFormats); ++i) {
    const TExportFormat format = kExportFormats[i];
    QAction* action = menu->addAction(
        QCoreApplication::translate("ExportMenu", kDescribed[i]));
    action->setData(QString(ExportFormatName(format)));
    // Captures by value, because the entry is used long after this function has returned. With
    // parent as the context the connection ends when the parent is destroyed.
    QObject::connect(action, &QAction::triggered, parent, [=] {
      // Read once, before the dialog opens, so the file name offered and the world written belong
      // to the same seed.
      const std::optional<int32_t> world = seed();
      if (!world) return;
      const QString name =
          QString::number(*world) + QString::fromUtf8(ExportSuffix(format));
      const QString path = QFileDialog::getSaveFileName(
          parent, QCoreApplication::translate("ExportMenu", "書き出す"), name);
      if (path.isEmpty()) return;
      WhenDone(parent, ExportTo(path, *world, format),
               [failed](const QString& message) {
                 if (!message.isEmpty()) failed(message);
               });
    });
  }
  return menu;
}
