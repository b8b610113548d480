/*
 * Edits one document row of the host's current equipment on top of DetailRecordEditor, which calls
 * the hooks this class overrides. list names the host's documents list. clearFields prepares a new
 * row, loadFields fills the controls from the list's current row, checkFields vets them before a
 * save, and saveFields turns them into a DocumentRecord that saveDocument writes. The constructor
 * hands the base its check box, navigator buttons, OK and cancel buttons, caption, summary memo
 * and date edit through setUp.
 */
#include "frmfilerecedit.h"
#include "ui_frmfilerecedit.h"

#include "corva.h"
#include "dataset.h"
#include "detailstore.h"
#include "dmdata.h"
#include "emptydate.h"
#include "equipmenthost.h"
#include "fieldcontrols.h"
#include "launcher.h"
#include "modalrunner.h"
#include "pickedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// The one date format for both the date written by saveFields and the empty date parsed in
// loadFields.
const QString DateFormat = u"yyyy-MM-dd"_s;

} // namespace

TfrmFileRecEdit::TfrmFileRecEdit(EquipmentHost* host, QWidget* parent)
    : DetailRecordEditor(host, parent),
      m_ui(std::make_unique<Ui::TfrmFileRecEdit>())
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

    // Ties the two combo boxes to the code lists "filetype" and "useemp".
    data::RefillCodeListOnEntry(cbbFileType, u"filetype"_s);
    data::RefillCodeListOnEntry(cbbEmpName, u"useemp"_s);
    connect(cbeAddress, &widgets::PickEdit::pickClicked, this,
            &TfrmFileRecEdit::cbeAddressButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmFileRecEdit::BitBtn1Click);
    setUp({{CheckBox1, DBNavigator1, nbFirst, nbPrior, nbNext, nbLast, Button1, Button2,
            u"设备文档信息"_s},
           Memo3,
           dtpFileDate});
}

TfrmFileRecEdit::~TfrmFileRecEdit() = default;

db::Dataset& TfrmFileRecEdit::list() const
{
    return host()->documentList();
}

void TfrmFileRecEdit::clearFields()
{
    // A new document starts dated today, with every other field blank.
    dtpFileDate->setDate(QDate::currentDate());
    data::clearControls({cbbFileType, cbbEmpName, edtFileName, cbeAddress, memo1, Memo2});
}

void TfrmFileRecEdit::loadFields(const db::Dataset& list)
{
    // A document stored without a date shows the empty date, which is what saving it writes.
    const QDate date = list.field(u"F_FileDate"_s).asDateTime().date();
    // An invalid date (no value stored) is replaced by the empty date parsed from its text, so
    // saving unchanged writes it back the same.
    dtpFileDate->setDate(date.isValid() ? date
                                        : QDate::fromString(widgets::EmptyDateText(), DateFormat));
    // Each control is paired with the t_fileREC field it shows.
    data::showFields(list, {{cbbFileType, u"F_FileType"_s},
                            {cbbEmpName, u"F_empName"_s},
                            {edtFileName, u"F_FileName"_s},
                            {cbeAddress, u"F_address"_s},
                            {memo1, u"F_memo1"_s},
                            {Memo2, u"F_memo2"_s}});
}

void TfrmFileRecEdit::cbeAddressButtonClick()
{
    // Only an existing file can be chosen; cancelling or an empty choice leaves both fields as
    // they were.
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
    // The storage place gets the full path with the platform's separators, e.g.
    // "C:\docs\plan.pdf", and the document name only "plan.pdf".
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

bool TfrmFileRecEdit::checkFields()
{
    // A name of only spaces counts as empty, since it is trimmed before the test.
    if (!edtFileName->text().trimmed().isEmpty())
        return true;
    corva::ShowMess(u"文档名称不能为空！"_s, corva::Information);
    edtFileName->setFocus();
    return false;
}

void TfrmFileRecEdit::saveFields(db::Dataset& query, const db::RowStamp& row, qint64 owner)
{
    DocumentRecord record;
    // The date is written as text in yyyy-MM-dd, e.g. "2020-03-05"; the texts are trimmed before
    // they go into the record.
    record.fileDate = dtpFileDate->date().toString(DateFormat);
    record.fileType = cbbFileType->currentText().trimmed();
    record.empName = cbbEmpName->currentText().trimmed();
    record.fileName = edtFileName->text().trimmed();
    record.address = cbeAddress->text().trimmed();
    record.memo1 = memo1->toPlainText().trimmed();
    record.memo2 = Memo2->toPlainText().trimmed();
    // The row stamp and the owner key come from the base editor; saveDocument decides from them
    // what to write.
    saveDocument(query, row, owner, record);
}

} // namespace reg
