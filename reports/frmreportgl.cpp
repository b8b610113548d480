/*
 * A modal dialog lists the main window's catalogue entries by caption and runs the chosen one as a
 * design or a print. The list rows and m_entries are filled in one order, so a row index picks its
 * entry. Both buttons and a double-click go through selectedEntry and do nothing without a
 * selection. Each run gets a copy of the main window's context with this dialog as the owner.
 */
#include "frmreportgl.h"
#include "ui_frmreportgl.h"

#include "dialogframe.h"
#include "modalrunner.h"
#include "resources.h"

namespace reports {

TFrmReportGl::TFrmReportGl(const MainWindowContext& main, QWidget* owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TFrmReportGl>()),
      m_main(main),
      m_entries(mainWindowEntries())
{
    ui->setupUi(this);
    widgets::makeFixedDialog(this);
    for (const CatalogueEntry* entry : std::as_const(m_entries))
        ui->ListBox1->addItem(entry->caption);
    // The dialog starts with no row selected, so neither button runs until the user picks one.
    ui->ListBox1->setCurrentRow(-1);
    ui->Button3->setIcon(resources::icon(QStringLiteral("report-design")));
    ui->Button4->setIcon(resources::icon(QStringLiteral("print")));
    ui->Button5->setIcon(resources::icon(QStringLiteral("close")));
    connect(ui->Button3, &QPushButton::clicked, this, &TFrmReportGl::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TFrmReportGl::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this, &TFrmReportGl::Button4Click);
}

TFrmReportGl::~TFrmReportGl() = default;

const CatalogueEntry* TFrmReportGl::selectedEntry() const
{
    const QList<QListWidgetItem*> selected = ui->ListBox1->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // QList::value gives a null pointer for an index outside the list, which the callers treat as
    // no selection.
    return m_entries.value(ui->ListBox1->row(selected.first()));
}

void TFrmReportGl::Button3Click()
{
    if (const CatalogueEntry* entry = selectedEntry())
        designMainEntry(*entry, MainWindowContext{this, m_main.list, m_main.listSql});
}

void TFrmReportGl::Button4Click()
{
    if (const CatalogueEntry* entry = selectedEntry())
        printMainEntry(*entry, MainWindowContext{this, m_main.list, m_main.listSql});
}

void ManageReports(const MainWindowContext& main)
{
    TFrmReportGl window(main, main.owner);
    widgets::execModal(window);
}

} // namespace reports
