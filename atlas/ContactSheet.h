#pragma once

#include <QImage>

#include "atlas/Favourites.h"
#include "atlas/WorldList.h"

// The worlds of a list (at most 400) on one picture, each with its seed
// (and distance) and its note: a contact sheet.
QImage ContactSheet(const TWorldList& list, const TFavourites& favourites);
