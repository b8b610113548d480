#pragma once
// The modal preview of prepared pages: zoom, page navigation, printing and export.

#include "displaylist.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;

namespace reportui {

class PageView;

enum class ExportFormat { Pdf, Png, Jpeg, Bmp, Csv, Html, Text };

class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewDialog(const report::PreparedReport& report, QWidget* parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    /// The page counter as shown ("第 1 / 3 页").
    QString pageText() const;
    const report::PreparedReport& preparedReport() const { return m_report; }

    /// Writes the report to `path` in that format; shows the failure and returns false.
    bool exportTo(ExportFormat format, const QString& path);

public Q_SLOTS:
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void tbZoomInClick();
    void tbZoomOutClick();
    void tbPrintClick();
    /// Asks for a file name, then exports.
    void exportClick(reportui::ExportFormat format);

private:
    QToolButton* addButton(const QString& name, const QString& text, int standardIcon);
    void showPage(int page);

    const report::PreparedReport& m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* lblPage = nullptr;
    QToolButton* tbFirst = nullptr;
    QToolButton* tbPrior = nullptr;
    QToolButton* tbNext = nullptr;
    QToolButton* tbLast = nullptr;
    QToolButton* tbZoomIn = nullptr;
    QToolButton* tbZoomOut = nullptr;
    QToolButton* tbPrint = nullptr;
    QToolButton* tbExport = nullptr;
    QToolButton* tbClose = nullptr;
};

} // namespace reportui
