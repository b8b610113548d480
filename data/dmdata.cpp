/*
 * Implements the data module's services. Each one runs its statement on the shared QryPub or
 * QryTemp inside a try block, logs a database error under lcData, shows one of three fixed
 * messages and returns false, zero or empty text. Pick lists are filled by FillPickList. The
 * PickListRefill event filter calls it again on each focus entry through the global dmData.
 * HasRight is a LookupInt over a join, so a failed lookup counts as no right.
 */
#include "dmdata.h"

#include "appvalues.h"
#include "conflictmessage.h"
#include "corva.h"
#include "datalog.h"
#include "dberror.h"
#include "dblog.h"
#include "rowversion.h"
#include "sqlquote.h"

#include <QComboBox>
#include <QDateTime>
#include <QFocusEvent>
#include <QLineEdit>

namespace data {

// The destructor clears this only when it points at the module being destroyed, and the refill
// filter tests it before use, so no refill runs once the module is gone.
TdmData* dmData = nullptr;

namespace {

// Shared by the services, shown with an error icon after the details have gone to the log.
const QString DeleteFailed = QStringLiteral("删除操作失败，请检查数据连接... ");
const QString OperationFailed = QStringLiteral("操作失败，请检查数据连接... ");
const QString OpenFailed = QStringLiteral("打开操作失败，请检查数据连接... ");

} // namespace

// The queries are bound to the address of ADOcnn, which is declared before them and so is already
// constructed when they are.
TdmData::TdmData(QObject* parent)
    : QObject(parent),
      QryPub(&ADOcnn),
      QryTemp(&ADOcnn),
      QryMain(&ADOcnn)
{
    setObjectName(QStringLiteral("dmData"));
    QryPub.setObjectName(QStringLiteral("QryPub"));
    QryTemp.setObjectName(QStringLiteral("QryTemp"));
    QryMain.setObjectName(QStringLiteral("QryMain"));
}

TdmData::~TdmData()
{
    // Destroying a module that is not the registered one leaves the global alone.
    if (dmData == this)
        dmData = nullptr;
}

bool TdmData::DeleteById(const QString& table, qint64 id)
{
    try {
        // The table name goes in as given and the id as a decimal number, e.g. table "Equip" and
        // id 42 give "delete from Equip where F_ID = 42".
        QryPub.prepare(QStringLiteral("delete from ") + table + QStringLiteral(" where F_ID = ")
                       + QString::number(id));
        QryPub.execSql();
        return true;
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"DeleteById");
        corva::ShowMess(DeleteFailed, corva::Error);
        return false;
    }
}

bool TdmData::DeleteGuarded(const QString& table, db::Dataset& list)
{
    try {
        // The stamp is taken from the list's current row, so the list must stand on the row to
        // delete.
        db::deleteGuarded(QryPub, table, db::stampOf(list));
        return true;
    } catch (const db::RecordConflict& e) {
        db::logError(lcData(), e, u"DeleteGuarded");
        // ReportConflict is true for a deleted row as well, so the list is re-read then without
        // asking; false is still returned because this call deleted nothing.
        if (ReportConflict(e, ConflictedWork::Delete))
            ReopenQuery(list);
        return false;
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"DeleteGuarded");
        corva::ShowMess(DeleteFailed, corva::Error);
        return false;
    }
}

bool TdmData::ExecSql(const QString& sql)
{
    try {
        QryPub.prepare(sql);
        QryPub.execSql();
        return true;
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"ExecSql");
        corva::ShowMess(OperationFailed, corva::Error);
        return false;
    }
}

QString TdmData::LookupText(const QString& sql)
{
    try {
        QryTemp.prepare(sql);
        QryTemp.open();
        // Both tests guard field(0): a statement with no rows or no columns gives empty text
        // instead of reading a field that is not there.
        if (QryTemp.isEmpty() || QryTemp.fieldCount() == 0)
            return QString();
        return QryTemp.field(0).asString();
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"LookupText");
        corva::ShowMess(OperationFailed, corva::Error);
        return QString();
    }
}

qint64 TdmData::LookupInt(const QString& sql)
{
    try {
        QryTemp.prepare(sql);
        QryTemp.open();
        if (QryTemp.isEmpty() || QryTemp.fieldCount() == 0)
            return 0;
        // HasRight depends on 0 meaning "no row"; a row whose first column is 0 reads the same.
        return QryTemp.field(0).asInteger();
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"LookupInt");
        corva::ShowMess(OperationFailed, corva::Error);
        return 0;
    }
}

bool TdmData::OpenQuery(const QString& sql, db::Dataset& query)
{
    // Only the text is set here; opening and its failure path are shared with ReopenQuery.
    query.prepare(sql);
    return ReopenQuery(query);
}

bool TdmData::ReopenQuery(db::Dataset& query)
{
    try {
        query.open();
        return true;
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"OpenQuery");
        // Closing leaves the dataset plainly closed, not in whatever state the failed open left.
        query.close();
        corva::ShowMess(OpenFailed, corva::Error);
        return false;
    }
}

QString codeListSql(const QString& listType)
{
    // The list type is placed between quotes as given, e.g. "unit" gives "... and F_type = 'unit'
    // ".
    return QStringLiteral("select distinct F_name from t_code where (F_name <> '') and F_type = '")
           + listType + QStringLiteral("' ");
}

void TdmData::FillCodeList(const QString& listType, QComboBox* list)
{
    FillPickList(codeListSql(listType), list);
}

namespace {

// Parented to the drop-down list, so it is deleted together with it. It holds the statement and
// refills the list at each focus entry.
class PickListRefill : public QObject
{
public:
    PickListRefill(QComboBox* list, const QString& sql) : QObject(list), m_list(list), m_sql(sql)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The focus comes back with PopupFocusReason when the list's own pop-up closes, before
        // the clicked entry is taken over; refilling then would drop the entry under the mouse.
        if (watched == m_list && event->type() == QEvent::FocusIn && dmData
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            dmData->FillPickList(m_sql, m_list);
        // The event is never consumed; the list still receives its focus as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_list;
    QString m_sql;
};

} // namespace

void RefillPickListOnEntry(QComboBox* list, const QString& sql)
{
    // Ownership passes to the list through the QObject parent; calling this twice on one list
    // installs two filters, and the list is then refilled twice per entry.
    new PickListRefill(list, sql);
}

void RefillCodeListOnEntry(QComboBox* list, const QString& listType)
{
    RefillPickListOnEntry(list, codeListSql(listType));
}

void TdmData::FillPickList(const QString& sql, QComboBox* list)
{
    QStringList items;
    try {
        QryTemp.prepare(sql);
        QryTemp.open();
        // The loop also stops at once when the result has no columns, so field(0) is never read
        // from an empty row.
        for (QryTemp.first(); !QryTemp.eof() && QryTemp.fieldCount() > 0; QryTemp.next()) {
            const QString text = QryTemp.field(0).asString();
            if (!text.trimmed().isEmpty())
                items.append(text);
        }
    } catch (const db::DbError& e) {
        db::logError(lcData(), e, u"FillPickList");
        corva::ShowMess(OperationFailed, corva::Error);
        return;
    }
    QStringList shown;
    shown.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->itemText(i));
    // Unchanged items stay as they are, so an entry the user is pointing at keeps its place.
    if (shown == items)
        return;
    // Replacing the items of an editable box would also replace what the user has typed and
    // where the cursor stands in it.
    const QString typed = list->currentText();
    QLineEdit* edit = list->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selectionStart = edit ? edit->selectionStart() : -1;
    const int selectionLength = edit ? edit->selectedText().size() : 0;
    // Without the blocker, clear and addItems would send index and text change signals for the
    // passing empty state; the blocker holds until the function returns, so the restored text is
    // silent too.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(items);
    if (!edit) {
        // A text no longer among the items gives findText -1, which leaves the list with no
        // current entry.
        list->setCurrentIndex(list->findText(typed));
        return;
    }
    list->setEditText(typed);
    // A start of -1 means nothing was selected; then only the cursor goes back, e.g. typed "abc"
    // with the cursor at 2 is shown as "abc" with the cursor at 2.
    if (selectionStart >= 0)
        edit->setSelection(selectionStart, selectionLength);
    else
        edit->setCursorPosition(cursor);
}

void TdmData::WriteLog(const QString& operation)
{
    try {
        // One clock reading feeds both the date and the time, so a log written at midnight cannot
        // pair one day's date with the next day's time.
        const QDateTime now = QDateTime::currentDateTime();
        QryTemp.prepare(QStringLiteral("insert into LogRec(F_EmpName,F_OperType,F_OperDate,"
                                       "F_OperTime) values(:EmpName,:OperType,:OperDate,"
                                       ":OperTime)"));
        QryTemp.setParam(QStringLiteral("EmpName"), app::CurrentOperator);
        QryTemp.setParam(QStringLiteral("OperType"), operation);
        QryTemp.setParam(QStringLiteral("OperDate"), now.date().toString(u"yyyy-MM-dd"));
        QryTemp.setParam(QStringLiteral("OperTime"), now.time().toString(u"hh:mm:ss"));
        QryTemp.execSql();
    } catch (const db::DbError& e) {
        // A lost log row must never disturb the login it records.
        db::logError(lcData(), e, u"WriteLog");
    }
}

bool TdmData::HasRight(const QString& code)
{
    // Both values pass through db::sqlValue inside quotes. Any matching OperLimit row whose F_ID
    // is above 0 grants the right; no row, or a failed lookup, denies it.
    const QString sql =
        QStringLiteral("Select o.F_ID from OperLimit as O left join Limits as l On O.F_lmtName = "
                       "L.F_name Where (O.F_OperName = '")
        + db::sqlValue(app::CurrentOperator) + QStringLiteral("')And(l.F_code = '")
        + db::sqlValue(code) + QStringLiteral("') ");
    return LookupInt(sql) > 0;
}

} // namespace data
