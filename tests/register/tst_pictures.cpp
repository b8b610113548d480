/*
 * Tests the picture page of the main register window: which thumbnails it lists for the current
 * equipment, and the add, rename, delete and view commands with their refusals and failures.
 * Before each test, init opens a fresh data module in a temporary directory and adds two equipment
 * rows. Tests then seed t_imageREC rows through SQL and open the window on its pictures page. A
 * Dialogs handler answers each modal dialog with a per-type script, while ScriptedMessages records
 * every message shown so its text and kind can be compared. After each test, cleanup resets the
 * global data module pointer, operator, end request and config path so no test inherits another's
 * state.
 */
#include "tst_pictures.h"

#include "appvalues.h"
#include "corva.h"
#include "datamodule.h"
#include "dberror.h"
#include "dlgeditcurlist.h"
#include "dmdata.h"
#include "endrequest.h"
#include "frmimagedisp.h"
#include "frmmain.h"
#include "modalrunner.h"
#include "picturestore.h"
#include "scriptedmessages.h"
#include "thumbnails.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// Expected text when a database write fails, as in the over-long name rows of addFails and rename.
const QString SaveFailed = u"保存失败，请检测数据库连接！"_s;

// Produces the bytes of a solid-colour picture of the given size, encoded in memory through a
// QBuffer so tests can store it as a row's image or write it to a file.
QByteArray encoded(int width, int height, const QColor& colour, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Default picture for rows that only need a valid JPEG; its 64x48 size is what itemRowStep expects
// the viewer's status panel to show.
QByteArray jpeg(const QColor& colour = Qt::red)
{
    return encoded(64, 48, colour, "JPEG");
}

// Labels are collected in list order, so comparisons check both which pictures are shown and their
// order.
QStringList itemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Renders the icon at 80x80 and samples only its centre pixel, so thumbnails are compared by one
// colour rather than by exact image data.
QColor iconCentre(const QListWidgetItem* item)
{
    return QColor(item->icon().pixmap(80, 80).toImage().pixel(40, 40));
}

// JPEG compression shifts a solid red slightly, so red is judged by loose thresholds instead of
// equality.
bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// Builds the error messages expected for unreadable pictures, one per name in the given order,
// each name including its stored extension.
QList<ShownMessage> readErrors(const QStringList& names)
{
    QList<ShownMessage> shown;
    for (const QString& name : names)
        shown.append({reg::pictureReadError(name), corva::Error});
    return shown;
}

// Each dialog the command opens goes to the matching script; any other dialog
// fails the test.
struct Dialogs
{
    // Each script returns the dialog result the command will see; an empty script means that
    // dialog type is unexpected.
    std::function<int(QFileDialog&)> files;
    std::function<int(reg::TDLGeditCurList&)> name;
    std::function<int(reg::TfrmImageDisp&)> viewer;
    // Counts every dialog opened, including unexpected ones, so tests can assert how many the
    // command showed.
    int opened = 0;

    // Dialogs are matched by type. One with no script for its type fails the test but is still
    // rejected, so the command under test can return and the test can finish.
    widgets::ModalHandler handler()
    {
        return [this](QDialog& dialog) {
            ++opened;
            if (auto* d = qobject_cast<QFileDialog*>(&dialog); d && files)
                return files(*d);
            if (auto* d = qobject_cast<reg::TDLGeditCurList*>(&dialog); d && name)
                return name(*d);
            if (auto* d = qobject_cast<reg::TfrmImageDisp*>(&dialog); d && viewer)
                return viewer(*d);
            QTest::qFail("an unexpected dialog was opened", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        };
    }
};

// Selects the path in the file dialog and accepts it, as a user picking that file would.
std::function<int(QFileDialog&)> choose(const QString& path)
{
    return [path](QFileDialog& files) {
        files.selectFile(path);
        return int(QDialog::Accepted);
    };
}

// Types the answer into the name dialog and presses "确定"; a null answer
// cancels.
std::function<int(reg::TDLGeditCurList&)> answer(const QString& text)
{
    return [text](reg::TDLGeditCurList& dialog) {
        if (text.isNull())
            return int(QDialog::Rejected);
        // Returning the dialog's own result after the OK click lets the dialog's OK handling
        // decide whether the answer was accepted.
        dialog.edtCurValue->setText(text);
        dialog.btnOk->click();
        return dialog.result();
    };
}

} // namespace

TstPictures::TstPictures() = default;
TstPictures::~TstPictures() = default;

void TstPictures::init()
{
    // A new directory per test gives each test an empty database.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        // Opening can throw DbError; its message becomes the test failure instead of an uncaught
        // exception.
        m_dm = eqtest::openDataModule(*m_dir);
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    // The pump is added first and is the equipment the pictures page shows on opening; the valve
    // is the next record.
    m_pump = addEquipment(u"P-1"_s);
    m_valve = addEquipment(u"V-2"_s);
}

void TstPictures::cleanup()
{
    // The global pointer is cleared before the module it points to is destroyed, so it never
    // refers to a freed object.
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::ClearEndRequest();
    app::SetConfigPath(QString());
}

qint64 TstPictures::addEquipment(const QString& code)
{
    db::Params p;
    p.set(u"code"_s, code);
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_useFlag) values(:code,'设备',0)"_s, p);
    // Reading max(F_ID) relies on the row just inserted having the highest id, which holds because
    // each test starts with an empty table.
    const qint64 id = m_dm->LookupInt(u"select max(F_ID) from SETs"_s);
    // The link key differs from F_ID, so pictures filed under the wrong key would
    // show.
    m_dm->ADOcnn.exec(u"update SETs set F_cltID = F_ID + 100 where F_ID = "_s
                      + QString::number(id));
    return id;
}

// Files a picture under the equipment's F_ID through F_mainID and returns the new row's F_ID, read
// back as the largest id.
qint64 TstPictures::addPictureRow(qint64 mainId, const QString& name, const QString& ext,
                                  const QByteArray& image)
{
    db::Params p;
    p.set(u"main"_s, mainId);
    p.set(u"name"_s, name);
    p.set(u"ext"_s, ext);
    p.set(u"image"_s, image);
    m_dm->ADOcnn.exec(u"insert into t_imageREC(F_mainID,F_FileName,F_FileExt,F_SETimage) "
                      "values(:main,:name,:ext,:image)"_s,
                      p);
    return m_dm->LookupInt(u"select max(F_ID) from t_imageREC"_s);
}

std::unique_ptr<reg::TFrmMain> TstPictures::showPicturesPage()
{
    // The window is shown so its list views lay out, which the icon checks depend on.
    auto window = std::make_unique<reg::TFrmMain>();
    window->show();
    // Row 1 of the first list selects detail page 2, the pictures page, as thumbnails asserts.
    window->ListView1->setCurrentRow(1);
    return window;
}

// The path is returned even if the file could not be opened, in which case reading it later fails.
QString TstPictures::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void TstPictures::thumbnails()
{
    // A 640x480 red picture scaled into a thumbnail still has a red centre.
    addPictureRow(m_pump, u"正面"_s, u".JPG"_s, encoded(640, 480, Qt::red, "JPEG"));
    // Unreadable GIF content is still listed, with a placeholder icon and no error.
    addPictureRow(m_pump, u"动图"_s, u".gif"_s, "GIF89a whatever"_ba);
    // Rows with unreadable or empty bytes are left out of the list and reported as read errors
    // instead.
    addPictureRow(m_pump, u"坏的"_s, u".jpg"_s, "no picture here"_ba);
    addPictureRow(m_pump, u"空的"_s, u".bmp"_s, QByteArray());
    // A 300x600 portrait picture keeps a green centre once fitted into the square icon.
    addPictureRow(m_pump, u"铭牌"_s, u".bmp"_s, encoded(300, 600, Qt::green, "BMP"));
    // The valve's picture must not appear while the pump is current.
    addPictureRow(m_valve, u"别家"_s, u".jpg"_s, jpeg());
    ScriptedMessages messages;
    auto w = showPicturesPage();
    QCOMPARE(w->DetailPage, 2);
    QCOMPARE(itemTexts(w->ListView2), (QStringList{u"正面"_s, u"动图"_s, u"铭牌"_s}));
    // Errors come in row order and name the file by its stored name plus extension, as in 坏的.jpg.
    QCOMPARE(messages.log(), readErrors({u"坏的.jpg"_s, u"空的.bmp"_s}));
    QVERIFY(isRed(iconCentre(w->ListView2->item(0))));
    // The GIF icon is expected to be the placeholder composed over the window's button colour,
    // sampled at the same centre point.
    const QImage placeholder = reg::composeThumbnail(
        reg::gifPlaceholder(), reg::gifPlaceholder().size(), w->palette().color(QPalette::Button));
    QCOMPARE(iconCentre(w->ListView2->item(1)), QColor(placeholder.pixel(40, 40)));
    QCOMPARE(iconCentre(w->ListView2->item(2)), QColor(Qt::green));
    QVERIFY(w->action(u"Action907"_s)->isVisible());
    QVERIFY(w->action(u"Action907"_s)->isEnabled());
    QVERIFY(!w->action(u"Action904"_s)->isVisible());
}

void TstPictures::followsEquipment()
{
    addPictureRow(m_pump, u"泵"_s, u".jpg"_s, jpeg());
    addPictureRow(m_valve, u"阀一"_s, u".jpg"_s, jpeg());
    addPictureRow(m_valve, u"阀二"_s, u".jpg"_s, jpeg());
    ScriptedMessages messages;
    auto w = showPicturesPage();
    QCOMPARE(itemTexts(w->ListView2), QStringList{u"泵"_s});
    // Moving the main dataset to the next record, the valve, reloads the list with that
    // equipment's pictures.
    w->QryMain.next();
    QCOMPARE(itemTexts(w->ListView2), (QStringList{u"阀一"_s, u"阀二"_s}));
    // Away from the page the list is left alone; back on it, it shows the current
    // equipment.
    w->ListView1->setCurrentRow(0);
    w->QryMain.first();
    w->ListView1->setCurrentRow(1);
    QCOMPARE(itemTexts(w->ListView2), QStringList{u"泵"_s});
    // Searching for a code that matches no equipment leaves none current; the search runs later,
    // so the test waits for it before checking that the list is empty.
    w->ComboBox1->setCurrentIndex(0);
    w->Edit1->setText(u"无此编号"_s);
    QTRY_VERIFY(!w->searchPending());
    QCOMPARE(w->ListView2->count(), 0);
    QVERIFY(messages.log().isEmpty());
}

void TstPictures::itemRowStep_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("rename") << u"Action907"_s;
    QTest::newRow("delete") << u"Action903"_s;
    QTest::newRow("view") << u"Action902"_s;
}

// Runs each command on the selected picture to check it acts on that list row, not on the stored
// row at the same position.
void TstPictures::itemRowStep()
{
    QFETCH(QString, command);
    const qint64 first = addPictureRow(m_pump, u"一"_s, u".jpg"_s, jpeg());
    // This unreadable row is skipped, so list row 1 is the third stored picture, not the second.
    addPictureRow(m_pump, u"二"_s, u".jpg"_s, "broken"_ba);
    const qint64 third = addPictureRow(m_pump, u"三"_s, u".jpg"_s, jpeg(Qt::blue));
    ScriptedMessages messages;
    auto w = showPicturesPage();
    QCOMPARE(itemTexts(w->ListView2), (QStringList{u"一"_s, u"三"_s}));
    // Drops the load-time read error for 二, so only messages from the command are compared.
    messages.clear();
    w->ListView2->setCurrentRow(1);

    Dialogs dialogs;
    dialogs.name = [](reg::TDLGeditCurList& d) {
        // QCOMPARE returns from the enclosing function on failure, so it is wrapped in a lambda
        // that is called at once. The script then still returns a dialog result and the command
        // can finish.
        [&] { QCOMPARE(d.edtCurValue->text(), u"三"_s); }();
        return answer(u"叁"_s)(d);
    };
    dialogs.viewer = [](reg::TfrmImageDisp& viewer) {
        [&] {
            QCOMPARE(viewer.PictureName, u"三.jpg"_s);
            QCOMPARE(viewer.StatusPanel(2)->text(), u"64x48"_s);
        }();
        return int(QDialog::Rejected);
    };
    widgets::ScopedModalHandler modal(dialogs.handler());
    // Delete asks for confirmation instead of opening a dialog; the scripted Yes lets it go ahead.
    if (command == u"Action903"_s)
        messages.pushAnswer(corva::Yes);
    w->action(command)->trigger();

    const auto nameOf = [&](qint64 id) {
        return m_dm->LookupText(u"select F_FileName from t_imageREC where F_ID = "_s
                                + QString::number(id));
    };
    QCOMPARE(nameOf(first), u"一"_s);
    if (command == u"Action907"_s) {
        QCOMPARE(nameOf(third), u"叁"_s);
        QCOMPARE(itemTexts(w->ListView2), (QStringList{u"一"_s, u"叁"_s}));
        QVERIFY(messages.log().isEmpty());
    } else if (command == u"Action903"_s) {
        QCOMPARE(m_dm->LookupInt(u"select count(*) from t_imageREC where F_ID = "_s
                                 + QString::number(third)),
                 0);
        QCOMPARE(itemTexts(w->ListView2), QStringList{u"一"_s});
        const QList<ShownMessage> shown{{u"真的要删除当前图片 “三”吗？"_s, corva::Question}};
        // After the delete the list is reloaded, which reads the broken row again and reports
        // 二.jpg once more.
        QCOMPARE(messages.log(), shown + readErrors({u"二.jpg"_s}));
    } else {
        QCOMPARE(nameOf(third), u"三"_s);
        QVERIFY(messages.log().isEmpty());
    }
    // Delete opens no dialog, only a message box; rename and view each open exactly one.
    QCOMPARE(dialogs.opened, command == u"Action903"_s ? 0 : 1);
}

// Columns: file name on disk, its bytes, the name the prompt should suggest, the name typed, and
// the extension to be stored.
void TstPictures::addPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("extension");

    // The suggestion stops at the first dot and the extension starts at the last: a.b.jpg gives a
    // and .jpg.
    QTest::newRow("two dots") << u"a.b.jpg"_s << jpeg() << u"a"_s << u"a"_s << u".jpg"_s;
    // The extension keeps its case (.BMP), and the typed name is stored with its blanks, quotes
    // and dots untouched.
    QTest::newRow("quotes, dots and blanks kept")
        << u"铭牌.BMP"_s << encoded(20, 10, Qt::green, "BMP") << u"铭牌"_s
        << u" O'Neil \"泵\" v1.2 "_s << u".BMP"_s;
}

void TstPictures::addPicture()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suggested);
    QFETCH(QString, typed);
    QFETCH(QString, extension);
    const QString path = writeFile(file, bytes);
    ScriptedMessages messages;
    auto w = showPicturesPage();
    Dialogs dialogs;
    dialogs.files = [&](QFileDialog& files) {
        [&] {
            // Each filter's label names the kind of file its patterns match.
            const QStringList expected{u"图片文件 (*.bmp *.jpg *.jpeg)"_s,
                                       u"JPEG 图片 (*.jpg *.jpeg)"_s, u"位图文件 (*.bmp)"_s};
            QCOMPARE(files.nameFilters(), expected);
        }();
        return choose(path)(files);
    };
    dialogs.name = [&](reg::TDLGeditCurList& d) {
        [&] {
            QCOMPARE(d.windowTitle(), u"提示 "_s);
            QCOMPARE(d.Label1->text(), u"请输入图片的名称："_s);
            QCOMPARE(d.edtCurValue->text(), suggested);
        }();
        return answer(typed)(d);
    };
    widgets::ScopedModalHandler modal(dialogs.handler());
    w->action(u"Action901"_s)->trigger();
    // One file dialog and one name prompt.
    QCOMPARE(dialogs.opened, 2);
    QVERIFY(messages.log().isEmpty());

    db::Dataset& row = m_dm->QryPub;
    QVERIFY(m_dm->OpenQuery(u"select * from t_imageREC"_s, row));
    QCOMPARE(row.recordCount(), 1);
    QCOMPARE(row.field(u"F_mainID"_s).asInteger(), m_pump);
    QCOMPARE(row.field(u"F_FileName"_s).asString(), typed);
    QCOMPARE(row.field(u"F_FileExt"_s).asString(), extension);
    const QByteArray stored = row.field(u"F_SETimage"_s).asBytes();
    // JPEG files must be stored byte for byte; for a bitmap the test only requires the stored
    // bytes to decode as BMP at the file's size.
    if (reg::IsJpegName(file))
        QCOMPARE(stored, bytes); // the file's own bytes
    else
        QCOMPARE(QImage::fromData(stored, "BMP").size(), QImage::fromData(bytes).size());
    QCOMPARE(itemTexts(w->ListView2), QStringList{typed});
}

void TstPictures::addFails_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");

    // A 51-character name, which the database refuses when the row is saved.
    const QString tooLong(51, u'长');
    QTest::newRow("not a picture") << u"文本.jpg"_s << "hello"_ba << u"x"_s
                                   << QStringList{reg::pictureReadError(u"文本.jpg"_s)};
    QTest::newRow("zero bytes") << u"空.bmp"_s << QByteArray() << u"x"_s
                                << QStringList{reg::pictureReadError(u"空.bmp"_s)};
    // The first 70 bytes of a bitmap keep the header but cut off the pixel data.
    QTest::newRow("truncated bitmap") << u"半.bmp"_s << encoded(40, 40, Qt::red, "BMP").left(70)
                                      << u"x"_s << QStringList{reg::pictureReadError(u"半.bmp"_s)};
    // The header claims 400 000 rows of 40 pixels; the file holds 40 of them.
    QByteArray tall = encoded(40, 40, Qt::red, "BMP");
    // Offset 22 of a BMP file is the height field, written little-endian as the format stores it.
    qToLittleEndian<qint32>(400000, tall.data() + 22);
    QTest::newRow("bitmap with fewer rows than its header says")
        << u"高.bmp"_s << tall << u"x"_s << QStringList{reg::pictureReadError(u"高.bmp"_s)};
    QTest::newRow("refused by the database")
        << u"好.jpg"_s << jpeg() << tooLong << QStringList{SaveFailed};
    // A null name cancels the prompt, so nothing is shown or stored.
    QTest::newRow("name cancelled") << u"好.jpg"_s << jpeg() << QString() << QStringList();
}

void TstPictures::addFails()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    // An existing row lets the test check that a failed add neither adds a row nor changes the
    // list.
    addPictureRow(m_pump, u"原有"_s, u".jpg"_s, jpeg());
    const QString path = writeFile(file, bytes);
    ScriptedMessages messages;
    auto w = showPicturesPage();
    Dialogs dialogs;
    dialogs.files = choose(path);
    dialogs.name = answer(typed);
    widgets::ScopedModalHandler modal(dialogs.handler());
    // Calls the handler directly, bypassing the action.
    w->Action901Execute();
    QCOMPARE(messages.texts(), shown);
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_imageREC"_s), 1);
    QCOMPARE(itemTexts(w->ListView2), QStringList{u"原有"_s});
}

void TstPictures::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("same name") << u"泵 正面"_s << u"泵 正面"_s << QStringList();
    QTest::newRow("cancelled") << QString() << u"泵 正面"_s << QStringList();
    // A name of only blanks is refused with a message and the stored name is kept.
    QTest::newRow("only blanks") << u"   "_s << u"泵 正面"_s
                                 << QStringList{u"当前输入不能为空！"_s};
    // Blanks in an otherwise valid name are stored as typed, without trimming.
    QTest::newRow("blanks kept") << u" 泵  侧面 "_s << u" 泵  侧面 "_s << QStringList();
    QTest::newRow("quotes") << u"O'Neil \"泵\""_s << u"O'Neil \"泵\""_s << QStringList();
    QTest::newRow("too long") << QString(51, u'长') << u"泵 正面"_s << QStringList{SaveFailed};
}

void TstPictures::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    const qint64 id = addPictureRow(m_pump, u"泵 正面"_s, u".jpg"_s, jpeg());
    ScriptedMessages messages;
    auto w = showPicturesPage();
    w->ListView2->setCurrentRow(0);
    Dialogs dialogs;
    dialogs.name = answer(typed);
    widgets::ScopedModalHandler modal(dialogs.handler());
    w->Action907Execute();
    QCOMPARE(messages.texts(), shown);
    QCOMPARE(m_dm->LookupText(u"select F_FileName from t_imageREC where F_ID = "_s
                              + QString::number(id)),
             stored);
    QCOMPARE(itemTexts(w->ListView2), QStringList{stored});
    // The open detail record must match the database as well, not only the list label.
    QCOMPARE(w->QryDetail2.field(u"F_FileName"_s).asString(), stored);
}

void TstPictures::viewer_data()
{
    QTest::addColumn<QString>("loaded"); // file loaded in the viewer; empty for none
    QTest::addColumn<bool>("clear");     // "清空" after loading
    QTest::addColumn<bool>("save");      // "保存", else "取消"
    QTest::addColumn<QString>("name");   // stored afterwards
    QTest::addColumn<QString>("ext");

    QTest::newRow("save without loading") << QString() << false << true << u"泵"_s << u".jpg"_s;
    QTest::newRow("clear and save") << QString() << true << true << u"泵"_s << u".jpg"_s;
    QTest::newRow("load, clear and save") << u"新图.bmp"_s << true << true << u"泵"_s << u".jpg"_s;
    QTest::newRow("load and cancel") << u"新图.jpg"_s << false << false << u"泵"_s << u".jpg"_s;
    // The name is taken up to the first dot: 新.图.jpg is stored as 新 with .jpg.
    QTest::newRow("load a jpeg") << u"新.图.jpg"_s << false << true << u"新"_s << u".jpg"_s;
    QTest::newRow("load a bitmap") << u"新图.bmp"_s << false << true << u"新图"_s << u".bmp"_s;
    // Loading a file whose name equals the current name must still save without a message.
    QTest::newRow("load a file named like the picture")
        << u"泵.jpg"_s << false << true << u"泵"_s << u".jpg"_s;
}

void TstPictures::viewer()
{
    QFETCH(QString, loaded);
    QFETCH(bool, clear);
    QFETCH(bool, save);
    QFETCH(QString, name);
    QFETCH(QString, ext);
    const QByteArray original = jpeg(Qt::red);
    // A picture before the viewed one puts it at row 1, so the test can check that the selection
    // stays there after saving.
    addPictureRow(m_pump, u"前一张"_s, u".jpg"_s, jpeg());
    const qint64 id = addPictureRow(m_pump, u"泵"_s, u".jpg"_s, original);
    QString path;
    QByteArray fileBytes;
    if (!loaded.isEmpty()) {
        // The bytes' format follows the loaded name's extension, so the stored result can be
        // checked against the matching rule below.
        fileBytes = reg::IsJpegName(loaded) ? encoded(30, 20, Qt::blue, "JPEG")
                                            : encoded(30, 20, Qt::blue, "BMP");
        path = writeFile(loaded, fileBytes);
    }
    ScriptedMessages messages;
    auto w = showPicturesPage();
    w->ListView2->setCurrentRow(1);
    Dialogs dialogs;
    // With nothing loaded the path is empty; the file dialog only opens when the script triggers
    // ActAdd.
    dialogs.files = choose(path);
    dialogs.viewer = [&](reg::TfrmImageDisp& viewer) {
        if (!path.isEmpty())
            viewer.ActAdd->trigger();
        if (clear)
            viewer.ActClear->trigger();
        (save ? viewer.ActSave : viewer.ActCancel)->trigger();
        return viewer.result();
    };
    widgets::ScopedModalHandler modal(dialogs.handler());
    w->action(u"Action902"_s)->trigger();
    QVERIFY(messages.log().isEmpty());

    db::Dataset& row = m_dm->QryPub;
    QVERIFY(
        m_dm->OpenQuery(u"select * from t_imageREC where F_ID = "_s + QString::number(id), row));
    QCOMPARE(row.field(u"F_FileName"_s).asString(), name);
    QCOMPARE(row.field(u"F_FileExt"_s).asString(), ext);
    const QByteArray stored = row.field(u"F_SETimage"_s).asBytes();
    // The stored bytes change only when a file was loaded, not cleared afterwards, and saved.
    // "load, clear and save" therefore keeps the original even though it saves.
    const bool replaced = save && !clear && !loaded.isEmpty();
    if (!replaced)
        QCOMPARE(stored, original);
    else if (reg::IsJpegName(loaded))
        QCOMPARE(stored, fileBytes);
    else
        QCOMPARE(QImage::fromData(stored, "BMP").size(), QSize(30, 20));
    QCOMPARE(itemTexts(w->ListView2), (QStringList{u"前一张"_s, name}));
    QCOMPARE(w->ListView2->currentRow(), 1);
}

void TstPictures::refusals_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("state"); // "no pictures", "none selected", "no equipment", "huge"
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");

    const std::tuple<const char*, QString, QString, QString, int> rows[] = {
        {"view, empty", u"Action902"_s, u"no pictures"_s, u"此表为空，没有配件图片需要修改！"_s, 3},
        {"delete, empty", u"Action903"_s, u"no pictures"_s,
         u"此表为空，没有图片信息记录需要删除！"_s, 3},
        {"rename, empty", u"Action907"_s, u"no pictures"_s,
         u"此表为空，没有配件图片名称需要修改！"_s, 3},
        {"view, none selected", u"Action902"_s, u"none selected"_s,
         u"没有图片选择，请选择需要修改的配件图片！"_s, 0},
        {"delete, none selected", u"Action903"_s, u"none selected"_s,
         u"没有图片选择，请选择需要删除的配件图片！"_s, 0},
        {"rename, none selected", u"Action907"_s, u"none selected"_s,
         u"没有图片选择，请选择需要更名的配件图片！"_s, 0},
        {"add, no equipment", u"Action901"_s, u"no equipment"_s,
         u"请先选择要增加配件信息的设备！"_s, 0},
        {"view, too large to open", u"Action902"_s, u"huge"_s,
         u"读取文件：巨大.jpg时发生错误！\r图片太大（20000 × 10001 像素），最多只能处理 20000 "
         "万像素的图片！"_s,
         3},
    };
    // Each tuple is unpacked into the tag and the four column values.
    for (const auto& [tag, command, state, text, kind] : rows)
        QTest::newRow(tag) << command << state << text << kind;
}

void TstPictures::refusals()
{
    QFETCH(QString, command);
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(int, kind);
    // A picture exists but no list row is made current.
    if (state == u"none selected"_s)
        addPictureRow(m_pump, u"泵"_s, u".jpg"_s, jpeg());
    if (state == u"huge"_s) {
        // A valid JPEG header that claims 20000 x 10001 pixels, just over 200 megapixels, with
        // as many bytes of data as the smallest such picture has.
        QByteArray bytes = jpeg();
        // Finds the JPEG start-of-frame marker. The height follows 5 bytes after it and the width
        // 7 bytes after it, each a big-endian 16-bit value.
        const qsizetype sof = bytes.indexOf("\xFF\xC0"_ba);
        QVERIFY(sof > 0);
        // Height 10001 and width 20000 in big-endian bytes: 20000 × 10001 = 200 020 000 pixels.
        const char side[] = {char(10001 >> 8), char(10001 & 0xFF), char(20000 >> 8),
                             char(20000 & 0xFF)};
        bytes.replace(sof + 5, 4, side, 4);
        // One million zero bytes go in before the final two bytes, the JPEG end-of-image marker.
        bytes.insert(bytes.size() - 2, QByteArray(1'000'000, '\0'));
        addPictureRow(m_pump, u"巨大"_s, u".jpg"_s, bytes);
    }
    ScriptedMessages messages;
    auto w = showPicturesPage();
    // No equipment matches the search, so the add command has none to file a picture under.
    if (state == u"no equipment"_s) {
        w->ComboBox1->setCurrentIndex(0);
        w->Edit1->setText(u"无此编号"_s);
        QTRY_VERIFY(!w->searchPending());
    }
    if (state == u"huge"_s) {
        // The huge picture is still listed, and it is selected so the view command reaches it.
        QCOMPARE(w->ListView2->count(), 1);
        w->ListView2->setCurrentRow(0);
    }
    // Clears load-time messages so only the command's refusal is compared.
    messages.clear();
    Dialogs dialogs;
    widgets::ScopedModalHandler modal(dialogs.handler());
    w->action(command)->trigger();
    QCOMPARE(messages.log(), (QList<ShownMessage>{{text, kind}}));
    QCOMPARE(dialogs.opened, 0);
    // No refused command adds or removes rows, so only the seeded picture remains.
    QCOMPARE(m_dm->LookupInt(u"select count(*) from t_imageREC"_s),
             state == u"none selected"_s || state == u"huge"_s ? 1 : 0);
}
