#include "gridexport.h"

#include "corva.h"
#include "dataset.h"
#include "dbgrideh.h"
#include "emptydate.h"
#include "launcher.h"
#include "modalrunner.h"
#include "xlsxwriter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>

namespace data {

using namespace Qt::StringLiterals;

namespace {

constexpr int ProgressStep = 500;    // rows between progress reports
constexpr int ProgressDelayMs = 800; // lists written faster than this show no progress dialog

// A date text as the dataset gives it, with or without a time. Asked of every cell, so the
// cheap tests come first.
bool looksLikeDate(const QString& text)
{
    if ((text.size() != 10 && text.size() != 19) || text.at(4) != u'-' || text.at(7) != u'-')
        return false;
    static const QRegularExpression shape(u"^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"_s);
    return shape.match(text).hasMatch();
}

// The stored empty date, of a date field or of a text that holds a date.
bool isEmptyDateCell(const db::Field& field, const QString& text)
{
    const QString trimmed = text.trimmed();
    return widgets::isEmptyDate(trimmed)
           && (field.kind() == db::FieldKind::DateTime || looksLikeDate(trimmed));
}

QDateTime parseDate(const QString& text)
{
    return text.size() == 10 ? QDateTime(QDate::fromString(text, u"yyyy-MM-dd"_s), QTime(0, 0))
                             : QDateTime::fromString(text, u"yyyy-MM-dd hh:mm:ss"_s);
}

// One cell of a column with a display format: the spreadsheet shows the value through the
// format only when it is a number or a date, so values that read as such are written as such.
void writeFormatted(sheet::XlsxWriter& writer, int row, int column, const db::Field& field,
                    const QString& text, sheet::XlsxWriter::Format format)
{
    switch (field.kind()) {
    case db::FieldKind::Integer:
    case db::FieldKind::Float: writer.writeNumber(row, column, field.asFloat(), format); return;
    case db::FieldKind::DateTime:
        writer.writeDateTime(row, column, field.asDateTime(), format);
        return;
    default: break;
    }
    bool isNumber = false;
    const double number = text.trimmed().toDouble(&isNumber);
    if (isNumber)
        writer.writeNumber(row, column, number, format);
    else if (looksLikeDate(text.trimmed()) && parseDate(text.trimmed()).isValid())
        writer.writeDateTime(row, column, parseDate(text.trimmed()), format);
    else
        writer.writeText(row, column, text, format);
}

QString askExportPath(QWidget* parent, const QString& sheetTitle)
{
    QFileDialog dialog(parent, u"导出到 Excel 文件"_s,
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       u"Excel 文件(*.xlsx)"_s);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(u"xlsx"_s);
    dialog.selectFile(ExportFileName(sheetTitle));
    if (widgets::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ExportFileName(const QString& sheetTitle)
{
    QString name = sheetTitle.trimmed();
    static const QRegularExpression refused(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    name.replace(refused, u"_"_s);
    return (name.isEmpty() ? u"导出"_s : name) + u".xlsx"_s;
}

QString WriteGridWorkbook(const QList<grid::GridColumn>& columns, const db::Dataset* rows,
                          const QString& sheetTitle, const QString& path,
                          const ExportProgress& progress)
{
    sheet::XlsxWriter writer(path);
    writer.addWorksheet(sheetTitle);
    QList<int> fields;
    QList<sheet::XlsxWriter::Format> formats;
    QList<bool> textColumns;
    for (int c = 0; c < columns.size(); ++c) {
        const grid::GridColumn& column = columns.at(c);
        writer.writeText(0, c, column.caption);
        // The grid's widths are pixels; the sheet's are characters of about seven pixels.
        writer.setColumnWidth(c, std::max(column.width, 8) / 7.0);
        fields.append(rows && rows->isOpen() ? rows->fieldIndex(column.fieldName) : -1);
        textColumns.append(column.displayFormat.trimmed().isEmpty());
        formats.append(writer.numberFormat(textColumns.last() ? u"@"_s : column.displayFormat));
    }
    const int count = rows && rows->isOpen() ? rows->recordCount() : 0;
    for (int position = 0; position < count; ++position) {
        const int row = position + 1;
        for (int c = 0; c < columns.size(); ++c) {
            const sheet::XlsxWriter::Format format = formats.at(c);
            if (fields.at(c) < 0) {
                writer.writeBlank(row, c, format); // a column over a field the query lacks
                continue;
            }
            const db::Field field = rows->cell(position, fields.at(c));
            const QString text = field.asString();
            if (text.isEmpty() || isEmptyDateCell(field, text))
                writer.writeBlank(row, c, format);
            else if (textColumns.at(c))
                writer.writeText(row, c, text, format);
            else
                writeFormatted(writer, row, c, field, text, format);
        }
        if (progress && row % ProgressStep == 0)
            progress(row);
    }
    if (!writer.close())
        return writer.errorText();
    return QString();
}

void ExportGridToExcel(grid::DBGridEh* grid, const QString& sheetTitle, bool visible)
{
    const QString path = askExportPath(grid->window(), sheetTitle);
    if (path.isEmpty())
        return;
    db::Dataset* rows = grid->dataset();
    const int count = rows && rows->isOpen() ? rows->recordCount() : 0;

    QProgressDialog progress(u"正在导出“%1”，共 %2 行..."_s.arg(sheetTitle).arg(count), QString(),
                             0, count, grid->window());
    progress.setWindowTitle(u"导出到 Excel 文件"_s);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(ProgressDelayMs);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error =
        WriteGridWorkbook(grid->columns(), rows, sheetTitle, path,
                          [&progress](int written) { progress.setValue(written); });
    progress.reset();
    QApplication::restoreOverrideCursor();

    // The export has been through every row; the list is left on its first one.
    if (count > 0)
        rows->first();
    if (!error.isEmpty()) {
        corva::ShowMess(error, corva::Error);
        return;
    }
    if (visible)
        app::OpenDocument(path);
}

} // namespace data
