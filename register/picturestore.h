#pragma once
// Equipment pictures: how a stored picture's extension says how to read it,
// reading picture files for storage and stored bytes for showing, and the
// t_imageREC writes.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace db {
class Dataset;
}

namespace reg {

/// How the bytes of a picture are read, by its file extension.
enum PictureKind { OtherPicture = 0, BitmapPicture = 1, JpegPicture = 2, GifPicture = 3 };

/// True for names ending in ".jpg" or ".jpeg", in any case.
bool IsJpegName(const QString& fileName);
/// BitmapPicture for ".bmp", JpegPicture for ".jpg"/".jpeg", GifPicture for
/// ".gif", in any case; OtherPicture for anything else.
int ImageKindOfName(const QString& fileName);

/// The name suggested for a picture file: its name up to the first dot
/// ("a.b.jpg" gives "a").
QString suggestedPictureName(const QString& filePath);
/// The extension a picture file is stored with: its last one with the dot,
/// capitals kept
/// ("a.b.JPG" gives ".JPG"); empty when it has none.
QString pictureExtension(const QString& filePath);

/// "读取文件：<name>时发生错误！" and the line about a damaged file, or, when the picture's
/// `size` (from its header) is larger than MaxPicturePixels, the line saying it is too large
/// with that size.
QString pictureReadError(const QString& name, QSize size = {});

/// The files the picture dialogs offer.
QStringList pictureFileFilters();
/// The files the picture viewer exports to: JPEG first, then bitmap.
QStringList pictureExportFilters();

/// The largest picture, in pixels, the program decodes at full size: 200
/// megapixels, four times a 48-megapixel phone camera's.
inline constexpr qint64 MaxPicturePixels = 200'000'000LL;

/// Decodes stored picture bytes the way their extension says: JPEG for JPEG
/// names, a bitmap for everything else. With a valid `scaledTo` the decoder
/// scales while reading (thumbnails). A null image when the bytes are no such
/// picture or it is larger than MaxPicturePixels.
QImage decodePicture(const QByteArray& bytes, const QString& fileName, QSize scaledTo = {});
/// The size of a stored picture from its header alone; invalid when it cannot
/// be read.
QSize pictureSize(const QByteArray& bytes, const QString& fileName);
/// The size of a picture file from its header alone, read as readPictureFile
/// reads it; invalid when it cannot be read.
QSize pictureFileSize(const QString& path);

/// The picture in a file: a JPEG name decoded as JPEG, any other file by what
/// it holds. A null image when it cannot be read or is larger than
/// MaxPicturePixels.
QImage readPictureImage(const QString& path);

/// The bytes a picture file is stored with: a JPEG file's own bytes (after
/// checking that they decode), a bitmap file decoded and written again as a
/// bitmap. Empty when the file cannot be read, is no picture of its kind, is
/// larger than MaxPicturePixels, or is neither a bitmap nor a JPEG file.
QByteArray readPictureFile(const QString& path);

/// Stores a new picture of the equipment in one transaction on the query's
/// connection. Throws db::DbError; nothing is stored then.
void insertPicture(db::Dataset& query, qint64 equipmentId, const QString& fileName,
                   const QString& fileExt, const QByteArray& image);

} // namespace reg
