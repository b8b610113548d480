#pragma once
// The report manager: the main window's templates in a list, each to be designed or previewed.

#include "reportrun.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TFrmReportGl;
}

namespace reports {

class TFrmReportGl : public QDialog
{
    Q_OBJECT
public:
    TFrmReportGl(const MainWindowContext& main, QWidget* owner);
    ~TFrmReportGl() override;

    /// The entry of the selected item; null while none is selected.
    const CatalogueEntry* selectedEntry() const;

public Q_SLOTS:
    /// "设计": a design run of the selected template, with no check.
    void Button3Click();
    /// "预览": the selected template's print, as the main window's command runs it.
    void Button4Click();

private:
    std::unique_ptr<Ui::TFrmReportGl> ui;
    MainWindowContext m_main;
    QList<const CatalogueEntry*> m_entries;
};

/// Action302 "报表设计": the report manager, modal over the main window.
void ManageReports(const MainWindowContext& main);

} // namespace reports
