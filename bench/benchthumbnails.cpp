/*
 * Builds a fresh SQLite register holding one piece of equipment with count generated JPEG
 * photographs and opens the main window on its pictures page. It times LoadThumbnails against a
 * floor that decodes the same JPEG bytes with QImageReader at the same thumbnail size. A local
 * data module serves as the global dmData while the window lives. The figure is printed only when
 * both the list and the floor produced count items.
 */
#include "benchthumbnails.h"

#include "benchtiming.h"
#include "dmdata.h"
#include "frmmain.h"
#include "schema.h"
#include "thumbnails.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QListWidget>
#include <QPainter>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

namespace {

// A photograph-like picture: gradients and shapes, so the JPEG decoder has real
// work to do.
QByteArray photoJpeg(int seed)
{
    // The 1600 × 1200 size matches the source size given to thumbnailLayout. The seed shifts hues
    // and positions, so seed 5 gets sky hues 185 and 215 and each picture differs.
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1600, 1200);
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 91 + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((seed * 13 + i * 29) % 360, 180, 200, 160));
        painter.drawEllipse(QPoint((i * 173 + seed * 31) % 1600, (i * 97 + seed * 17) % 1200),
                            40 + i * 3, 30 + i * 2);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Saved at JPEG quality 85 into the byte array through the buffer.
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

} // namespace

bool benchThumbnails(const QString& folder, int count)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("thumbnails.db"));
    // The file is removed so each run starts from an empty register.
    QFile::remove(path);
    sqlite3* handle = nullptr; // the connection opens existing files only
    sqlite3_open(path.toUtf8().constData(), &handle);
    sqlite3_close(handle);

    data::TdmData dm;
    data::dmData = &dm;
    db::ConnectionSettings settings;
    settings.database = path;
    dm.ADOcnn.open(settings);
    data::createSchema(dm.ADOcnn);
    data::seedSchema(dm.ADOcnn);
    dm.IsConnected = true;

    QList<QByteArray> pictures;
    dm.ADOcnn.exec(
        QStringLiteral("insert into SETs(F_code,F_name,F_useFlag) values('B-1','泵',0)"));
    // Every picture is attached through F_mainID to the largest F_ID in SETs.
    const qint64 owner = dm.LookupInt(QStringLiteral("select max(F_ID) from SETs"));
    for (int i = 0; i < count; ++i) {
        // The bytes are also kept here, so the floor decodes exactly the bytes stored in the
        // table.
        pictures.append(photoJpeg(i));
        db::Params p;
        p.set(QStringLiteral("main"), owner);
        p.set(QStringLiteral("name"), QStringLiteral("照片%1").arg(i + 1));
        p.set(QStringLiteral("image"), pictures.last());
        dm.ADOcnn.exec(QStringLiteral("insert into t_imageREC(F_mainID,F_FileName,F_FileExt,"
                                      "F_SETimage) values(:main,:name,'.jpg',:image)"),
                       p);
    }

    bool ok = true;
    {
        reg::TFrmMain window;
        window.resize(1024, 768);
        window.show();
        window.ListView1->setCurrentRow(1); // the pictures page

        // The floor: the same pictures decoded by the reader alone, scaled to the
        // same size.
        const QSize target = reg::thumbnailLayout(QSize(1600, 1200)).target().size();
        // decoded is reset inside each repetition, so after timing it reflects the last run only.
        int decoded = 0;
        const double floor = medianMs([&] {
            decoded = 0;
            for (const QByteArray& bytes : pictures) {
                QBuffer buffer;
                buffer.setData(bytes);
                QImageReader reader(&buffer, "jpeg");
                // setScaledSize lets the reader produce the thumbnail size directly, the least
                // work a scaled decode can take.
                reader.setScaledSize(target);
                decoded += reader.read().isNull() ? 0 : 1;
            }
        });
        const double ours = medianMs([&] { window.LoadThumbnails(); });
        // Both the window's item count and the floor's decoded count must equal the number of
        // stored pictures.
        if (window.ListView2->count() != count || decoded != count) {
            std::fprintf(stderr, "thumbnails: %d items, %d decoded, %d pictures\n",
                         int(window.ListView2->count()), decoded, count);
            ok = false;
        } else {
            printLine(QStringLiteral("thumbnails (%1 JPEG pictures of 1600 x 1200)").arg(count),
                      ours, "ms", floor);
        }
    }
    data::dmData = nullptr;
    return ok;
}

} // namespace bench
