/*
 * Shared behaviour of the detail record editors. setUp wires 确定, 取消 and the navigator to
 * Button1Click and NavigatorClick; openEditor picks adding or editing, fills the fields and runs
 * the window modally. A save passes the subclass's saveFields either the stamp of the list's
 * current row or, when adding, an empty stamp and the owner key from the host's equipment list. A
 * conflict or a database error is reported and the window stays open; after a commit finishSave
 * re-reads the list and closes or clears. The steps are free functions over a Dataset, so any
 * editor can use them.
 */
#include "detaileditor.h"

#include "conflictmessage.h"
#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "equipmenthost.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "registerlog.h"
#include "rowversion.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

/// Connects the record navigator's four buttons: `move` runs with NavFirst ... NavLast.
void connectNavigator(QObject* context, QToolButton* first, QToolButton* prior, QToolButton* next,
                      QToolButton* last, const std::function<void(int)>& move)
{
    // Pairs each button with its move, in the navigator's order.
    const std::pair<QToolButton*, int> buttons[] = {
        {first, NavFirst}, {prior, NavPrior}, {next, NavNext}, {last, NavLast}};
    for (const auto& [button, step] : buttons)
        QObject::connect(button, &QToolButton::clicked, context, [move, s = step] { move(s); });
}

} // namespace

bool moveDetail(db::Dataset& list, int move)
{
    // A closed or empty list does not move, and the caller then shows nothing new.
    if (!list.isOpen() || list.isEmpty())
        return false;
    switch (move) {
    case NavFirst: list.first(); break;
    case NavPrior: list.prior(); break;
    case NavNext: list.next(); break;
    case NavLast: list.last(); break;
    // Any value outside NavFirst .. NavLast is refused the same way.
    default: return false;
    }
    return true;
}

void reopenAtSavedRow(db::Dataset& list, qint64 key)
{
    if (!data::dmData->ReopenQuery(list))
        return;
    // A row that no longer passes the list's filters is not found; the list then stays where
    // the re-open left it.
    if (key == 0)
        list.last();
    else
        list.locate(u"F_ID"_s, key);
}

bool reloadAfterConflict(const db::RecordConflict& conflict, db::Dataset& list, qint64 key)
{
    // When the user declines the reload, the list and fields stay as they were.
    if (!data::ReportConflict(conflict, data::ConflictedWork::Save))
        return false;
    // A deleted row cannot be located, so the list is only re-opened.
    if (conflict.kind() == db::RecordConflict::Deleted)
        return data::dmData->ReopenQuery(list);
    reopenAtSavedRow(list, key);
    // True only when the list is open again after the re-read.
    return list.isOpen();
}

void finishSave(QDialog& editor, db::Dataset& list, qint64 key, bool closes,
                const std::function<void()>& clearForNext)
{
    // The row is written from here on: a list that cannot be re-read says so itself, and the
    // window goes on as after any save, so nobody saves the row a second time.
    reopenAtSavedRow(list, key);
    if (closes)
        editor.accept();
    else
        clearForNext();
}

void updateNavigatorButtons(const db::Dataset& list, const EditorControls& controls)
{
    const bool rows = list.isOpen() && !list.isEmpty();
    const int at = list.recNo();
    const bool atStart = !rows || at <= 0;
    // With 5 rows at recNo 0, first and prior are off and next and last on; at recNo 4, 4 >= 4
    // turns next and last off. A closed or empty list turns all four off, and a recNo of -1 counts
    // as at the start.
    const bool atEnd = !rows || at >= list.recordCount() - 1;
    controls.first->setEnabled(!atStart);
    controls.prior->setEnabled(!atStart);
    controls.next->setEnabled(!atEnd);
    controls.last->setEnabled(!atEnd);
}

qint64 detailOwnerKey(const db::Dataset& equipment)
{
    if (!equipment.isOpen() || equipment.isEmpty())
        return 0;
    const qint64 link = equipment.field(u"F_cltID"_s).asInteger();
    // A closed or empty equipment list gives 0.
    return link != 0 ? link : equipment.field(u"F_ID"_s).asInteger();
}

DetailRecordEditor::DetailRecordEditor(EquipmentHost* host, QWidget* parent)
    : QDialog(parent),
      m_host(host)
{}

void setUpEditorControls(QDialog& editor, const EditorControls& controls,
                         const std::function<void()>& save, const std::function<void(int)>& move)
{
    // The fixed size is the larger of the size hint and the current size.
    widgets::makeFixedDialog(&editor, editor.sizeHint().expandedTo(editor.size()));
    // Connected with the editor as context, so the connection goes when the editor does.
    QObject::connect(controls.ok, &QPushButton::clicked, &editor, save);
    QObject::connect(controls.cancel, &QPushButton::clicked, &editor, &QDialog::reject);
    connectNavigator(&editor, controls.first, controls.prior, controls.next, controls.last, move);
    widgets::installEditorKeys(&editor, controls.ok, controls.cancel);
}

void showEditMode(QDialog& editor, const EditorControls& controls, bool editing)
{
    controls.continuous->setVisible(!editing);
    controls.navigator->setVisible(editing);
    // Editing appends " - 修改" to the record name, adding " - 新增".
    editor.setWindowTitle(controls.recordName + (editing ? u" - 修改"_s : u" - 新增"_s));
}

void DetailRecordEditor::setUp(const Frame& frame)
{
    m_frame = frame;
    setUpEditorControls(
        *this, frame.controls, [this] { Button1Click(); },
        [this](int move) { NavigatorClick(move); });
    // Every editor starts in adding mode.
    SetEditMode(false);
}

void DetailRecordEditor::SetEditMode(bool editing)
{
    EditMode = editing;
    showEditMode(*this, m_frame.controls, editing);
}

int DetailRecordEditor::openEditor(int mode)
{
    // Any mode other than 1 adds.
    SetEditMode(mode == 1);
    m_host->showEquipmentSummary(m_frame.summary);
    if (EditMode)
        showListRow();
    else
        clearFields();
    // Returns the dialog's result code from the modal run.
    return widgets::execModal(*this);
}

void DetailRecordEditor::showListRow()
{
    const db::Dataset& rows = list();
    // The buttons follow the list's position even when the fields are cleared.
    updateNavigatorButtons(rows, m_frame.controls);
    if (!rows.isOpen() || rows.isEmpty())
        clearFields();
    else
        loadFields(rows);
}

void DetailRecordEditor::NavigatorClick(int move)
{
    if (!moveDetail(list(), move))
        return;
    m_host->showEquipmentSummary(m_frame.summary);
    showListRow();
}

void DetailRecordEditor::Button1Click()
{
    if (!checkFields())
        return;
    db::Dataset& rows = list();
    // Editing passes the current row's stamp and owner 0; adding passes an empty stamp and the
    // owner key of the host's current equipment.
    const db::RowStamp row = EditMode ? db::stampOf(rows) : db::RowStamp{};
    try {
        saveFields(data::dmData->QryPub, row,
                   EditMode ? 0 : detailOwnerKey(m_host->equipmentList()));
    } catch (const db::RecordConflict& e) {
        db::logError(lcRegister(), e, u"saving a row of "_s + m_frame.controls.recordName);
        // When adding, row.id is that of the empty stamp, so a reload goes to the list's last row.
        if (reloadAfterConflict(e, rows, row.id))
            showListRow();
        return;
    } catch (const db::DbError& e) {
        db::logError(lcRegister(), e, u"saving a row of "_s + m_frame.controls.recordName);
        // The fields keep what was typed, so the user can save again.
        corva::ShowMess(u"保存失败，请检测数据库连接！"_s, corva::Error);
        return;
    }
    // Editing always closes; adding closes unless the continuous box is ticked.
    finishSave(*this, rows, row.id, EditMode || !m_frame.controls.continuous->isChecked(), [this] {
        m_host->showEquipmentSummary(m_frame.summary);
        clearFields();
        m_frame.firstField->setFocus();
    });
    // Back in adding mode, so a continuous add keeps showing the continuous box rather than the
    // navigator.
    SetEditMode(false);
}

} // namespace reg
