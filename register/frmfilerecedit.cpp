#include "frmfilerecedit.h"
#include "ui_frmfilerecedit.h"

#include "corva.h"
#include "dberror.h"
#include "detaileditor.h"
#include "dmdata.h"
#include "emptydate.h"
#include "frmmain.h"
#include "keyfilter.h"
#include "launcher.h"
#include "modalrunner.h"
#include "pickedit.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

const QString InsertSql =
    u"Insert into T_fileREC(F_mainID,F_fileDate,F_fileType,F_empName, F_fileName,F_address,"
    "F_memo1,F_memo2) Values(:mainID,:fileDate,:fileType,:empName,:fileName,:Address,:memo1, "
    ":memo2) "_s;
const QString UpdateSql =
    u"Update T_fileREC Set F_fileDate = :fileDate,F_fileType = :fileType, "
    "F_empName = :empName,F_fileName = :fileName,F_address = :address, F_memo1 = :memo1,"
    "F_memo2 = :memo2 Where F_ID = :ID"_s;
const QString DateFormat = u"yyyy-MM-dd"_s;

} // namespace

TfrmFileRecEdit::TfrmFileRecEdit(reg::TFrmMain* main, QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmFileRecEdit>()),
      m_main(main)
{
    m_ui->setupUi(this);
    Memo3 = m_ui->Memo3;
    dtpFileDate = m_ui->dtpFileDate;
    cbbFileType = m_ui->cbbFileType;
    cbbEmpName = m_ui->cbbEmpName;
    edtFileName = m_ui->edtFileName;
    cbeAddress = m_ui->cbeAddress;
    BitBtn1 = m_ui->BitBtn1;
    memo1 = m_ui->memo1;
    Memo2 = m_ui->Memo2;
    CheckBox1 = m_ui->CheckBox1;
    DBNavigator1 = m_ui->DBNavigator1;
    nbFirst = m_ui->nbFirst;
    nbPrior = m_ui->nbPrior;
    nbNext = m_ui->nbNext;
    nbLast = m_ui->nbLast;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;

    setFixedEditorFrame(this);

    data::RefillCodeListOnEntry(cbbFileType, u"filetype"_s);
    data::RefillCodeListOnEntry(cbbEmpName, u"useemp"_s);
    connect(cbeAddress, &widgets::PickEdit::pickClicked, this,
            &TfrmFileRecEdit::cbeAddressButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmFileRecEdit::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TfrmFileRecEdit::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connectNavigator(this, nbFirst, nbPrior, nbNext, nbLast,
                     [this](int move) { NavigatorClick(move); });

    m_keys = widgets::installEditorKeys(this, Button1, Button2);
    SetEditMode(false);
}

TfrmFileRecEdit::~TfrmFileRecEdit() = default;

void TfrmFileRecEdit::SetEditMode(bool editing)
{
    EditMode = editing;
    CheckBox1->setVisible(!editing);
    DBNavigator1->setVisible(editing);
    setWindowTitle(editing ? u"设备文档信息 - 修改"_s : u"设备文档信息 - 新增"_s);
}

int TfrmFileRecEdit::EditDocument(int mode)
{
    SetEditMode(mode == 1);
    m_main->ShowEquipmentSummary(Memo3);
    if (EditMode)
        loadFields();
    else
        clearFields();
    return widgets::execModal(*this);
}

void TfrmFileRecEdit::clearFields()
{
    dtpFileDate->setDate(QDate::currentDate());
    cbbFileType->setEditText(QString());
    cbbEmpName->setEditText(QString());
    edtFileName->clear();
    cbeAddress->clear();
    memo1->clear();
    Memo2->clear();
}

void TfrmFileRecEdit::loadFields()
{
    const db::Dataset& list = m_main->QryDetail3;
    updateNavigatorButtons(list, nbFirst, nbPrior, nbNext, nbLast);
    if (!list.isOpen() || list.isEmpty()) {
        clearFields();
        return;
    }
    // A document stored without a date shows the empty date, which is what saving it writes.
    const QDate date = list.field(u"F_FileDate"_s).asDateTime().date();
    dtpFileDate->setDate(date.isValid() ? date
                                        : QDate::fromString(widgets::EmptyDateText(), DateFormat));
    cbbFileType->setEditText(list.field(u"F_FileType"_s).asString());
    cbbEmpName->setEditText(list.field(u"F_empName"_s).asString());
    edtFileName->setText(list.field(u"F_FileName"_s).asString());
    cbeAddress->setText(list.field(u"F_address"_s).asString());
    memo1->setPlainText(list.field(u"F_memo1"_s).asString());
    Memo2->setPlainText(list.field(u"F_memo2"_s).asString());
}

void TfrmFileRecEdit::NavigatorClick(int move)
{
    if (!moveDetail(m_main->QryDetail3, move))
        return;
    m_main->ShowEquipmentSummary(Memo3);
    loadFields();
}

void TfrmFileRecEdit::cbeAddressButtonClick()
{
    QFileDialog dialog(this, u"请选择文档"_s);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(u"所有文件(*.*)"_s);
    dialog.setSizeGripEnabled(true);
    if (widgets::execModal(dialog) != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(chosen.first()).absoluteFilePath());
    cbeAddress->setText(path);
    edtFileName->setText(QFileInfo(chosen.first()).fileName());
}

void TfrmFileRecEdit::BitBtn1Click()
{
    const QString place = cbeAddress->text().trimmed();
    // Nothing to open; the desktop would only complain about an empty name.
    if (!place.isEmpty())
        app::OpenDocument(place);
}

void TfrmFileRecEdit::Button1Click()
{
    if (edtFileName->text().trimmed().isEmpty()) {
        corva::ShowMess(u"文档名称不能为空！"_s, corva::Information);
        edtFileName->setFocus();
        return;
    }
    db::Connection& cnn = data::dmData->ADOcnn;
    db::Dataset& qry = data::dmData->QryPub;
    db::Dataset& list = m_main->QryDetail3;
    qint64 key = 0;
    try {
        cnn.begin();
        qry.close();
        qry.clearParams();
        if (EditMode) {
            key = list.field(u"F_ID"_s).asInteger();
            qry.setSql(UpdateSql);
            qry.setParam(u"ID"_s, key);
        } else {
            qry.setSql(InsertSql);
            qry.setParam(u"mainID"_s, detailOwnerKey(m_main->QryMain));
        }
        qry.setParam(u"fileDate"_s, dtpFileDate->date().toString(DateFormat));
        qry.setParam(u"fileType"_s, cbbFileType->currentText().trimmed());
        qry.setParam(u"empName"_s, cbbEmpName->currentText().trimmed());
        qry.setParam(u"fileName"_s, edtFileName->text().trimmed());
        qry.setParam(u"address"_s, cbeAddress->text().trimmed());
        qry.setParam(u"memo1"_s, memo1->toPlainText().trimmed());
        qry.setParam(u"memo2"_s, Memo2->toPlainText().trimmed());
        qry.execSql();
        cnn.commit();
    } catch (const db::DbError&) {
        if (cnn.inTransaction())
            cnn.rollback();
        corva::ShowMess(u"保存失败，请检测数据库连接！"_s, corva::Error);
        return;
    }
    finishSave(*this, list, key, EditMode || !CheckBox1->isChecked(), [this] {
        m_main->ShowEquipmentSummary(Memo3);
        clearFields();
        dtpFileDate->setFocus();
    });
    SetEditMode(false);
}

} // namespace reg
