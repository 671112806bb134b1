#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "atlas/Favourites.h"
#include "atlas/WorldList.h"

// The worlds of a list (at most 400) on one picture, laid out as every
// surface lays out a contact sheet (picture/SheetLayout.h): `title` on top
// (what the list is), under each world its seed with its distance or, with
// `measure`, that measure's value, then its note.
QImage ContactSheet(const TWorldList& list, const TFavourites& favourites,
                    const QString& title, std::optional<int> measure);
