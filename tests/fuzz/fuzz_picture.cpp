// A picture file as adding a picture takes it: read and checked for storage (size from the
// header, a trial decode, a bitmap written again), the message when it is refused, the thumbnail
// of what was stored, and the viewer's full decode. The first byte picks the file's name, whose
// extension says how it is decoded.

#include "fuzzsupport.h"
#include "picturestore.h"
#include "thumbnails.h"

#include <QColor>
#include <QFileInfo>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    fuzz::InputReader input(data, size);
    static const QStringList names{u"photo.jpg"_s, u"scan.bmp"_s, u"IMG_0001.JPEG"_s,
                                   u"plan.BMP"_s};
    const QString name = names.at(input.choice(int(names.size())));
    const QString path = fuzz::writeScratchFile(name, input.rest());

    const QByteArray stored = reg::readPictureFile(path);
    if (stored.isEmpty()) {
        reg::pictureReadError(QFileInfo(path).fileName(), reg::pictureFileSize(path));
        return 0;
    }
    if (reg::pictureThumbnail(stored, name, QColor(240, 240, 240)).isNull())
        fuzz::fail(u"a picture that was taken in has no thumbnail"_s);
    if (reg::readPictureImage(path).isNull())
        fuzz::fail(u"a picture that was taken in does not show in the viewer"_s);
    return 0;
}
