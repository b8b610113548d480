#include "picturestore.h"

#include "dataset.h"
#include "picturecompleteness.h"
#include "transaction.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

QString lowerSuffix(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

// A reader bound to one format: stored bytes are read the way their extension
// says, never by guessing from the content.
void bindFormat(QImageReader& reader, const QByteArray& format)
{
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
}

QByteArray formatOfName(const QString& fileName)
{
    return IsJpegName(fileName) ? "jpeg"_ba : "bmp"_ba;
}

bool tooLarge(QSize size)
{
    return qint64(size.width()) * size.height() > MaxPicturePixels;
}

// The reader's own allocation limit (256 MB by default) would refuse a colour picture of
// more than 64 megapixels; the pixel limit above is the one that counts.
void allowLargestPicture(QImageReader& reader)
{
    constexpr qint64 BytesPerPixel = 4;
    reader.setAllocationLimit(int(MaxPicturePixels * BytesPerPixel / (1024 * 1024)) + 1);
}

} // namespace

bool IsJpegName(const QString& fileName)
{
    const QString suffix = lowerSuffix(fileName);
    return suffix == u"jpg"_s || suffix == u"jpeg"_s;
}

int ImageKindOfName(const QString& fileName)
{
    const QString suffix = lowerSuffix(fileName);
    if (suffix == u"bmp"_s)
        return BitmapPicture;
    if (suffix == u"gif"_s)
        return GifPicture;
    if (IsJpegName(fileName))
        return JpegPicture;
    return OtherPicture;
}

QString suggestedPictureName(const QString& filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    return name.left(name.indexOf(u'.'));
}

QString pictureExtension(const QString& filePath)
{
    const QString suffix = QFileInfo(filePath).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

QString pictureReadError(const QString& name, QSize size)
{
    const QString reason =
        size.isValid() && tooLarge(size)
            ? u"图片太大（%1 × %2 像素），最多只能处理 %3 万像素的图片！"_s.arg(size.width())
                  .arg(size.height())
                  .arg(MaxPicturePixels / 10000)
            : u"该文件不是标准格式的文件，或者该文件已经被损坏！"_s;
    return u"读取文件："_s + name + u"时发生错误！"_s + u'\r' + reason;
}

QStringList pictureFileFilters()
{
    return {u"图片文件 (*.bmp *.jpg *.jpeg)"_s, u"JPEG 图片 (*.jpg *.jpeg)"_s,
            u"位图文件 (*.bmp)"_s};
}

QStringList pictureExportFilters()
{
    return {u"JPEG 图片 (*.jpg *.jpeg)"_s, u"位图文件 (*.bmp)"_s};
}

QSize pictureSize(const QByteArray& bytes, const QString& fileName)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    bindFormat(reader, formatOfName(fileName));
    return reader.size();
}

QSize pictureFileSize(const QString& path)
{
    if (IsJpegName(path)) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? pictureSize(file.readAll(), path) : QSize();
    }
    return QImageReader(path).size();
}

QImage decodePicture(const QByteArray& bytes, const QString& fileName, QSize scaledTo)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = formatOfName(fileName);
    bindFormat(reader, format);
    if (!holdsDeclaredPixels(bytes, format))
        return QImage();
    // The header first: a picture too large to hold is refused before anything is
    // decoded. The JPEG decoder scales while decoding, so a thumbnail of a large
    // JPEG costs little.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return QImage();
    const bool decoderScales = scaledTo.isValid() && format == "jpeg";
    if (tooLarge(size) && !decoderScales)
        return QImage();
    if (scaledTo.isValid() && !decoderScales) {
        // Qt's reader would scale a bitmap smoothly at its full size, turning every pixel into
        // 32 bits first: seconds for a large one. Taking every n-th pixel down to four times
        // the size asked for, then smoothing, looks the same at thumbnail size.
        allowLargestPicture(reader);
        QImage full;
        if (!reader.read(&full))
            return QImage();
        return full
            .scaled((scaledTo * 4).boundedTo(full.size()), Qt::IgnoreAspectRatio,
                    Qt::FastTransformation)
            .scaled(scaledTo, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (scaledTo.isValid())
        reader.setScaledSize(scaledTo);
    else
        allowLargestPicture(reader);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QImage readPictureImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    if (IsJpegName(path))
        return decodePicture(bytes, path);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if ((size.isValid() && tooLarge(size)) || !holdsDeclaredPixels(bytes, reader.format()))
        return QImage();
    allowLargestPicture(reader);
    QImage image;
    reader.read(&image);
    return image;
}

QByteArray readPictureFile(const QString& path)
{
    const int kind = ImageKindOfName(path);
    if (kind != BitmapPicture && kind != JpegPicture)
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    // Pictures the viewer could not open are not taken in.
    if (tooLarge(pictureSize(bytes, path)))
        return QByteArray();
    // A small decode proves the data is a picture of its kind without the cost of
    // a full one.
    if (decodePicture(bytes, path, QSize(64, 64)).isNull())
        return QByteArray();
    if (kind == JpegPicture)
        return bytes;
    const QImage bitmap = decodePicture(bytes, path);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (bitmap.isNull() || !bitmap.save(&out, "BMP"))
        return QByteArray();
    return written;
}

void insertPicture(db::Dataset& query, qint64 equipmentId, const QString& fileName,
                   const QString& fileExt, const QByteArray& image)
{
    db::runInTransaction(*query.connection(), [&] {
        query.prepare(u"insert into t_ImageREC(F_mainID,F_fileExt,F_SETimage,F_fileName)"
                      "Values(:mainID,:fileExt,:SETimage,:fileName)"_s);
        query.setParam(u"mainID"_s, equipmentId);
        query.setParam(u"fileExt"_s, fileExt);
        query.setParam(u"SETimage"_s, image);
        query.setParam(u"fileName"_s, fileName);
        query.execSql();
    });
}

} // namespace reg
