#pragma once
// Drawing prepared pages with QPainter (screen, printer, PDF, PNG) and exporting their texts.

#include "displaylist.h"

class QPainter;
class QPrinter;

namespace report {

/// Draws the page into `target` (device pixels), scaled from millimetres.
void paintPage(QPainter& painter, const PreparedPage& page, const QRectF& target,
               const QSizeF& pageSize);

/// The page as a picture at `dpi` dots per inch, on white.
QImage pageImage(const PreparedReport& report, int pageIndex, double dpi);

/// Prints every page (or the printer's page range) on an already set-up printer.
bool printReport(const PreparedReport& report, QPrinter& printer, QString* error);
bool exportPdf(const PreparedReport& report, const QString& path, QString* error);
/// One picture per page in `imageFormat` ("PNG", "JPG", "BMP"): "<base>_1.<suffix>",
/// "<base>_2.<suffix>", ... beside `path` (one page: `path`).
bool exportImages(const PreparedReport& report, const QString& path, double dpi,
                  const char* imageFormat, QStringList* written, QString* error);

/// The texts of every page, line by line as they stand on the page.
QString exportText(const PreparedReport& report);
/// The same lines as CSV with ";" between the texts of a line.
QString exportCsv(const PreparedReport& report);
/// Each page as a block of absolutely placed texts, lines and frames.
QString exportHtml(const PreparedReport& report);
/// Writes UTF-8 text without leaving a half-written file behind.
bool writeTextFile(const QString& path, const QString& text, QString* error);

} // namespace report
