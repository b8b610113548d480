// The main window's accessory, picture and document commands and the equipment summary the two
// editors show.
#include "frmmain.h"

#include "corva.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "emptydate.h"
#include "frmfilerecedit.h"
#include "frmsetrecedit.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// True only for an open dataset that has at least one row, so the callers never read fields from a
// closed or empty query.
bool hasRows(const db::Dataset& query)
{
    return query.isOpen() && !query.isEmpty();
}

} // namespace

// Fills the memo with one line per item, in table order, each line being the label followed by the
// field's text from the current QryMain row. When QryMain has no rows, every value is empty and
// the date lines are left out, because an empty string is never greater than any other string.
void TFrmMain::ShowEquipmentSummary(QPlainTextEdit* memo)
{
    // One summary line: its label, the QryMain field it reads, and whether it is treated as a
    // date.
    struct Item
    {
        QString label;
        QString field;
        bool dateGiven; // shown only when the date was given
    };
    static const Item items[] = {
        {u"  设备编号:"_s, u"F_code"_s, false},     {u"  设备名称:"_s, u"F_name"_s, false},
        {u"  设备类型:"_s, u"F_type"_s, false},     {u"  主机编号:"_s, u"F_JScode"_s, false},
        {u"  设备规格:"_s, u"F_spec"_s, false},     {u"  制造厂家:"_s, u"F_factory"_s, false},
        {u"  出厂日期:"_s, u"F_buildDate"_s, true}, {u"  购置日期:"_s, u"F_buyDate"_s, true},
        {u"  启用日期:"_s, u"F_beginDate"_s, true}, {u"  安装地点:"_s, u"F_address"_s, false},
        {u"  使用部门:"_s, u"F_useDept"_s, false},  {u"  设备状态:"_s, u"F_useStatus"_s, false},
        {u"  使用人员:"_s, u"F_useEmp"_s, false},
    };
    // Computed once, so no field is read from a closed or empty QryMain.
    const bool current = hasRows(QryMain);
    // Starting the list with one empty string makes the joined text begin with '\n', which leaves
    // the memo's first line blank.
    QStringList lines{QString()};
    for (const Item& item : items) {
        // Date fields are compared as strings, so a date line is kept only when its text sorts
        // strictly after FirstGivenDateText().
        const QString text = current ? QryMain.field(item.field).asString() : QString();
        // The summary is stricter than the grid: the first given date itself is left out too.
        if (item.dateGiven && !(text > widgets::FirstGivenDateText()))
            continue;
        lines.append(item.label + text);
    }
    memo->setPlainText(lines.join(u'\n'));
}

// Adds a row to the detail page that is shown: 1 opens the accessory editor, 2 adds a picture and
// 3 opens the document editor, each in mode 0. Each case first needs a current equipment row;
// without one it tells the user and returns focus to the grid. Any other page does nothing.
void TFrmMain::Action901Execute()
{
    switch (DetailPage) {
    case 1:
        if (!hasRows(QryMain)) {
            corva::ShowMess(u"请先选择要增加配件信息的设备！"_s, corva::Information);
            DBGridEh1->setFocus();
            return;
        }
        // The editor is a temporary, and EditAccessory runs within its lifetime; the main window
        // is passed both as parent and as the window it works on.
        TfrmSETrecEdit(this, this).EditAccessory(0);
        break;
    case 2:
        if (!hasRows(QryMain)) {
            corva::ShowMess(u"请先选择要增加配件信息的设备！"_s, corva::Information);
            DBGridEh1->setFocus();
            return;
        }
        AddPicture();
        break;
    case 3:
        if (!hasRows(QryMain)) {
            corva::ShowMess(u"请先选择要增加文档信息的设备！"_s, corva::Information);
            DBGridEh1->setFocus();
            return;
        }
        TfrmFileRecEdit(this, this).EditDocument(0);
        break;
    default: break;
    }
}

// Edits the current row of the shown detail page. Cases 1 and 3 check their own detail dataset
// rather than QryMain, and then open their editor in mode 1.
void TFrmMain::Action902Execute()
{
    switch (DetailPage) {
    case 1:
        if (!hasRows(QryDetail1)) {
            corva::ShowMess(u"此表为空，没有配件信息记录需要修改！"_s, corva::Error);
            return;
        }
        TfrmSETrecEdit(this, this).EditAccessory(1);
        break;
    case 2:
        // A hidden Action902 makes this slot do nothing on the pictures page, even when it is
        // invoked some other way.
        if (!action(u"Action902"_s)->isVisible())
            return;
        if (!hasRows(QryDetail2)) {
            corva::ShowMess(u"此表为空，没有配件图片需要修改！"_s, corva::Error);
            return;
        }
        // EditPicture finds its row through the selected list item, so without a selection there
        // is nothing to edit.
        if (ListView2->selectedItems().isEmpty()) {
            corva::ShowMess(u"没有图片选择，请选择需要修改的配件图片！"_s, corva::Information);
            return;
        }
        EditPicture();
        break;
    case 3:
        if (!hasRows(QryDetail3)) {
            corva::ShowMess(u"此表为空，没有文档信息记录需要修改！"_s, corva::Error);
            return;
        }
        TfrmFileRecEdit(this, this).EditDocument(1);
        break;
    default: break;
    }
}

// Cases 1 and 3 gather a dataset, a table and a question, then share the confirm, delete and
// reopen steps at the end. Case 2 hands the whole job to DeletePicture and returns. Empty
// accessory or document lists return without a message, unlike the pictures page.
void TFrmMain::Action903Execute()
{
    // Stays null only on the paths that return before the shared steps.
    db::Dataset* list = nullptr;
    QString table;
    QString question;
    switch (DetailPage) {
    case 1:
        if (!hasRows(QryDetail1))
            return;
        list = &QryDetail1;
        table = u"t_SETrec"_s;
        question = u"真的要删除配件名称为 "_s + QryDetail1.field(u"f_name"_s).asString()
                   + u" 配件记录吗？"_s;
        break;
    case 2:
        if (!hasRows(QryDetail2)) {
            corva::ShowMess(u"此表为空，没有图片信息记录需要删除！"_s, corva::Error);
            return;
        }
        if (ListView2->selectedItems().isEmpty()) {
            corva::ShowMess(u"没有图片选择，请选择需要删除的配件图片！"_s, corva::Information);
            return;
        }
        DeletePicture();
        return;
    case 3:
        if (!hasRows(QryDetail3))
            return;
        list = &QryDetail3;
        table = u"t_fileREC"_s;
        question = u"真的要删除当前"_s + QryDetail3.field(u"F_fileDate"_s).asString()
                   + u"日的文档记录吗？"_s;
        break;
    case 4: corva::ShowMess(u"请点击一下相关的表格。"_s, corva::Information); return;
    default: return;
    }
    // Only a No answer stops here; any other answer goes on to the delete.
    if (corva::ShowMess(question, corva::Question) == corva::No)
        return;
    // When the delete reports failure, the list is not reopened and keeps its rows.
    if (!data::dmData->DeleteGuarded(table, *list))
        return;
    // Reopening drops the deleted row from the detail list.
    data::dmData->ReopenQuery(*list);
}

} // namespace reg
