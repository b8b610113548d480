/*
 * Clears chosen parts of the register. ClearKinds pairs each check box, found by object name, with
 * a caption and a delete statement. The window collects one ticked flag per kind, and
 * ClearStatements turns the flags into statements in table order. Button1Click runs them all
 * inside db::runInTransaction through the shared QryPub query, and a DbError from any of them is
 * logged and reported once.
 */
#include "frmdataclear.h"
#include "ui_frmdataclear.h"

#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "keyfilter.h"
#include "maintenancelog.h"
#include "modalrunner.h"
#include "resources.h"
#include "transaction.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace maint {

const QList<ClearKind>& ClearKinds()
{
    // The order of this list matters twice. It is the order of CheckBoxes, where index 0 is the
    // equipment and 1 to 3 are its details. It is also the order in which the statements run.
    static const QList<ClearKind> kinds{
        {u"CheckBox1"_s, u"设备档案资料"_s, u"delete from SETs"_s},
        {u"CheckBox2"_s, u"附件信息"_s, u"delete from T_setREC"_s},
        {u"CheckBox3"_s, u"图片信息"_s, u"delete from T_imageREC"_s},
        {u"CheckBox4"_s, u"文档信息"_s, u"delete from T_fileREC "_s},
        {u"CheckBox5"_s, u"设备维修"_s, u"delete from T_wxREC "_s},
        {u"CheckBox6"_s, u"设备调拨"_s, u"delete from T_dbREC "_s},
        {u"CheckBox7"_s, u"设备验收"_s, u"delete from T_ysREC "_s},
        {u"CheckBox8"_s, u"设备类型"_s, u"delete from T_treeCode where F_flag = 'type' "_s},
        {u"CheckBox9"_s, u"部门机构分类"_s, u"delete from T_treeCode where F_flag = 'depttype' "_s},
        {u"CheckBox10"_s, u"选项代码"_s, u"delete from t_code"_s},
    };
    return kinds;
}

QStringList ClearStatements(const QList<bool>& ticked)
{
    QStringList statements;
    const QList<ClearKind>& kinds = ClearKinds();
    // The loop stops at the shorter list: surplus flags are ignored and missing ones count as
    // unticked. For example, the flags true, false, true yield only the SETs and T_imageREC
    // statements.
    for (qsizetype i = 0; i < kinds.size() && i < ticked.size(); ++i) {
        if (ticked[i])
            statements.append(kinds[i].statement);
    }
    return statements;
}

TFrmDataClear::TFrmDataClear(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TFrmDataClear>())
{
    m_ui->setupUi(this);
    // Enter moves to the next control, as in every window, instead of pressing a default button.
    new widgets::KeyFilter(this);
    for (const ClearKind& kind : ClearKinds())
        CheckBoxes.append(findChild<QCheckBox*>(kind.box));
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    Button3 = m_ui->Button3;
    Button4 = m_ui->Button4;
    widgets::setFixedDialogFrame(this);

    QFont strip = m_ui->lblTitle->font();
    // The title is made half again as large as the form's font and bold.
    strip.setPointSizeF(strip.pointSizeF() * 1.5);
    strip.setBold(true);
    m_ui->lblTitle->setFont(strip);
    m_ui->Image1->setPixmap(resources::icon(u"clear-data"_s).pixmap(48, 48));
    Button2->setIcon(resources::icon(u"close"_s));

    connect(Button1, &QPushButton::clicked, this, &TFrmDataClear::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &TFrmDataClear::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmDataClear::Button4Click);
    // The equipment's details go with it; unticking it leaves them as they are.
    connect(CheckBoxes[0], &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // Indexes 1 to 3 are the attachment, picture and document kinds in ClearKinds.
            for (int i = 1; i <= 3; ++i)
                CheckBoxes[i]->setChecked(true);
        }
    });
}

TFrmDataClear::~TFrmDataClear() = default;

void TFrmDataClear::tickAll(bool on)
{
    for (QCheckBox* box : std::as_const(CheckBoxes))
        box->setChecked(on);
}

void TFrmDataClear::Button3Click()
{
    tickAll(true);
}

void TFrmDataClear::Button4Click()
{
    tickAll(false);
}

void TFrmDataClear::Button1Click()
{
    if (corva::ShowMess(u"数据清理，将删除所有列表框所选中的所有数据表的数据，"_s + u'\r'
                            + u"建议您在清理之前，备份当前数据，真的要清除当前数据吗？"_s,
                        corva::Question)
        != corva::Yes)
        return;
    QList<bool> ticked;
    // The flags are read in box order, which is the order of ClearKinds, as ClearStatements
    // expects.
    for (const QCheckBox* box : std::as_const(CheckBoxes))
        ticked.append(box->isChecked());

    data::TdmData& dm = *data::dmData;
    try {
        db::runInTransaction(dm.ADOcnn, [&] {
            for (const QString& statement : ClearStatements(ticked)) {
                // Each statement is prepared and executed in turn on the shared QryPub query.
                dm.QryPub.prepare(statement);
                dm.QryPub.execSql();
            }
        });
    } catch (const db::DbError& e) {
        db::logError(lcMaintenance(), e, u"clearing data");
        corva::ShowMess(u"操作失败，请检查连接..."_s, corva::Error);
        return;
    }
    // This is reached only when the whole transaction ran without a DbError.
    corva::ShowMess(u"数据清理成功！"_s, corva::Information);
}

void ShowDataClear(QWidget* owner)
{
    TFrmDataClear window(owner);
    corva::DispFormPos(&window, 1);
    widgets::execModal(window);
}

} // namespace maint
