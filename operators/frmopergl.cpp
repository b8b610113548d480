/*
 * Shows the operators in a grid bound to QryOperList and runs add, change and delete on its
 * current row. The query opens on the first show and again whenever CheckBox1 is clicked, and its
 * scroll, open and close signals keep the description box in step with the current row. Add and
 * change open TFrmLimitGl, which reads the current row and calls RefreshOperatorList back after
 * saving. The name admin, compared without case or surrounding spaces, is shielded from change and
 * deletion.
 */
#include "frmopergl.h"
#include "ui_frmopergl.h"

#include "corva.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "frmlimitgl.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "operatorslog.h"
#include "operatorstore.h"
#include "resources.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace operators {

namespace {

// Returns null when there is no data module; QryOperList receives it before the constructor body
// runs.
db::Connection* sharedConnection()
{
    return data::dmData ? &data::dmData->ADOcnn : nullptr;
}

} // namespace

TfrmOperGl::TfrmOperGl(QWidget* parent)
    : QDialog(parent),
      QryOperList(sharedConnection()),
      m_ui(std::make_unique<Ui::TfrmOperGl>())
{
    m_ui->setupUi(this);
    DBGridEh1 = m_ui->DBGridEh1;
    GroupBox1 = m_ui->GroupBox1;
    DBMemo1 = m_ui->DBMemo1;
    CheckBox1 = m_ui->CheckBox1;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    Button3 = m_ui->Button3;
    Button4 = m_ui->Button4;

    widgets::makeFixedDialog(this, QSize(561, 377));
    Button1->setIcon(resources::icon(u"add"_s));
    Button2->setIcon(resources::icon(u"edit"_s));
    Button3->setIcon(resources::icon(u"delete"_s));
    Button4->setIcon(resources::icon(u"close"_s));

    grid::GridColumn name;
    name.fieldName = u"F_Name"_s;
    name.caption = u"操作员"_s;
    name.width = 222;
    name.readOnly = true;
    DBGridEh1->setColumns({name});
    DBGridEh1->setDataset(&QryOperList);

    // Connecting all three signals also clears the description when the query closes.
    connect(&QryOperList, &db::Dataset::afterScroll, this, &TfrmOperGl::showMemo);
    connect(&QryOperList, &db::Dataset::afterOpen, this, &TfrmOperGl::showMemo);
    connect(&QryOperList, &db::Dataset::afterClose, this, &TfrmOperGl::showMemo);
    connect(DBGridEh1, &grid::DBGridEh::rowDoubleClicked, this, &TfrmOperGl::Button2Click);
    // qOverload<> picks the overload without a name, so a click only re-reads the list and does
    // not look for a row.
    connect(CheckBox1, &QCheckBox::clicked, this, qOverload<>(&TfrmOperGl::RefreshOperatorList));
    connect(Button1, &QPushButton::clicked, this, &TfrmOperGl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmOperGl::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmOperGl::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmOperGl::Button4Click);
    new widgets::KeyFilter(this);
}

TfrmOperGl::~TfrmOperGl() = default;

void TfrmOperGl::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_shown limits the automatic read to the first show; later shows keep the current list and
    // row.
    if (!m_shown) {
        m_shown = true;
        RefreshOperatorList();
    }
}

void TfrmOperGl::RefreshOperatorList()
{
    // Without a data module the list stays closed, and the commands then see an empty list.
    if (data::dmData)
        data::dmData->OpenQuery(operatorListSql(CheckBox1->isChecked()), QryOperList);
}

void TfrmOperGl::RefreshOperatorList(const QString& currentName)
{
    RefreshOperatorList();
    // The match ignores case, as the database does, so a name saved as "Zhang" finds the row
    // "zhang".
    if (QryOperList.isOpen())
        QryOperList.locate(u"F_Name"_s, currentName, {.caseInsensitive = true});
}

void TfrmOperGl::showMemo()
{
    const bool onRow = QryOperList.isOpen() && !QryOperList.isEmpty();
    DBMemo1->setPlainText(onRow ? QryOperList.field(u"F_Mem"_s).asString() : QString());
}

void TfrmOperGl::Button1Click()
{
    TFrmLimitGl editor(this);
    // The editor refreshes the list itself after each save, so the dialog's result is not needed
    // here.
    editor.EditOperator(0);
}

void TfrmOperGl::Button2Click()
{
    if (!QryOperList.isOpen() || QryOperList.isEmpty()) {
        corva::ShowMess(u"此表为空，没有记录需要修改！"_s, corva::Error);
        return;
    }
    if (isBuiltInOperator(QryOperList.field(u"F_Name"_s).asString())) {
        corva::ShowMess(u"此用户为系统默认用户，不能修改和编辑！"_s, corva::Error);
        return;
    }
    TFrmLimitGl editor(this);
    editor.EditOperator(1);
}

void TfrmOperGl::Button3Click()
{
    // With no operator there is nobody to ask about.
    if (!QryOperList.isOpen() || QryOperList.isEmpty())
        return;
    const QString name = QryOperList.field(u"F_Name"_s).asString();
    if (isBuiltInOperator(name)) {
        corva::ShowMess(u"此用户为系统默认用户，不能删除！"_s, corva::Error);
        return;
    }
    const QString question = u"真的要删除当前操作员 \""_s + name + u"\" 吗？"_s;
    if (corva::ShowMess(question, corva::Question) != corva::Yes)
        return;
    // The position is taken before the delete, because the refresh moves the row.
    const int position = QryOperList.recNo();
    try {
        deleteOperator(data::dmData->QryPub, QryOperList.field(u"F_ID"_s).asInteger());
    } catch (const db::DbError& e) {
        db::logError(lcOperators(), e, u"deleting an operator");
        corva::ShowMess(u"删除失败，请检测数据库连接！"_s, corva::Error);
        return;
    }
    RefreshOperatorList();
    if (QryOperList.isOpen() && !QryOperList.isEmpty())
        QryOperList.moveTo(qMin(position, QryOperList.recordCount() - 1));
}

void TfrmOperGl::Button4Click()
{
    reject();
}

void ManageOperators(QWidget* owner)
{
    // The list window lives on the stack and is freed when execModal returns.
    TfrmOperGl window(owner);
    corva::DispFormPos(&window, 1);
    widgets::execModal(window);
}

} // namespace operators
