#pragma once
// The spreadsheet import wizard: source file, worksheet, mapping, preview, import.

#include "importmapping.h"
#include "importpreview.h"
#include "workbookreader.h"

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Ui {
class TfrmExcelImport;
}

namespace maint {

/// "Excel 数据导入". Step 0 preparation, 1 worksheet, 2 mapping, 3 preview, 4 import; only the
/// current step's page shows. The work of each step is in ShowStep and the handlers, callable
/// without showing the window.
class TfrmExcelImport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmExcelImport(QWidget* parent = nullptr);
    ~TfrmExcelImport() override;

    /// Sets the target table, shows the sample workbook's path and runs the wizard modally.
    void ImportFromSheet(const QString& targetTable);
    /// Lists the workbook's worksheets and opens the first; false when the file cannot be read.
    bool OpenWorkbook(const QString& fileName);
    /// Shows the page of the current step and does its work.
    void ShowStep();
    /// Builds the preview rows from the worksheet through the mapping.
    void FillPreview();

    QString FTargetTable;
    int Step = 0;

    QTabWidget* PageControl1;
    QLineEdit* edtSamplePath;
    QLineEdit* edtXlsFileName;
    QPushButton* Button1;
    QPushButton* Button2;
    QComboBox* ComboBox1;
    QTableView* DBGridEh1;
    QTableView* DBGrid2;
    QTableView* DBGridEh3;
    QProgressBar* ProgressBar1;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QAction* N1;
    QAction* N2;

    /// The mapping of this import and the preview rows.
    ImportMappingModel Mapping;
    ImportPreview Preview;

public Q_SLOTS:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ComboBox1Change();
    void N1Click();
    void N2Click();

private:
    void showPage(int page);
    void loadMapping();
    void importRows();
    /// True when no equipment code of the preview is already registered or repeated, or the
    /// user wants such rows imported anyway. Failures throw DbError.
    bool confirmCodeClashes();
    QList<int> selectedRows() const;

    std::unique_ptr<Ui::TfrmExcelImport> m_ui;
    sheet::WorkbookReader m_reader;
    sheet::Worksheet m_sheet;
    WorksheetModel m_sheetModel;
    QStringList m_pickList; // the worksheet's column names, each once
};

} // namespace maint
