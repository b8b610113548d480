#pragma once
// The 80 × 80 thumbnails of the pictures page: where a picture goes inside its
// frames, the frames themselves, and one stored picture turned into its
// thumbnail.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace reg {

inline constexpr int ThumbnailSize = 80;

/// Where a picture of a given size lands on its thumbnail: the sunken frame
/// around it (corner, width and height as DrawFrame3D takes them) and the
/// rectangle it is stretched into, whose right and bottom edges lie just
/// outside it.
struct ThumbnailLayout
{
    int frameX = 0;
    int frameY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    QRect target() const { return QRect(left, top, right - left, bottom - top); }
    friend bool operator==(const ThumbnailLayout&, const ThumbnailLayout&) = default;
};

/// The layout for a picture of this size: landscape pictures keep the full
/// 64-pixel width, portrait and square ones the full height, centred the other
/// way. Empty sizes give an empty target.
ThumbnailLayout thumbnailLayout(QSize picture);

/// A one-pixel frame with the corners (x, y) and (x + width, y + height): kind
/// 1 (raised) white on the top and left edges and grey on the others, any other
/// kind (sunken) the reverse.
void DrawFrame3D(QPainter& canvas, int x, int y, int width, int height, int kind);

/// The thumbnail of a picture already scaled to its layout's target (or of any
/// size, which is then stretched): both frames on the button-face colour.
QImage composeThumbnail(const QImage& picture, QSize originalSize, const QColor& face);

/// The thumbnail of stored picture bytes under the picture name `name` (name
/// and extension): the placeholder for GIF pictures, else the bytes decoded by
/// their extension. A null image when the bytes cannot be read.
QImage pictureThumbnail(const QByteArray& bytes, const QString& name, const QColor& face);

/// The 80 × 80 placeholder shown for GIF pictures.
const QImage& gifPlaceholder();

} // namespace reg
