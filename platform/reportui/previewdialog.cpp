/*
 * Shows a prepared report page by page in a scrolling PageView, with a toolbar for printing,
 * export, zoom and page moves. showPage is the one place that clamps the page, hands the page,
 * zoom and report to the view, updates the counter and enables the navigation and zoom buttons.
 * Every navigation and zoom slot therefore ends by calling it. The export menu is built from the
 * format table, and each entry asks for a file name before exportTo sends the report to the
 * matching exporter.
 */
#include "previewdialog.h"

#include "corva.h"
#include "modalrunner.h"
#include "pageview.h"
#include "render.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportui {

using namespace Qt::StringLiterals;

namespace {

// Each zoom step multiplies or divides by 1.25 within 25 % to 400 %. Starting from 1.0, six steps
// in reach about 3.81, and a seventh would pass 4.0, so showPage disables zoom-in there.
constexpr double zoomStep = 1.25;
constexpr double minZoom = 0.25;
constexpr double maxZoom = 4.0;

// One export choice: the menu label, the suffix the save dialog appends, and the file-dialog
// filter.
struct FormatInfo
{
    ExportFormat format;
    QString label;
    QString suffix;
    QString filter;
};

// The table is built once, as a function-local static, and is shared by the export menu and the
// lookup in exportClick.
const QList<FormatInfo>& formats()
{
    static const QList<FormatInfo> list{
        {ExportFormat::Pdf, u"PDF 文件"_s, u"pdf"_s, u"PDF 文件 (*.pdf)"_s},
        {ExportFormat::Png, u"PNG 图片(每页一个)"_s, u"png"_s, u"PNG 图片 (*.png)"_s},
        {ExportFormat::Jpeg, u"JPEG 图片(每页一个)"_s, u"jpg"_s, u"JPEG 图片 (*.jpg *.jpeg)"_s},
        {ExportFormat::Bmp, u"BMP 图片(每页一个)"_s, u"bmp"_s, u"BMP 图片 (*.bmp)"_s},
        {ExportFormat::Csv, u"CSV 文件"_s, u"csv"_s, u"CSV 文件 (*.csv)"_s},
        {ExportFormat::Html, u"HTML 网页"_s, u"html"_s, u"HTML 网页 (*.html *.htm)"_s},
        {ExportFormat::Text, u"文本文件"_s, u"txt"_s, u"文本文件 (*.txt)"_s},
    };
    return list;
}

} // namespace

PreviewDialog::PreviewDialog(const report::PreparedReport& report, QWidget* parent)
    : QDialog(parent),
      m_report(report)
{
    setObjectName(u"PreviewDialog"_s);
    setWindowTitle(u"预览"_s);
    resize(900, 700);

    auto* bar = new QHBoxLayout;
    tbPrint = addButton(u"tbPrint"_s, u"打印"_s, QStyle::SP_DialogSaveButton);
    tbExport = addButton(u"tbExport"_s, u"导出"_s, QStyle::SP_DriveFDIcon);
    auto* exportMenu = new QMenu(tbExport);
    for (const FormatInfo& info : formats()) {
        const ExportFormat format = info.format;
        // The action captures the format by value, so it does not refer to the loop variable after
        // the loop has ended.
        exportMenu->addAction(info.label, this, [this, format] { exportClick(format); });
    }
    tbExport->setMenu(exportMenu);
    // InstantPopup opens the menu on any click, which is why tbExport has no clicked connection.
    tbExport->setPopupMode(QToolButton::InstantPopup);
    // -1 tells addButton to set no icon, so the zoom buttons show text only.
    tbZoomIn = addButton(u"tbZoomIn"_s, u"放大"_s, -1);
    tbZoomOut = addButton(u"tbZoomOut"_s, u"缩小"_s, -1);
    tbFirst = addButton(u"tbFirst"_s, u"首页"_s, QStyle::SP_MediaSkipBackward);
    tbPrior = addButton(u"tbPrior"_s, u"上一页"_s, QStyle::SP_MediaSeekBackward);
    lblPage = new QLabel(this);
    lblPage->setObjectName(u"lblPage"_s);
    lblPage->setMinimumWidth(110);
    lblPage->setAlignment(Qt::AlignCenter);
    tbNext = addButton(u"tbNext"_s, u"下一页"_s, QStyle::SP_MediaSeekForward);
    tbLast = addButton(u"tbLast"_s, u"末页"_s, QStyle::SP_MediaSkipForward);
    tbClose = addButton(u"tbClose"_s, u"关闭"_s, QStyle::SP_DialogCloseButton);
    for (QWidget* w : std::initializer_list<QWidget*>{tbPrint, tbExport, tbZoomIn, tbZoomOut,
                                                      tbFirst, tbPrior, lblPage, tbNext, tbLast})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(tbClose);

    connect(tbPrint, &QToolButton::clicked, this, &PreviewDialog::tbPrintClick);
    connect(tbZoomIn, &QToolButton::clicked, this, &PreviewDialog::tbZoomInClick);
    connect(tbZoomOut, &QToolButton::clicked, this, &PreviewDialog::tbZoomOutClick);
    connect(tbFirst, &QToolButton::clicked, this, &PreviewDialog::tbFirstClick);
    connect(tbPrior, &QToolButton::clicked, this, &PreviewDialog::tbPriorClick);
    connect(tbNext, &QToolButton::clicked, this, &PreviewDialog::tbNextClick);
    connect(tbLast, &QToolButton::clicked, this, &PreviewDialog::tbLastClick);
    connect(tbClose, &QToolButton::clicked, this, &QDialog::reject);

    // The view is created without a parent; setWidget reparents it into the scroll area, which
    // then owns it.
    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollPage"_s);
    // Keeps a page that is narrower than the viewport centred horizontally and pinned to the top.
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    // Sets the label and the button states before the dialog is shown; an empty report still shows
    // page 0 of 0.
    showPage(0);
}

QToolButton* PreviewDialog::addButton(const QString& name, const QString& text, int standardIcon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    // A negative value means no icon. Otherwise the style's standard pixmap is used, with the text
    // beside it.
    if (standardIcon >= 0) {
        button->setIcon(style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

QString PreviewDialog::pageText() const
{
    // The zero-based index is shown plus one, except that an empty report reads 0 / 0 instead of 1
    // / 0.
    return u"第 %1 / %2 页"_s.arg(m_report.pageCount() == 0 ? 0 : m_page + 1)
        .arg(m_report.pageCount());
}

void PreviewDialog::showPage(int page)
{
    // last is never below 0, so an empty report clamps every request to page 0. With 5 pages,
    // showPage(7) shows index 4 and showPage(-1) shows index 0.
    const int last = std::max(m_report.pageCount() - 1, 0);
    m_page = std::clamp(page, 0, last);
    m_view->show(&m_report, m_page, m_zoom);
    lblPage->setText(pageText());
    tbFirst->setEnabled(m_page > 0);
    tbPrior->setEnabled(m_page > 0);
    tbNext->setEnabled(m_page < last);
    tbLast->setEnabled(m_page < last);
    // Each check looks one step ahead, so a button turns off once the next step would leave the
    // range. The 1e-9 slack stops a product that rounds onto a limit from disabling its button.
    tbZoomIn->setEnabled(m_zoom * zoomStep <= maxZoom + 1e-9);
    tbZoomOut->setEnabled(m_zoom / zoomStep >= minZoom - 1e-9);
}

void PreviewDialog::tbFirstClick()
{
    showPage(0);
}
void PreviewDialog::tbPriorClick()
{
    showPage(m_page - 1);
}
void PreviewDialog::tbNextClick()
{
    showPage(m_page + 1);
}
void PreviewDialog::tbLastClick()
{
    // For an empty report this is -1, which showPage clamps to 0.
    showPage(m_report.pageCount() - 1);
}

void PreviewDialog::tbZoomInClick()
{
    // The cap holds even when the slot is called directly while its button is disabled.
    m_zoom = std::min(m_zoom * zoomStep, maxZoom);
    showPage(m_page);
}

void PreviewDialog::tbZoomOutClick()
{
    m_zoom = std::max(m_zoom / zoomStep, minZoom);
    showPage(m_page);
}

void PreviewDialog::tbPrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // std::max keeps the offered range at least 1 to 1 when the report has no pages.
    printer.setFromTo(1, std::max(m_report.pageCount(), 1));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(m_report.pageCount(), 1));
    // A cancelled print dialog ends here, without printing and without a message.
    if (widgets::execModal(dialog) != QDialog::Accepted)
        return;
    QString error;
    if (!report::printReport(m_report, printer, &error))
        corva::ShowMess(error, corva::Error);
}

void PreviewDialog::exportClick(ExportFormat format)
{
    const FormatInfo* info = nullptr;
    // Looks up the table entry for the chosen format; its filter and suffix set up the save
    // dialog.
    for (const FormatInfo& candidate : formats()) {
        if (candidate.format == format)
            info = &candidate;
    }
    QFileDialog dialog(this, u"导出"_s, QString(), info->filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A typed name without a suffix gets this one appended, so "report" becomes "report.pdf".
    dialog.setDefaultSuffix(info->suffix);
    // Cancelling, or accepting with no file chosen, exports nothing.
    if (widgets::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    exportTo(format, dialog.selectedFiles().first());
}

bool PreviewDialog::exportTo(ExportFormat format, const QString& path)
{
    QString error;
    bool ok = false;
    // The three image formats share exportImages and differ only in the format name passed. The
    // text formats build their whole content first, then write it with writeTextFile.
    switch (format) {
    case ExportFormat::Pdf: ok = report::exportPdf(m_report, path, &error); break;
    case ExportFormat::Png:
        ok = report::exportImages(m_report, path, 150, "PNG", nullptr, &error);
        break;
    case ExportFormat::Jpeg:
        ok = report::exportImages(m_report, path, 150, "JPG", nullptr, &error);
        break;
    case ExportFormat::Bmp:
        ok = report::exportImages(m_report, path, 150, "BMP", nullptr, &error);
        break;
    case ExportFormat::Csv:
        ok = report::writeTextFile(path, report::exportCsv(m_report), &error);
        break;
    case ExportFormat::Html:
        ok = report::writeTextFile(path, report::exportHtml(m_report), &error);
        break;
    case ExportFormat::Text:
        ok = report::writeTextFile(path, report::exportText(m_report), &error);
        break;
    }
    // The failure is shown here, so callers only need to check the returned flag.
    if (!ok)
        corva::ShowMess(error, corva::Error);
    return ok;
}

} // namespace reportui
