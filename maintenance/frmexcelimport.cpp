/*
 * Guides an import from an Excel workbook into a table over four pages: choosing the file, viewing
 * a worksheet, mapping target fields to worksheet columns, and previewing the converted rows. Step
 * holds the page. Button3 and Button4 move Step, and ShowStep opens the matching page: it loads
 * the workbook on step 1, the mapping on step 2 and the preview on step 3, while any step past 3
 * runs the insert. m_reader fills m_sheet, m_sheetModel shows it, and m_pickList feeds the mapping
 * drop-down.
 */
#include "frmexcelimport.h"
#include "ui_frmexcelimport.h"

#include "corva.h"
#include "dberror.h"
#include "dblog.h"
#include "dialogframe.h"
#include "dlgeditcurlist.h"
#include "dmdata.h"
#include "importcodecheck.h"
#include "keyfilter.h"
#include "launcher.h"
#include "maintenancelog.h"
#include "modalrunner.h"
#include "resources.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

const QString NoSourceFile = u"请选择要导入的excel源文件！"_s;

/// The drop-down of "对应的Excel字段": an empty entry (not imported), then the worksheet's
/// column names. A heading the worksheet lacks stays as it is until the user picks another.
class PickListDelegate : public QStyledItemDelegate
{
public:
    // The delegate holds a pointer to the dialog's list, so a list rebuilt by ComboBox1Change is
    // used by the next editor opened.
    PickListDelegate(const QStringList* items, QObject* parent)
        : QStyledItemDelegate(parent),
          m_items(items)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        // The empty first entry lets a field be left unmapped.
        box->addItem(QString());
        box->addItems(*m_items);
        return box;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        const QString current = index.data(Qt::EditRole).toString();
        // A stored heading missing from the worksheet is added to this editor only, so opening the
        // editor does not erase it.
        if (box->findText(current) < 0)
            box->addItem(current);
        box->setCurrentIndex(box->findText(current));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override
    {
        // The combo text is stored even when it is empty, which clears the mapping of that field.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    const QStringList* m_items;
};

// The worksheet and preview columns start 75 pixels wide, or as wide as a date where the font
// needs more.
void setColumnWidths(QTableView* view)
{
    // If "0000-00-00" is 70 pixels wide in the font, 70 + 12 = 82 exceeds 75, so every column
    // becomes 82 pixels wide.
    const int width = std::max(75, view->fontMetrics().horizontalAdvance(u"0000-00-00"_s) + 12);
    for (int c = 0; c < view->model()->columnCount(); ++c)
        view->setColumnWidth(c, width);
}

} // namespace

TfrmExcelImport::TfrmExcelImport(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmExcelImport>())
{
    m_ui->setupUi(this);
    // Enter moves to the next control, as in every window, instead of pressing a default button.
    new widgets::KeyFilter(this);
    PageControl1 = m_ui->PageControl1;
    edtSamplePath = m_ui->edtSamplePath;
    edtXlsFileName = m_ui->edtXlsFileName;
    Button1 = m_ui->Button1;
    Button2 = m_ui->Button2;
    ComboBox1 = m_ui->ComboBox1;
    DBGridEh1 = m_ui->DBGridEh1;
    DBGrid2 = m_ui->DBGrid2;
    DBGridEh3 = m_ui->DBGridEh3;
    ProgressBar1 = m_ui->ProgressBar1;
    Button3 = m_ui->Button3;
    Button4 = m_ui->Button4;
    Button5 = m_ui->Button5;
    widgets::makeFixedDialog(this);

    QFont welcome = m_ui->lblWelcome->font();
    welcome.setPointSizeF(welcome.pointSizeF() * 1.5);
    welcome.setBold(true);
    m_ui->lblWelcome->setFont(welcome);
    m_ui->Image1->setPixmap(resources::icon(u"import"_s).pixmap(64, 64));
    Button1->setIcon(resources::icon(u"find"_s));
    Button2->setIcon(resources::icon(u"find"_s));
    Button3->setIcon(resources::icon(u"prior"_s));
    Button4->setIcon(resources::icon(u"next"_s));
    Button5->setIcon(resources::icon(u"cancel"_s));
    ProgressBar1->hide();

    DBGridEh1->setModel(&m_sheetModel);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setModel(&Mapping);
    // Only the worksheet-column column gets the drop-down; the other mapping columns keep the
    // default editor.
    DBGrid2->setItemDelegateForColumn(ImportMappingModel::SheetColumnColumn,
                                      new PickListDelegate(&m_pickList, DBGrid2));
    // AllEditTriggers opens the drop-down as soon as a cell becomes current, with no double click
    // needed.
    DBGrid2->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid2->setColumnWidth(ImportMappingModel::DisplayNameColumn, 104);
    DBGrid2->setColumnWidth(ImportMappingModel::SheetColumnColumn, 127);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh3->setModel(&Preview);
    DBGridEh3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Preview cells are edited by double click or by typing, which leaves single clicks free for
    // selecting the rows that N1 and N2 act on.
    DBGridEh3->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    for (QTableView* grid : {DBGridEh1, DBGrid2, DBGridEh3})
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);

    N1 = new QAction(resources::icon(u"edit"_s), u"批量修改当前所选列"_s, this);
    N1->setObjectName(u"N1"_s);
    N2 = new QAction(resources::icon(u"delete"_s), u"删除当前指定所选行"_s, this);
    N2->setObjectName(u"N2"_s);
    DBGridEh3->addActions({N1, N2});
    // N1 and N2 form the preview grid's right-click menu.
    DBGridEh3->setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(Button1, &QPushButton::clicked, this, &TfrmExcelImport::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmExcelImport::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmExcelImport::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TfrmExcelImport::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmExcelImport::ComboBox1Change);
    connect(N1, &QAction::triggered, this, &TfrmExcelImport::N1Click);
    connect(N2, &QAction::triggered, this, &TfrmExcelImport::N2Click);
    // The page for the initial Step is opened before the window is shown.
    ShowStep();
}

TfrmExcelImport::~TfrmExcelImport() = default;

void TfrmExcelImport::ImportFromSheet(const QString& targetTable)
{
    FTargetTable = targetTable;
    // The sample workbook is expected beside the executable; Button1 checks that it exists before
    // opening it.
    edtSamplePath->setText(QDir::toNativeSeparators(
        QDir(QCoreApplication::applicationDirPath()).filePath(u"sample.xls"_s)));
    // The dialog runs modally here, so the caller regains control only after the wizard closes.
    widgets::execModal(*this);
}

bool TfrmExcelImport::OpenWorkbook(const QString& fileName)
{
    // When the file cannot be opened, the sheet list and grid are left untouched, and ShowStep
    // reports the reader's error.
    if (!m_reader.open(fileName))
        return false;
    // Signals are blocked so that refilling the combo triggers no reads; ComboBox1Change is called
    // once, explicitly, after index 0 is set.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(m_reader.sheetNames());
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change();
    return true;
}

void TfrmExcelImport::ComboBox1Change()
{
    // A sheet that cannot be read is reported, but the grid and pick list are still rebuilt from
    // whatever m_sheet holds.
    if (!m_reader.readSheet(ComboBox1->currentText(), m_sheet))
        corva::ShowMess(m_reader.errorText(), corva::Warning);
    const QStringList names = importColumnNames(m_sheet.columnNames);
    m_sheetModel.setSheet(&m_sheet, names);
    setColumnWidths(DBGridEh1);
    // A column name that occurs more than once appears only once in the drop-down.
    m_pickList.clear();
    for (const QString& name : names) {
        if (!m_pickList.contains(name))
            m_pickList.append(name);
    }
}

void TfrmExcelImport::showPage(int page)
{
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, i == page);
    PageControl1->setCurrentIndex(page);
    Button3->setEnabled(page > 0);
    Button4->setEnabled(true);
    // On the last page, 3, the next button reads "完成"; pressing it raises Step to 4, which runs
    // the import.
    Button4->setText(page == 3 ? u"完成"_s : u"下一步"_s);
}

void TfrmExcelImport::ShowStep()
{
    switch (Step) {
    case 0: showPage(0); break;
    case 1: {
        const QString file = edtXlsFileName->text().trimmed();
        if (!OpenWorkbook(file)) {
            // Say why a file that is there cannot be read.
            const bool unreadable = m_reader.error() != sheet::ReadError::FileNotFound;
            corva::ShowMess(unreadable ? m_reader.errorText() + u'\r' + NoSourceFile : NoSourceFile,
                            corva::Information);
            // Step goes back to 0, so the next press of Button4 tries step 1 again.
            Step = 0;
            showPage(0);
            break;
        }
        showPage(1);
        break;
    }
    case 2:
        showPage(2);
        // Each time page 2 opens, Mapping is rebuilt from LoadImportMapping and Preview is reset
        // to the same fields.
        loadMapping();
        break;
    case 3:
        showPage(3);
        FillPreview();
        break;
    default: importRows(); break;
    }
}

void TfrmExcelImport::loadMapping()
{
    QList<ImportField> fields;
    LoadImportMapping(FTargetTable, fields);
    Mapping.setFields(fields);
    Preview.reset(FTargetTable, fields);
    setColumnWidths(DBGridEh3);
}

void TfrmExcelImport::FillPreview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rows = int(m_sheet.rows.size());
    // The maximum is at least 1, so an empty worksheet still gives the bar a usable range.
    ProgressBar1->setRange(0, std::max(1, rows));
    ProgressBar1->setValue(1);
    ProgressBar1->show();
    Preview.reset(FTargetTable, Mapping.fields());
    FillOutcome outcome;
    // With no rows or no mapped fields, fill is skipped and the default FillOutcome decides
    // whether an error is shown.
    if (rows > 0 && !Mapping.fields().isEmpty()) {
        // The bar moves in steps of a hundredth, so a large worksheet is not slowed by painting.
        const int stride = std::max(1, rows / 100);
        outcome = Preview.fill(m_sheet, [this, stride](int row) {
            if (row % stride == 0)
                ProgressBar1->setValue(row);
        });
    }
    setColumnWidths(DBGridEh3);
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    if (!outcome.ok)
        corva::ShowMess(u"字段“"_s + outcome.failedColumn + u"”出错，导入失败！"_s, corva::Error);
    // What was filled before the fault stays in view, but only a whole worksheet is imported.
    Button4->setEnabled(Preview.isComplete());
}

void TfrmExcelImport::importRows()
{
    // Step drops back to 3, so a declined or failed import leaves the wizard on the preview page
    // and another press tries again.
    Step = 3;
    // An incomplete preview imports nothing; FillPreview has already disabled the next button in
    // that case.
    if (!Preview.isComplete())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Outcome separates a user's refusal, which passes silently, from a database failure, which
    // gets a message.
    enum class Outcome { Imported, Declined, Failed } outcome = Outcome::Imported;
    try {
        if (confirmCodeClashes())
            InsertPreviewRows(data::dmData->ADOcnn, Preview);
        else
            outcome = Outcome::Declined;
    } catch (const db::DbError& e) {
        db::logError(lcMaintenance(), e, u"import into "_s + FTargetTable);
        outcome = Outcome::Failed;
    }
    // The wait cursor is removed before any message, so the message box is answered with the
    // normal cursor.
    QApplication::restoreOverrideCursor();
    if (outcome == Outcome::Failed)
        corva::ShowMess(u"导入失败，请联系管理人员....."_s, corva::Error);
    if (outcome != Outcome::Imported)
        return;
    // Step 4 marks the import as done before the dialog is accepted.
    Step = 4;
    corva::ShowMess(u"导入非常成功，请检查资料表核对！"_s, corva::Information);
    accept();
}

bool TfrmExcelImport::confirmCodeClashes()
{
    // Code clashes are checked only when the target is the table "sets", compared without regard
    // to case.
    if (FTargetTable.compare(u"sets"_s, Qt::CaseInsensitive) != 0)
        return true;
    const QList<CodeClash> clashes =
        findCodeClashes(Preview, registeredCodes(data::dmData->ADOcnn));
    if (clashes.isEmpty())
        return true;
    // The question waits for the user with the normal cursor.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool anyway = corva::ShowMess(codeClashQuestion(clashes), corva::Question) == corva::Yes;
    QApplication::restoreOverrideCursor();
    return anyway;
}

void TfrmExcelImport::Button1Click()
{
    const QString sample = edtSamplePath->text().trimmed();
    if (!QFileInfo(sample).isFile()) {
        corva::ShowMess(u"例子Excel文件不存在，请检查！"_s, corva::Information);
        return;
    }
    app::OpenDocument(sample);
}

void TfrmExcelImport::Button2Click()
{
    QFileDialog dialog(this, u"请选择excel源文件"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"xls"_s);
    dialog.setNameFilters({u"Excel文件(*.xls *.xlsx)"_s});
    // The chosen file is shown with native separators; cancelling leaves the field as it was.
    if (widgets::execModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtXlsFileName->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void TfrmExcelImport::Button3Click()
{
    // Going back stops at page 0.
    if (Step > 0) {
        --Step;
        ShowStep();
    }
}

void TfrmExcelImport::Button4Click()
{
    // Step is raised before ShowStep checks it, and step 1 sets it back to 0 when the workbook
    // cannot be opened.
    ++Step;
    ShowStep();
}

QList<int> TfrmExcelImport::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : DBGridEh3->selectionModel()->selectedRows())
        rows.append(index.row());
    // The rows are sorted ascending, so Preview receives them in grid order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmExcelImport::N1Click()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        corva::ShowMess(u"请选中要更新的行，前面的固定行显示为箭头，"_s + u'\r' + u"表示选中行！"_s,
                        corva::Information);
        return;
    }
    // The column to change is taken from the current cell, not from the selection.
    const int column = DBGridEh3->currentIndex().column();
    if (column < 0)
        return;
    reg::TDLGeditCurList dialog(this);
    const QString value = dialog.AskValue(QString());
    // An empty answer cancels, so this command cannot blank a column.
    if (value.isEmpty())
        return;
    // When setColumnText refuses the value, the warning names both the value and the field's
    // display name.
    if (!Preview.setColumnText(rows, column, value)) {
        corva::ShowMess(u"“"_s + value + u"”不能填入字段“"_s + Preview.displayName(column)
                            + u"”！"_s,
                        corva::Warning);
    }
}

void TfrmExcelImport::N2Click()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        const QModelIndex current = DBGridEh3->currentIndex();
        // When no whole rows are selected, only the current row is offered for deletion.
        if (current.isValid()
            && corva::ShowMess(u"真的要删除当前行吗？"_s, corva::Question) == corva::Yes)
            Preview.removeRowList({current.row()});
        return;
    }
    if (corva::ShowMess(u"真的要删除当前选中的多行数据吗？"_s, corva::Question) != corva::No)
        Preview.removeRowList(rows);
}

} // namespace maint
