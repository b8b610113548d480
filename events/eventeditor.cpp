/*
 * Implements the record editor that the maintenance, transfer and acceptance kinds share, while
 * each kind supplies its own fields through the virtual methods. setUp stores the Frame of shared
 * controls that every handler reads, so it must run before any of them. OpenEditor sets the mode,
 * fills the window from the register's current row or clears it, and runs it modally. Button1Click
 * checks the name, builds an EventRecord and saves it through saveEvent with the current row's
 * stamp. It then hands closing or clearing for the next record to reg::finishSave.
 */
#include "eventeditor.h"

#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "detaileditor.h"
#include "dlgsetxz.h"
#include "dmdata.h"
#include "eventslog.h"
#include "eventstore.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "pickedit.h"
#include "sqlquote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace events {

namespace {

// Shown for any db::DbError other than a RecordConflict, after the error is logged.
const QString SaveFailed = u"保存失败，请检测数据库连接！"_s;
// Shown when the name is blank after trimming; the save stops and the focus moves to the name.
const QString NameMissing = u"当前顾客名称不能为空！"_s;

} // namespace

EventEditor::EventEditor(db::Dataset& table, reg::EquipmentHost* host, QWidget* parent)
    : QDialog(parent),
      m_table(table),
      m_host(host)
{}

EventEditor::~EventEditor() = default;

void EventEditor::setUp(const Frame& frame)
{
    // Stored before anything is connected, because every handler reads m_frame.
    m_frame = frame;
    connect(frame.code, &widgets::PickEdit::pickClicked, this, &EventEditor::cbeSETcodeButtonClick);
    reg::setUpEditorControls(
        *this, frame.controls, [this] { Button1Click(); },
        [this](int move) { DBNavigator1Click(move); });
    // A set-up editor starts in adding mode until OpenEditor picks the mode.
    SetEditMode(false);
}

void EventEditor::addPickList(QComboBox* list, const QString& codeType)
{
    data::RefillCodeListOnEntry(list, codeType);
}

int EventEditor::OpenEditor(bool editMode)
{
    SetEditMode(editMode);
    // The mode is set first; in editing mode the current row is loaded, and in adding mode the
    // fields are cleared.
    LoadRecord(editMode);
    return widgets::execModal(*this);
}

void EventEditor::SetEditMode(bool editMode)
{
    EditMode = editMode;
    reg::showEditMode(*this, m_frame.controls, editMode);
}

void EventEditor::LoadRecord(bool fromRegister)
{
    // Editing a closed or empty list also gives blank fields, because there is no current row to
    // show.
    if (!fromRegister || !m_table.isOpen() || m_table.isEmpty()) {
        m_frame.code->clear();
        m_frame.name->clear();
        clearFields();
    } else {
        m_frame.code->setText(m_table.field(u"F_SETcode"_s).asString());
        m_frame.name->setText(m_table.field(u"F_SETname"_s).asString());
        loadFields(m_table);
    }
    reg::updateNavigatorButtons(m_table, m_frame.controls);
}

void EventEditor::DBNavigator1Click(int move)
{
    // The record is reloaded only when moveDetail reports that the row moved, so typed text
    // survives a move that does nothing.
    if (reg::moveDetail(m_table, move))
        LoadRecord(true);
}

void EventEditor::cbeSETcodeButtonClick()
{
    reg::TDLGsetXZ picker(m_host, this);
    const QString code = picker.PickEquipment(m_frame.code->text());
    // A cancelled or blank pick leaves the current code and name unchanged.
    if (code.trimmed().isEmpty())
        return;
    m_frame.code->setText(code);
    showEquipment(code);
}

void EventEditor::showEquipment(const QString& code)
{
    // The name comes from the first SETs row with that code, and the code is passed through
    // db::sqlValue.
    m_frame.name->setText(data::dmData->LookupText(
        u"select top 1 F_name from SETs where F_code = '"_s + db::sqlValue(code) + u"' "_s));
}

void EventEditor::afterCommit() {}

void EventEditor::Button1Click()
{
    // A save updates an existing row only in edit mode with a current row; otherwise it is passed
    // a default RowStamp.
    const bool editing = EditMode && m_table.isOpen() && !m_table.isEmpty();
    const db::RowStamp row = editing ? db::stampOf(m_table) : db::RowStamp{};
    if (m_frame.name->text().trimmed().isEmpty()) {
        corva::ShowMess(NameMissing, corva::Information);
        m_frame.name->setFocus();
        return;
    }
    const EventRecord record{m_frame.code->text().trimmed(), m_frame.name->text().trimmed(),
                             recordValues()};
    try {
        saveEvent(data::dmData->QryPub, m_frame.kind, row, record);
    } catch (const db::RecordConflict& e) {
        db::logError(lcEvents(), e, u"saving a "_s + m_frame.controls.recordName);
        // Whether or not the stored row is reloaded, the editor stays open and nothing more is
        // saved.
        if (reg::reloadAfterConflict(e, m_table, row.id))
            LoadRecord(true);
        return;
    } catch (const db::DbError& e) {
        db::logError(lcEvents(), e, u"saving a "_s + m_frame.controls.recordName);
        corva::ShowMess(SaveFailed, corva::Error);
        return;
    }
    afterCommit();
    // The editor closes after an edit or when continuous adding is off; otherwise the lambda
    // clears the fields and focuses the date for the next record.
    reg::finishSave(*this, m_table, row.id, editing || !m_frame.controls.continuous->isChecked(),
                    [this] {
                        LoadRecord(false);
                        m_frame.dateField->setFocus();
                    });
    // Every successful save returns the editor to adding mode.
    SetEditMode(false);
}

} // namespace events
