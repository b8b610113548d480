// The main window's pictures page: the thumbnail list of the current equipment
// and the picture commands on it. Each list item holds the F_ID of its picture
// row, so a command acts on the picture the user selected even when another
// picture of the equipment could not be shown.
#include "frmmain.h"

#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dlgeditcurlist.h"
#include "dmdata.h"
#include "frmimagedisp.h"
#include "mainwindowlog.h"
#include "modalrunner.h"
#include "picturestore.h"
#include "thumbnails.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// Shown after any failed write of a picture row.
const QString SaveFailed = u"保存失败，请检测数据库连接！"_s;
const QString NamePrompt = u"请输入图片的名称："_s;
// Role under which each list item stores its picture's F_ID; Qt::UserRole is the first role Qt
// leaves to applications.
constexpr int PictureKeyRole = Qt::UserRole;

// Opens a modal name dialog prefilled with initial and returns what AskName gives back; every
// caller treats a blank result as a cancel.
QString askPictureName(QWidget* owner, const QString& initial)
{
    TDLGeditCurList dialog(owner);
    dialog.SetPrompt(NamePrompt);
    return dialog.AskName(initial);
}

} // namespace

// Rebuilds the thumbnail list from every row of QryDetail2, reading cells by row and column, so
// the dataset's current row is not moved. The list is cleared first, so a closed or empty dataset
// leaves it empty. A row whose thumbnail cannot be made gets no item, which means item positions
// need not match row numbers; that is why each item carries its row's key.
void TFrmMain::LoadThumbnails()
{
    ListView2->clear();
    if (!QryDetail2.isOpen() || QryDetail2.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListView2->setUpdatesEnabled(false);
    // Column indexes are looked up once, outside the row loop.
    const int idColumn = QryDetail2.fieldIndex(u"F_ID"_s);
    const int nameColumn = QryDetail2.fieldIndex(u"F_FileName"_s);
    const int extColumn = QryDetail2.fieldIndex(u"F_FileExt"_s);
    const int imageColumn = QryDetail2.fieldIndex(u"F_SETimage"_s);
    const QColor face = palette().color(QPalette::Button);
    QStringList unreadable;
    for (int row = 0; row < QryDetail2.recordCount(); ++row) {
        const QString name = QryDetail2.cell(row, nameColumn).asString();
        // Name and extension are joined with nothing in between, so the extension text is appended
        // exactly as stored.
        const QString fullName = name + QryDetail2.cell(row, extColumn).asString();
        const QByteArray bytes = QryDetail2.cell(row, imageColumn).asBytes();
        const QImage thumb = pictureThumbnail(bytes, fullName, face);
        if (thumb.isNull()) {
            unreadable.append(pictureReadError(fullName, pictureSize(bytes, fullName)));
            continue;
        }
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), name, ListView2);
        // This key is what moveToSelectedPicture and selectPicture match on later.
        item->setData(PictureKeyRole, QryDetail2.cell(row, idColumn).asInteger());
    }
    ListView2->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // The messages wait until the list is usable again, one for each picture left
    // out.
    for (const QString& message : unreadable)
        corva::ShowMess(message, corva::Error);
}

// Makes the row of the first selected item current in QryDetail2. It returns false when nothing is
// selected or no row has that F_ID, and callers read QryDetail2's fields only after it returns
// true.
bool TFrmMain::moveToSelectedPicture()
{
    const QList<QListWidgetItem*> selected = ListView2->selectedItems();
    if (selected.isEmpty())
        return false;
    return QryDetail2.locate(u"F_ID"_s, selected.first()->data(PictureKeyRole));
}

// Scans the items for the given key; when no item has it, the selection is left as it was.
void TFrmMain::selectPicture(qint64 key)
{
    for (int i = 0; i < ListView2->count(); ++i) {
        QListWidgetItem* item = ListView2->item(i);
        if (item->data(PictureKeyRole).toLongLong() == key) {
            ListView2->setCurrentItem(item);
            return;
        }
    }
}

void TFrmMain::reopenPictures()
{
    data::dmData->ReopenQuery(QryDetail2); // the list of thumbnails follows
}

// Writes the pairs, in order, into the current QryDetail2 row, so the caller must move to that row
// first. On a database error the edit is cancelled, so the dataset does not stay in edit mode, and
// the method returns false.
bool TFrmMain::postPicture(const QList<std::pair<QString, QVariant>>& values)
{
    try {
        QryDetail2.edit();
        for (const auto& [field, value] : values)
            QryDetail2.setValue(field, value);
        QryDetail2.post();
        return true;
    } catch (const db::DbError& e) {
        db::logError(reg::lcMainWindow(), e, u"writing a picture row");
        QryDetail2.cancel();
        corva::ShowMess(SaveFailed, corva::Error);
        return false;
    }
}

// The new picture's owner is the F_ID of the current QryMain row, which Action901Execute has
// checked exists. An empty read means the file could not be used, and a blank name cancels the
// add.
void TFrmMain::AddPicture()
{
    QFileDialog files(this);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setNameFilters(pictureFileFilters());
    // A cancelled dialog still rebuilds the thumbnail list.
    if (widgets::execModal(files) != QDialog::Accepted || files.selectedFiles().isEmpty()) {
        LoadThumbnails();
        return;
    }
    const QString path = files.selectedFiles().first();
    const QByteArray image = readPictureFile(path);
    if (image.isEmpty()) {
        corva::ShowMess(pictureReadError(QFileInfo(path).fileName(), pictureFileSize(path)),
                        corva::Error);
        return;
    }
    const QString name = askPictureName(this, suggestedPictureName(path));
    if (name.trimmed().isEmpty())
        return;
    try {
        insertPicture(data::dmData->QryPub, QryMain.field(u"F_ID"_s).asInteger(), name,
                      pictureExtension(path), image);
    } catch (const db::DbError& e) {
        db::logError(reg::lcMainWindow(), e, u"storing a picture");
        corva::ShowMess(SaveFailed, corva::Error);
    }
    // Runs after both a successful and a failed insert.
    reopenPictures();
}

void TFrmMain::DeletePicture()
{
    // A failed move returns without asking, so the question always names the picture that will be
    // deleted.
    if (!moveToSelectedPicture())
        return;
    const QString question =
        u"真的要删除当前图片 “"_s + QryDetail2.field(u"F_FileName"_s).asString() + u"”吗？"_s;
    if (corva::ShowMess(question, corva::Question) == corva::No)
        return;
    // DeleteById tells the user itself when the row could not be deleted.
    if (data::dmData->DeleteById(u"t_imageREC"_s, QryDetail2.field(u"F_ID"_s).asInteger()))
        reopenPictures();
}

// A blank or unchanged name writes nothing. After a successful write, only the selected item's
// text is updated, instead of rebuilding every thumbnail.
void TFrmMain::RenamePicture()
{
    if (!moveToSelectedPicture())
        return;
    const QString old = QryDetail2.field(u"F_FileName"_s).asString();
    const QString name = askPictureName(this, old);
    if (name.trimmed().isEmpty() || name == old)
        return;
    if (postPicture({{u"F_FileName"_s, name}}))
        ListView2->selectedItems().first()->setText(name);
}

void TFrmMain::EditPicture()
{
    if (!moveToSelectedPicture())
        return;
    // Kept so the same picture can be selected again after LoadThumbnails rebuilds the list.
    const qint64 key = QryDetail2.field(u"F_ID"_s).asInteger();
    const QString fullName =
        QryDetail2.field(u"F_FileName"_s).asString() + QryDetail2.field(u"F_FileExt"_s).asString();
    QImage picture;
    const int kind = ImageKindOfName(fullName);
    // Only bitmap and JPEG pictures are decoded; any other kind reaches the viewer with a null
    // image.
    if (kind == BitmapPicture || kind == JpegPicture) {
        const QByteArray stored = QryDetail2.field(u"F_SETimage"_s).asBytes();
        picture = decodePicture(stored, fullName);
        if (picture.isNull()) {
            corva::ShowMess(pictureReadError(fullName, pictureSize(stored, fullName)),
                            corva::Error);
            return;
        }
    }
    TfrmImageDisp viewer(this);
    QString resultName;
    // Only a file loaded in the viewer and kept until "保存" replaces the
    // picture; saving the picture as it came, or an emptied viewer, changes
    // nothing.
    if (!viewer.ShowPicture(fullName, picture, resultName) || viewer.LoadedFile.isEmpty())
        return;
    // The stored bytes are read again from the loaded file on disk, not taken from the viewer.
    const QByteArray image = readPictureFile(viewer.LoadedFile);
    if (image.isEmpty()) {
        corva::ShowMess(pictureReadError(viewer.LoadedFile, pictureFileSize(viewer.LoadedFile)),
                        corva::Error);
        return;
    }
    // The new name and extension are both taken from the file-name part of resultName.
    const QString file = QFileInfo(resultName).fileName();
    if (!postPicture({{u"F_FileName"_s, suggestedPictureName(file)},
                      {u"F_FileExt"_s, pictureExtension(file)},
                      {u"F_SETimage"_s, image}}))
        return;
    // The list is rebuilt because the image changed; selecting by key then brings back the edited
    // picture.
    LoadThumbnails();
    ListView2->setFocus();
    selectPicture(key);
}

// Works only on page 2, and checks for rows and a selection first, because RenamePicture on its
// own would return without a message.
void TFrmMain::Action907Execute()
{
    if (DetailPage != 2)
        return;
    if (!QryDetail2.isOpen() || QryDetail2.isEmpty()) {
        corva::ShowMess(u"此表为空，没有配件图片名称需要修改！"_s, corva::Error);
        return;
    }
    if (ListView2->selectedItems().isEmpty()) {
        corva::ShowMess(u"没有图片选择，请选择需要更名的配件图片！"_s, corva::Information);
        return;
    }
    RenamePicture();
}

} // namespace reg
