/*
 * Checks the picture code that needs no database: where a thumbnail places a picture and how it
 * draws its frames, how file names map to image kinds and suggested names, how damaged or
 * oversized files are refused, and how the viewer zooms, answers keys, loads and exports. The
 * helpers in the anonymous namespace build JPEG files byte by byte, changing the frame header so
 * it declares sizes far beyond the data the file holds. The viewer and dialog tests run their
 * checks inside a scoped modal handler, which is called in place of the dialog's own loop, and
 * then return the result the dialog should end with.
 */
#include "tst_thumbnails.h"

#include "dlgeditcurlist.h"
#include "frmimagedisp.h"
#include "modalrunner.h"
#include "picturestore.h"
#include "scriptedmessages.h"
#include "thumbnails.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using reg::ThumbnailLayout;

// Registered so that ThumbnailLayout can be a QTest data column and be fetched in layout().
Q_DECLARE_METATYPE(reg::ThumbnailLayout)

namespace {

// Encodes the image into a byte array in the given Qt format without touching the file system, so
// the data rows can hold real encoded pictures.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Format_RGB32 gives an opaque image, so a pixel read back compares equal to the fill colour.
QImage solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A JPEG whose header claims a size far beyond what the program decodes in
// full.
QByteArray hugeJpegHeader()
{
    // Qt writes a baseline JPEG by default, so the search is for that frame-header marker; when it
    // is absent, an empty array is returned rather than unchanged bytes.
    QByteArray bytes = encoded(solid(16, 16, Qt::blue), "JPEG");
    const qsizetype sof = bytes.indexOf("\xFF\xC0"_ba);
    if (sof < 0)
        return QByteArray();
    // In the frame header the two-byte segment length and the one-byte precision follow the
    // marker, so height sits at offset 5 and width at offset 7, each big-endian: 30000 is 0x7530,
    // written as the bytes 0x75 and 0x30.
    const char side[] = {char(30000 >> 8), char(30000 & 0xFF)};
    bytes.replace(sof + 5, 2, side, 2); // height
    bytes.replace(sof + 7, 2, side, 2); // width
    return bytes;
}

// A small progressive JPEG whose frame header is changed to declare `size`, coded the way
// `frameMarker` says, with every component at full resolution when `fullChroma`: a file far too
// short for what it declares.
QByteArray progressiveJpegDeclaring(QSize size, uchar frameMarker, bool fullChroma)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Progressive scan writing makes Qt emit the progressive frame-header marker that is searched
    // for below.
    writer.setProgressiveScanWrite(true);
    if (!writer.write(solid(16, 16, Qt::blue)))
        return QByteArray();
    const qsizetype sof = bytes.indexOf("\xFF\xC2"_ba);
    if (sof < 0)
        return QByteArray();
    // Rewriting the second marker byte changes the coding the header declares, as the
    // arithmetic-coded row in unreadableBytes_data does, while the scan data after it stays as
    // written.
    bytes[sof + 1] = char(frameMarker);
    const auto put16 = [&](qsizetype at, int value) {
        bytes[at] = char(value >> 8);
        bytes[at + 1] = char(value & 0xFF);
    };
    put16(sof + 5, size.height());
    put16(sof + 7, size.width());
    // The component count follows the width, and each component then takes three bytes (id,
    // sampling factors, table), so component c has its sampling byte at sof + 10 + 3c + 1; 0x11
    // sets one-by-one sampling, full resolution.
    const int components = bytes.at(sof + 9);
    for (int c = 0; fullChroma && c < components; ++c)
        bytes[sof + 10 + 3 * c + 1] = char(0x11);
    return bytes;
}

// Answers the viewer's file dialog with `path`, and the filter when one is
// given.
widgets::ModalHandler chooseFile(const QString& path, const QString& filter = {})
{
    // Any dialog that is not a QFileDialog is rejected, so this handler can never accept the
    // viewer itself.
    return [path, filter](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return int(QDialog::Rejected);
        if (!filter.isEmpty())
            files->selectNameFilter(filter);
        // Accepting after selecting the path hands that path back to the viewer as the chosen
        // file.
        files->selectFile(path);
        return int(QDialog::Accepted);
    };
}

} // namespace

void TstThumbnails::layout_data()
{
    // Each row maps a picture size to the frame and picture rectangles on the 80 by 80 thumbnail.
    // For 640 by 480 the picture spans 63 by 48 pixels from (8, 16), one pixel inside the frame
    // corner at (7, 15).
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<ThumbnailLayout>("expected");
    // frame x, y, width, height; picture left, top, right, bottom
    QTest::newRow("640 x 480") << QSize(640, 480) << ThumbnailLayout{7, 15, 64, 49, 8, 16, 71, 64};
    // A tall picture is narrowed instead: 300 by 600 spans 32 by 63 pixels from (24, 8).
    QTest::newRow("300 x 600") << QSize(300, 600) << ThumbnailLayout{23, 7, 33, 64, 24, 8, 56, 71};
    QTest::newRow("square") << QSize(500, 500) << ThumbnailLayout{7, 7, 65, 64, 8, 8, 72, 71};
    QTest::newRow("odd remainder")
        << QSize(1000, 333) << ThumbnailLayout{7, 28, 64, 22, 8, 29, 71, 50};
    // A very wide picture still keeps a frame one pixel high, and its picture top and bottom are
    // both 40.
    QTest::newRow("thinner than a pixel")
        << QSize(5000, 10) << ThumbnailLayout{7, 39, 64, 1, 8, 40, 71, 40};
    // A zero size expects the default-constructed layout.
    QTest::newRow("no picture") << QSize(0, 0) << ThumbnailLayout{};
}

void TstThumbnails::layout()
{
    QFETCH(QSize, picture);
    QFETCH(ThumbnailLayout, expected);
    QCOMPARE(reg::thumbnailLayout(picture), expected);
}

void TstThumbnails::frames()
{
    const QColor face(212, 208, 200);
    const QColor grey(128, 128, 128);
    // The picture passed in is 63 by 48, the area the 640 by 480 layout row gives, so the
    // coordinates below come straight from that row.
    const QImage thumb = reg::composeThumbnail(solid(63, 48, Qt::red), QSize(640, 480), face);
    QCOMPARE(thumb.size(), QSize(80, 80));
    auto at = [&](int x, int y) { return QColor(thumb.pixel(x, y)); };
    // The raised outer frame: white above and left, grey below and right.
    QCOMPARE(at(40, 0), QColor(Qt::white));
    QCOMPARE(at(0, 40), QColor(Qt::white));
    QCOMPARE(at(40, 79), grey);
    QCOMPARE(at(79, 40), grey);
    QCOMPARE(at(79, 0), QColor(Qt::white)); // where the top edge starts
    QCOMPARE(at(0, 79), grey);              // where the bottom edge starts
    // The sunken frame from (7, 15) to (71, 64): grey above and left, white below
    // and right.
    QCOMPARE(at(40, 15), grey);
    // (71, 15) grey and (7, 64) white fix which edge owns each corner of the sunken frame.
    QCOMPARE(at(71, 15), grey);
    QCOMPARE(at(7, 40), grey);
    QCOMPARE(at(7, 64), QColor(Qt::white));
    QCOMPARE(at(40, 64), QColor(Qt::white));
    QCOMPARE(at(71, 40), QColor(Qt::white));
    // The picture fills (8, 16) up to, not including, (71, 64); the face shows
    // around it.
    QCOMPARE(at(8, 16), QColor(Qt::red));
    QCOMPARE(at(70, 63), QColor(Qt::red));
    QCOMPARE(at(40, 14), face);
    QCOMPARE(at(40, 65), face);
    QCOMPARE(at(3, 3), face);
}

void TstThumbnails::kinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("jpeg");
    // Extensions match without regard to case and only after the last dot; a bare name such as
    // "jpg" has no extension and gives kind 0, as png does.
    QTest::newRow("jpg") << u"铭牌.jpg"_s << 2 << true;
    QTest::newRow("JPG in capitals") << u"铭牌.JPG"_s << 2 << true;
    QTest::newRow("jpeg") << u"a.Jpeg"_s << 2 << true;
    QTest::newRow("bmp") << u"a.BMP"_s << 1 << false;
    QTest::newRow("gif") << u"a.GIF"_s << 3 << false;
    QTest::newRow("png") << u"a.png"_s << 0 << false;
    QTest::newRow("only the last extension counts") << u"a.jpg.bak"_s << 0 << false;
    QTest::newRow("none") << u"jpg"_s << 0 << false;
}

void TstThumbnails::kinds()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, jpeg);
    QCOMPARE(reg::ImageKindOfName(name), kind);
    QCOMPARE(reg::IsJpegName(name), jpeg);
}

void TstThumbnails::names_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("extension");
    // The suggested name is the file name up to its first dot, so the dot in the folder x.y does
    // not count; the extension is the last suffix with its dot and its case kept.
    QTest::newRow("two dots") << u"/tmp/a.b.jpg"_s << u"a"_s << u".jpg"_s;
    QTest::newRow("capitals and blanks") << u"/tmp/x.y/泵 正面.JPG"_s << u"泵 正面"_s << u".JPG"_s;
    QTest::newRow("no extension") << u"/tmp/picture"_s << u"picture"_s << QString();
}

void TstThumbnails::names()
{
    QFETCH(QString, path);
    QFETCH(QString, suggested);
    QFETCH(QString, extension);
    QCOMPARE(reg::suggestedPictureName(path), suggested);
    QCOMPARE(reg::pictureExtension(path), extension);
}

void TstThumbnails::unreadableBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    const QByteArray jpeg = encoded(solid(320, 240, Qt::green), "JPEG");
    // Every row must be refused by the name-driven readers; the JPEG named .bmp is refused where
    // the name chooses the format, but readPictureImage reads it by content.
    QTest::newRow("zero bytes") << QByteArray() << u"a.bmp"_s;
    QTest::newRow("text named .jpg") << "not a picture at all"_ba << u"a.jpg"_s;
    QTest::newRow("a JPEG named .bmp") << jpeg << u"a.bmp"_s;
    // Twenty bytes keep the start of the header but none of the picture data.
    QTest::newRow("a JPEG cut after its header") << jpeg.left(20) << u"a.jpg"_s;
    // Decoding either would hold the coefficients of the whole picture, more than a gigabyte.
    QTest::newRow("a progressive JPEG of a few hundred bytes declaring 189 megapixels")
        << progressiveJpegDeclaring(QSize(7680, 24596), 0xC2, false) << u"a.jpg"_s;
    // The decoder passes over bytes between segments that are no marker.
    QByteArray strayBytes = progressiveJpegDeclaring(QSize(7680, 24596), 0xC2, false);
    // The three bytes are inserted just before the marker, so the frame header itself is
    // unchanged.
    strayBytes.insert(strayBytes.indexOf("\xFF\xC2"_ba), "\0\x01\x02"_ba);
    QTest::newRow("the same with stray bytes before its frame header") << strayBytes << u"a.jpg"_s;
    QTest::newRow("an arithmetic-coded progressive JPEG declaring 150 megapixels, 4:4:4")
        << progressiveJpegDeclaring(QSize(15000, 10000), 0xCA, true) << u"a.jpg"_s;
    const QByteArray bitmap = encoded(solid(300, 200, Qt::red), "BMP");
    // Cutting 3000 bytes from the end leaves the header's declared size intact while the pixel
    // rows run short.
    QTest::newRow("a bitmap missing its last rows")
        << bitmap.left(bitmap.size() - 3000) << u"a.bmp"_s;
}

void TstThumbnails::unreadableBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    // The builders return an empty array when they cannot find their marker; this guard keeps such
    // a row from passing only because empty input is refused.
    QVERIFY(!bytes.isEmpty() || QTest::currentDataTag() == "zero bytes"_ba);
    QVERIFY(reg::pictureThumbnail(bytes, name, Qt::gray).isNull());
    QVERIFY(reg::decodePicture(bytes, name).isNull());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The same bytes go into a file with the row's name, so the path-based readers see the same
    // input.
    file.write(bytes);
    file.close();
    QVERIFY(reg::readPictureFile(path).isEmpty());
    // The viewer shows a file by what it holds, whatever its name.
    const bool jpegNamedBitmap = QTest::currentDataTag() == "a JPEG named .bmp"_ba;
    QCOMPARE(reg::readPictureImage(path).isNull(), !jpegNamedBitmap);
}

void TstThumbnails::zoom()
{
    reg::TfrmImageDisp viewer;
    QImage picture = solid(200, 100, Qt::yellow);
    QString result;
    // The inner lambda lets QCOMPARE, which returns from its own function on failure, run inside a
    // handler that must return an int; the handler then rejects, so ShowPicture returns false.
    widgets::ScopedModalHandler modal([&](QDialog&) {
        [&] {
            // Zoom index 9 is the 100% step; six steps up reach 1000%, the top step, where ActMax
            // is disabled and the 200 by 100 picture shows at 2000 by 1000.
            QCOMPARE(viewer.ZoomIndex, 9);
            QCOMPARE(viewer.StatusPanel(1)->text(), u"泵.jpg"_s);
            QCOMPARE(viewer.StatusPanel(2)->text(), u"200x100"_s);
            QCOMPARE(viewer.StatusPanel(3)->text(), u"100%"_s);
            for (int i = 0; i < 6; ++i)
                viewer.ActMax->trigger();
            QCOMPARE(viewer.StatusPanel(3)->text(), u"1000%"_s);
            QCOMPARE(viewer.Panel1->size(), QSize(2000, 1000));
            QVERIFY(!viewer.ActMax->isEnabled());
            QVERIFY(viewer.ActMin->isEnabled());
            // ActOld goes back to 100% and enables both zoom actions again.
            viewer.ActOld->trigger();
            QVERIFY(viewer.ActMax->isEnabled());
            QVERIFY(viewer.ActMin->isEnabled());
            QCOMPARE(viewer.Panel1->size(), QSize(200, 100));
            // Eight steps down from index 9 reach index 1, 5%, the lowest, so the 200 by 100
            // picture shows at 10 by 5.
            for (int i = 0; i < 8; ++i)
                viewer.ActMin->trigger();
            QCOMPARE(viewer.ZoomIndex, 1);
            QCOMPARE(viewer.StatusPanel(3)->text(), u"5%"_s);
            QCOMPARE(viewer.Panel1->size(), QSize(10, 5));
            QVERIFY(!viewer.ActMin->isEnabled());
            // After a reset one step down is 70%: 200 × 0.7 = 140 and 100 × 0.7 = 70.
            viewer.ActOld->trigger();
            QVERIFY(viewer.ActMin->isEnabled());
            viewer.ActMin->trigger();
            QCOMPARE(viewer.Panel1->size(), QSize(140, 70)); // 0.7 of the picture, truncated
        }();
        return int(QDialog::Rejected);
    });
    QVERIFY(!viewer.ShowPicture(u"泵.jpg"_s, picture, result));
    // A rejected viewer leaves the result as the name it was given.
    QCOMPARE(result, u"泵.jpg"_s);
}

void TstThumbnails::viewerKeys()
{
    reg::TfrmImageDisp viewer;
    QImage picture = solid(50, 40, Qt::cyan);
    QString result;
    widgets::ScopedModalHandler modal([&](QDialog&) {
        [&] {
            viewer.show();
            viewer.ActMax->trigger();
            // Space after zooming in returns to index 9 and the picture's own size.
            QTest::keyClick(viewer.ScrollBox1, Qt::Key_Space);
            QCOMPARE(viewer.ZoomIndex, 9);
            QCOMPARE(viewer.Panel1->size(), QSize(50, 40));
            // Escape leaves the viewer open while it is not full screen.
            QTest::keyClick(viewer.ScrollBox1, Qt::Key_Escape);
            QVERIFY(viewer.isVisible());
            viewer.ActFull->trigger();
            QVERIFY(viewer.FullScreen);
            QVERIFY(viewer.ToolBar1->isHidden());
            QTest::keyClick(viewer.ScrollBox1, Qt::Key_Escape);
            QVERIFY(!viewer.FullScreen);
            QVERIFY(!viewer.ToolBar1->isHidden());
            QVERIFY(viewer.isVisible());
        }();
        // Triggering ActSave sets the viewer's result, which the handler hands back; ShowPicture
        // then returns true and the caller's picture keeps its 50 by 40 size.
        viewer.ActSave->trigger();
        return viewer.result();
    });
    QVERIFY(viewer.ShowPicture(u"a.bmp"_s, picture, result));
    QCOMPARE(result, u"a.bmp"_s);
    QCOMPARE(picture.size(), QSize(50, 40));
}

void TstThumbnails::viewerLoad()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(u"新图.jpg"_s);
    QVERIFY(solid(30, 20, Qt::magenta).save(good, "JPEG"));
    const QString broken = dir.filePath(u"坏图.jpg"_s);
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JFIF? no");
    }
    // Message boxes raised during the test are read back through messages.texts() and
    // messages.log().
    ScriptedMessages messages;
    reg::TfrmImageDisp viewer;
    QImage picture = solid(10, 10, Qt::black);
    QString result;
    {
        widgets::ScopedModalHandler files(chooseFile(broken));
        // ActAddExecute is called directly, outside any viewer loop, so only the file dialog needs
        // a handler; after the failed read LoadedFile must stay empty.
        viewer.ActAddExecute();
    }
    QCOMPARE(messages.texts(), QStringList{reg::pictureReadError(broken)});
    QVERIFY(viewer.LoadedFile.isEmpty());
    // One handler serves two dialogs: the viewer's own loop, and the file dialog that ActAdd opens
    // inside it, told apart by address and answered with the good file.
    widgets::ScopedModalHandler modal([&](QDialog& dialog) {
        if (&dialog != &viewer)
            return chooseFile(good)(dialog);
        viewer.ActAdd->trigger();
        [&] {
            QCOMPARE(viewer.PictureName, good);
            QCOMPARE(viewer.LoadedFile, good);
            QCOMPARE(viewer.StatusPanel(2)->text(), u"30x20"_s);
        }();
        return int(QDialog::Accepted);
    });
    // The accepted viewer returns the loaded path as its result and replaces the caller's picture
    // with the 30 by 20 image.
    QVERIFY(viewer.ShowPicture(u"旧图.bmp"_s, picture, result));
    QCOMPARE(result, good);
    QCOMPARE(picture.size(), QSize(30, 20));
    // A header claiming a picture too large to hold is refused before it is
    // decoded.
    const QString huge = dir.filePath(u"huge.jpg"_s);
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(hugeJpegHeader());
    }
    QVERIFY(reg::readPictureImage(huge).isNull());
    QVERIFY(reg::readPictureFile(huge).isEmpty());
    // Its thumbnail is decoded scaled down, quickly, whatever the truncated data
    // yields.
    QElapsedTimer timer;
    timer.start();
    // The thumbnail itself is ignored; only the time is checked, and the elapsed milliseconds are
    // printed when it exceeds two seconds.
    reg::pictureThumbnail(hugeJpegHeader(), u"huge.jpg"_s, Qt::gray);
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TstThumbnails::largePictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("progressive");
    // At four bytes per pixel, 8064 × 6048 is 195,084,288 bytes and 9000 × 8000 is 288,000,000,
    // and each must still decode at full size.
    QTest::newRow("48.8 megapixels, a phone camera's") << QSize(8064, 6048) << false;
    // In colour more than the image reader holds by default.
    QTest::newRow("72 megapixels") << QSize(9000, 8000) << false;
    QTest::newRow("48.8 megapixels, progressive") << QSize(8064, 6048) << true;
}

void TstThumbnails::largePictures()
{
    QFETCH(QSize, size);
    QFETCH(bool, progressive);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"photo.jpg"_s);
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QImageWriter writer(path, "jpeg");
        // Quality 5 on a single-colour image keeps the files small while their declared size stays
        // large.
        writer.setQuality(5);
        writer.setProgressiveScanWrite(progressive);
        QVERIFY(writer.write(image));
    }
    const QByteArray stored = reg::readPictureFile(path);
    QVERIFY(!stored.isEmpty());
    // Both the byte reader and the path reader must return the full size.
    QCOMPARE(reg::decodePicture(stored, u"photo.jpg"_s).size(), size);
    QCOMPARE(reg::readPictureImage(path).size(), size);
}

void TstThumbnails::exportFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // The chosen filter decides the format and extension written: the bitmap filter replaces .png
    // or adds .bmp, and the JPEG filter turns .jpeg into .jpg while inner dots stay.
    QTest::newRow("bitmap, whatever was typed") << u"pic.png"_s << 1 << u"pic.bmp"_s << "bmp"_ba;
    QTest::newRow("bitmap without extension") << u"pic"_s << 1 << u"pic.bmp"_s << "bmp"_ba;
    QTest::newRow("jpeg keeps inner dots") << u"a.b.jpeg"_s << 0 << u"a.b.jpg"_s << "jpeg"_ba;
}

void TstThumbnails::exportFile()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    ScriptedMessages messages;
    reg::TfrmImageDisp viewer;
    QImage picture = solid(40, 30, Qt::darkGreen);
    viewer.Image1->setImage(picture);
    const QStringList filters{u"JPEG 图片 (*.jpg *.jpeg)"_s, u"位图文件 (*.bmp)"_s};
    {
        // The filter text must equal one the viewer's dialog offers for selectNameFilter to pick
        // it.
        widgets::ScopedModalHandler files(chooseFile(dir.filePath(typed), filters[filter]));
        viewer.ActExportExecute();
    }
    QVERIFY(messages.log().isEmpty());
    // Exactly one file is written, under the expected name, and its content has the filter's
    // format whatever name was typed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QImageReader reader(dir.filePath(written));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(40, 30));
    // exportFileName with true swaps only the last extension for .bmp.
    QCOMPARE(reg::exportFileName(u"/x/a.b.jpeg"_s, true), u"/x/a.b.bmp"_s);
}

void TstThumbnails::nameDialog()
{
    // A file in the images folder beside the executable makes one name already taken; the process
    // id in the name keeps parallel runs apart.
    const QDir images(QDir(QCoreApplication::applicationDirPath()).filePath(u"images"_s));
    QVERIFY(images.mkpath(u"."_s));
    const QString taken = u"已有图片-%1"_s.arg(QCoreApplication::applicationPid());
    QFile file(images.filePath(taken));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ScriptedMessages messages;
    reg::TDLGeditCurList dialog;
    QCOMPARE(dialog.windowTitle(), u"批量修改当前列"_s);
    dialog.SetPrompt(u"请输入图片的名称："_s);
    QCOMPARE(dialog.Label1->text(), u"请输入图片的名称："_s);
    QString answer;
    widgets::ScopedModalHandler modal([&](QDialog&) {
        [&] { QCOMPARE(dialog.edtCurValue->text(), u"a"_s); }();
        // Each refused name is tried in turn; if the dialog ever accepted one, the handler returns
        // at once and the message and answer checks below fail.
        for (const QString& refused : {u"   "_s, taken}) {
            dialog.edtCurValue->setText(refused);
            dialog.btnOk->click();
            if (dialog.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
        }
        // The accepted answer keeps its leading, trailing and inner spaces.
        dialog.edtCurValue->setText(u" 新 名 "_s);
        dialog.btnOk->click();
        return dialog.result();
    });
    answer = dialog.AskName(u"a"_s);
    // The file is removed before the comparisons, since a failing QCOMPARE returns early and would
    // leave it behind.
    file.remove();
    // AskName leaves the title changed, while a cancelled AskValue returns an empty string and
    // keeps the original title.
    QCOMPARE(dialog.windowTitle(), u"提示 "_s);
    QCOMPARE(messages.texts(),
             (QStringList{u"当前输入不能为空！"_s, u"当前文件名已经存在，请更换图片名！"_s}));
    QCOMPARE(answer, u" 新 名 "_s);

    reg::TDLGeditCurList cancelled;
    widgets::ScopedModalHandler cancel([](QDialog&) { return int(QDialog::Rejected); });
    QCOMPARE(cancelled.AskValue(u"值"_s), QString());
    QCOMPARE(cancelled.windowTitle(), u"批量修改当前列"_s);
}
