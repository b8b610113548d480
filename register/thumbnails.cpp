/*
 * Works out where a picture sits on an 80-pixel thumbnail, draws the raised outer frame and the
 * sunken frame around the picture, and builds the finished image. pictureThumbnail reads the
 * picture's size, asks thumbnailLayout for the target rectangle, decodes the bytes at that size
 * and hands them to composeThumbnail, which draws both frames before the picture. GIF names skip
 * decoding and use the cached placeholder instead.
 */
#include "thumbnails.h"

#include "picturestore.h"
#include "resources.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

constexpr int Inner = 64; // the picture's room inside the sunken frame
const QColor FrameGrey(128, 128, 128);

} // namespace

ThumbnailLayout thumbnailLayout(QSize picture)
{
    // The sides are widened to 64 bits so that the product with Inner cannot overflow an int for
    // very large pictures.
    const qint64 h = picture.height();
    const qint64 w = picture.width();
    ThumbnailLayout layout;
    if (h <= 0 || w <= 0)
        return layout;
    // Worked example for 128 × 64: scaled = 64 * 64 / 128 = 32 and off = 16, so the frame is (7,
    // 23, 64, 33) and the target runs from (8, 24) to right 71, bottom 56. Equal sides take the
    // else branch with no offset.
    if (h < w) {
        const int scaled = int(h * Inner / w);
        const int off = (Inner - scaled) / 2;
        layout = {7, 7 + off, Inner, scaled + 1, 8, 8 + off, 71, 8 + off + scaled};
    } else {
        const int scaled = int(w * Inner / h);
        const int off = (Inner - scaled) / 2;
        layout = {7 + off, 7, scaled + 1, Inner, 8 + off, 8, 8 + off + scaled, 71};
    }
    return layout;
}

void DrawFrame3D(QPainter& canvas, int x, int y, int width, int height, int kind)
{
    const QColor first = kind == 1 ? QColor(Qt::white) : FrameGrey;
    const QColor second = kind == 1 ? FrameGrey : QColor(Qt::white);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // Top edge from right to left, then the left edge down; each line stops one
    // pixel short of its end, where the next one starts.
    canvas.setPen(first);
    canvas.drawLine(x + width, y, x + 1, y);
    // The guards keep a zero height or width from drawing a line that runs back past the corner.
    if (height > 0)
        canvas.drawLine(x, y, x, y + height - 1);
    // Bottom edge from left to right, then the right edge up.
    canvas.setPen(second);
    if (width > 0)
        canvas.drawLine(x, y + height, x + width - 1, y + height);
    canvas.drawLine(x + width, y + height, x + width, y + 1);
    canvas.restore();
}

QImage composeThumbnail(const QImage& picture, QSize originalSize, const QColor& face)
{
    QImage thumb(ThumbnailSize, ThumbnailSize, QImage::Format_RGB32);
    thumb.fill(face);
    QPainter canvas(&thumb);
    // The outer frame spans the whole image, with its corners at (0, 0) and (79, 79).
    DrawFrame3D(canvas, 0, 0, ThumbnailSize - 1, ThumbnailSize - 1, 1);
    const ThumbnailLayout layout = thumbnailLayout(originalSize);
    DrawFrame3D(canvas, layout.frameX, layout.frameY, layout.frameWidth, layout.frameHeight, 0);
    const QRect target = layout.target();
    if (!target.isEmpty()) {
        // A picture decoded at exactly the target size is copied unscaled; anything else is
        // stretched with smooth filtering.
        if (picture.size() == target.size()) {
            canvas.drawImage(target.topLeft(), picture);
        } else {
            canvas.setRenderHint(QPainter::SmoothPixmapTransform);
            canvas.drawImage(target, picture);
        }
    }
    return thumb;
}

QImage pictureThumbnail(const QByteArray& bytes, const QString& name, const QColor& face)
{
    if (ImageKindOfName(name) == GifPicture)
        return composeThumbnail(gifPlaceholder(), gifPlaceholder().size(), face);
    const QSize size = pictureSize(bytes, name);
    if (size.isEmpty())
        return QImage();
    const QRect target = thumbnailLayout(size).target();
    // A picture too thin to leave a row or column on the thumbnail still shows
    // its frames.
    const QImage picture =
        decodePicture(bytes, name, target.isEmpty() ? QSize(1, 1) : target.size());
    if (picture.isNull())
        return QImage();
    return composeThumbnail(picture, size, face);
}

const QImage& gifPlaceholder()
{
    // Built once on the first call and kept for the program's lifetime; the white fill shows
    // wherever the drawn icon leaves transparent areas.
    static const QImage placeholder = [] {
        resources::init();
        QImage image(ThumbnailSize, ThumbnailSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QIcon(u":/images/gif-placeholder.svg"_s).paint(&painter, image.rect());
        return image;
    }();
    return placeholder;
}

} // namespace reg
