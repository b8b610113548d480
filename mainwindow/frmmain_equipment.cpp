// The equipment commands of the main window: add, copy, edit, delete with its detail rows, the
// bulk change of category or department, and the removal of blank imported rows.
#include "frmmain.h"

#include "appvalues.h"
#include "conflictmessage.h"
#include "corva.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dblog.h"
#include "detaileditor.h"
#include "dlgentercaption.h"
#include "dmdata.h"
#include "equipmentstore.h"
#include "frmsetedit.h"
#include "frmtreecodeman.h"
#include "mainwindowlog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

const QString OperationFailed = u"操作失败，请检查连接..."_s;

bool hasRows(const db::Dataset& query)
{
    return query.isOpen() && !query.isEmpty();
}

struct BulkChange
{
    QString question;
    QString caption;
    QString noSelection;
    QString column;
};

} // namespace

bool TFrmMain::mayRunCommand(const QString& name) const
{
    const QAction* command = action(name);
    return command && command->isVisible();
}

void TFrmMain::reopenEquipmentList(qint64 key)
{
    if (!data::dmData->ReopenQuery(QryMain))
        return;
    // A list without F_ID (an advanced search) keeps its first row current.
    if (key != 0 && QryMain.fieldIndex(u"F_ID"_s) >= 0)
        QryMain.locate(u"F_ID"_s, key);
    lblSETnum->setText(equipmentCountText(QryMain.recordCount()));
}

void TFrmMain::Action201Execute()
{
    TfrmSETedit frm(this, this);
    frm.EditEquipment(0);
}

void TFrmMain::Action207Execute()
{
    if (!hasRows(QryMain)) {
        corva::ShowMess(u"设备记录是空，不能复制！"_s, corva::Information);
        return;
    }
    TfrmSETedit frm(this, this);
    frm.EditEquipment(2);
}

void TFrmMain::Action202Execute()
{
    if (!hasRows(QryMain)) {
        corva::ShowMess(u"此表为空，没有客户记录需要修改！"_s, corva::Error);
        return;
    }
    TfrmSETedit frm(this, this);
    frm.EditEquipment(1);
}

void TFrmMain::Action203Execute()
{
    if (!hasRows(QryMain))
        return;
    // The message box breaks the line at '\n'.
    const QString question =
        u"删除当前设备资料，将删除当前设备所有的相关记录，\n真的要删除当前设备“"_s
        + QryMain.field(u"F_Name"_s).asString() + u"”的相关资料吗？"_s;
    if (corva::ShowMess(question, corva::Question) == corva::No)
        return;
    // Accessories and documents are filed under the link key, or under the record's own key
    // while its link key is 0; pictures always under its own key.
    const qint64 owner = detailOwnerKey(QryMain);
    try {
        deleteEquipment(data::dmData->QryPub, db::stampOf(QryMain), owner);
    } catch (const db::RecordConflict& e) {
        db::logError(reg::lcMainWindow(), e, u"deleting equipment");
        if (data::ReportConflict(e, data::ConflictedWork::Delete))
            RefreshEquipmentList();
        return;
    } catch (const db::DbError& e) {
        db::logError(reg::lcMainWindow(), e, u"deleting equipment");
        corva::ShowMess(OperationFailed, corva::Error);
        return;
    }
    // Re-run after the commit, so a failed delete leaves the list as it was.
    RefreshEquipmentList();
}

namespace {

void bulkChange(TFrmMain* main, const BulkChange& change)
{
    if (corva::ShowMess(change.question, corva::Question) == corva::No)
        return;

    QString value;
    {
        codes::TDLGenterCaption dlg(main);
        // Category paths are longer than the dialog's usual node names.
        dlg.edtCurValue->setMaxLength(255);
        auto* sbtype = new QToolButton(&dlg);
        sbtype->setObjectName(u"sbtype"_s);
        sbtype->setText(u"..."_s);
        if (auto* row = dlg.findChild<QHBoxLayout*>(u"rowName"_s))
            row->addWidget(sbtype);
        sbtype->setVisible(true);
        QObject::connect(sbtype, &QToolButton::clicked, &dlg, [&dlg, main] {
            const bool categories = dlg.windowTitle() == u"设备类型"_s;
            const QString manage = categories ? u"Action105"_s : u"Action106"_s;
            dlg.edtCurValue->setText(codes::PickTreePath(
                categories ? 2 : 4, dlg.edtCurValue->text(), &dlg, mayEditTree(main, manage)));
        });
        value = dlg.AskNodeName(change.caption);
    }
    if (value.trimmed().isEmpty())
        return;

    const QList<int> rows =
        main->QryMain.isOpen() ? main->DBGridEh1->selectedPositions() : QList<int>();
    if (rows.isEmpty()) {
        corva::ShowMess(change.noSelection, corva::Information);
        return;
    }
    try {
        changeEquipmentColumn(main->QryMain, rows, change.column, value);
    } catch (const db::DbError& e) {
        db::logError(reg::lcMainWindow(), e, u"changing a column of the chosen equipment");
        corva::ShowMess(OperationFailed, corva::Error);
    }
}

} // namespace

void TFrmMain::N75Click()
{
    bulkChange(this, {u"真的要改变当前所选设备的设备类型吗？"_s, u"设备类型"_s,
                      u"请选择需要更改设备类型的设备资料！"_s, u"F_type"_s});
}

void TFrmMain::N80Click()
{
    bulkChange(this, {u"真的要改变当前所选设备的使用部门吗？"_s, u"使用部门"_s,
                      u"请选择需要更改使用部门的设备资料！"_s, u"F_useDept"_s});
}

void TFrmMain::N73Click()
{
    data::dmData->ExecSql(u"delete from sets where F_code = '' and F_name = '' "_s);
    reopenEquipmentList(0);
}

} // namespace reg
