#pragma once

#include <QFuture>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "export/Export.h"

class QMenu;
class QWidget;

// The world written as `vorlune-cli export` writes it, in the background
// through the one safe writer: the files it refers to beside it first (a
// Tiled map's tileset), then the file. The future holds the message of a
// failure (empty: written).
QFuture<QString> ExportTo(const QString& path, int32_t seed,
                          TExportFormat format,
                          const TExportOptions& options = {});

// A menu of every export format for the world `seed` gives (none: nothing
// to export); each asks where to write it, under the tool's file name,
// and tells `failed` what went wrong.
QMenu* MakeExportMenu(QWidget* parent,
                      std::function<std::optional<int32_t>()> seed,
                      std::function<void(const QString&)> failed);
