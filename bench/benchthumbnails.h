#pragma once
#include <QString>

namespace bench {

/// LoadThumbnails for an equipment with `count` JPEG pictures of 1600 × 1200
/// against the floor of decoding the same pictures, scaled alike, with
/// QImageReader alone. The pictures are made at run time in a SQLite database
/// in `folder`. False when the figures could not be taken.
bool benchThumbnails(const QString& folder, int count = 50);

} // namespace bench
