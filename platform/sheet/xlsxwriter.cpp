/*
 * Writes an .xlsx workbook through the libxlsxwriter C library, which builds it in memory until
 * close() writes the file. The constructor creates the workbook at the path. addWorksheet makes
 * each new sheet the current one, and every write call goes to that sheet. numberFormat creates
 * each number-format code once and caches it for any number of cells. Each failure, from creation
 * to the last cell, goes through fail(), which keeps only the first message; close() then returns
 * false, and errorText() reports that message. The calls run in this order: construct, add a
 * sheet, write cells, close.
 */
#include "xlsxwriter.h"

#include <QFile>

// The library's umbrella header shares this file's name, so its parts are named instead.
#include <xlsxwriter/format.h>
#include <xlsxwriter/utility.h>
#include <xlsxwriter/workbook.h>
#include <xlsxwriter/worksheet.h>

namespace sheet {

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-16 code units, as QString counts them; sheetName cuts every name to this.
constexpr int MaxSheetNameLength = 31;

// The returned array is a temporary, so each caller uses its constData() within the same full
// expression, while the bytes still exist.
QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

// The first `length` characters, without splitting a surrogate pair.
QString leftCharacters(const QString& text, int length)
{
    // Cuts at `length` code units, keeping one fewer when the last kept unit starts a surrogate
    // pair: "ab" plus one character outside the BMP is 4 units, and cut to 3 it gives "ab".
    if (text.size() <= length)
        return text;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

XlsxWriter::XlsxWriter(const QString& path) : m_path(path)
{
    // QFile::encodeName gives the path in the local 8-bit encoding for file names, which the C
    // library opens by.
    m_workbook = workbook_new(QFile::encodeName(path).constData());
    // A null workbook makes addWorksheet and numberFormat return empty, every write do nothing,
    // and close() return false with this message.
    if (!m_workbook)
        fail(u"无法创建文件“%1”。"_s.arg(path));
}

XlsxWriter::~XlsxWriter()
{
    // Dropped without close(): nothing is written.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

QString XlsxWriter::sheetName(const QString& name, const QStringList& taken)
{
    // The steps run in a fixed order: leading apostrophes go before the cut to 31 and trailing
    // ones after, so the cut cannot leave an apostrophe at the end; "Q1/Q2" becomes "Q1_Q2".
    QString result = name;
    for (QChar& c : result) {
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'_';
    }
    while (result.startsWith(u'\''))
        result.remove(0, 1);
    result = leftCharacters(result, MaxSheetNameLength);
    while (result.endsWith(u'\''))
        result.chop(1);
    // A name of only spaces also becomes Sheet1.
    if (result.trimmed().isEmpty())
        result = u"Sheet1"_s;
    auto isTaken = [&taken](const QString& candidate) {
        return taken.contains(candidate, Qt::CaseInsensitive);
    };
    if (!isTaken(result))
        return result;
    // The base is shortened so that base plus suffix stays within 31: a taken 31-character name
    // becomes its first 27 characters plus " (2)". A taken "Sheet1" becomes "Sheet1 (2)".
    for (int n = 2;; ++n) {
        const QString suffix = u" (%1)"_s.arg(n);
        const QString candidate =
            leftCharacters(result, MaxSheetNameLength - int(suffix.size())) + suffix;
        if (!isTaken(candidate))
            return candidate;
    }
}

QString XlsxWriter::addWorksheet(const QString& name)
{
    if (!m_workbook)
        return QString();
    // Checked against the names this writer already added, ignoring case, so the library is never
    // handed a duplicate.
    const QString accepted = sheetName(name, m_sheetNames);
    // The new sheet replaces m_sheet, so later writes go to it and no longer to the previous
    // sheet.
    m_sheet = workbook_add_worksheet(m_workbook, utf8(accepted).constData());
    if (!m_sheet) {
        fail(u"无法添加工作表“%1”。"_s.arg(accepted));
        return QString();
    }
    // Only names the library accepted are recorded as taken.
    m_sheetNames.append(accepted);
    return accepted;
}

XlsxWriter::Format XlsxWriter::numberFormat(const QString& code)
{
    // A default Format carries a null pointer, which the write calls pass on for the general
    // format.
    if (code.isEmpty() || !m_workbook)
        return Format();
    // The cache is keyed by the code text, so "0.00" asked for a thousand times makes one library
    // format.
    auto it = m_formats.constFind(code);
    if (it != m_formats.constEnd())
        return Format(it.value());
    lxw_format* f = workbook_add_format(m_workbook);
    if (f)
        format_set_num_format(f, utf8(code).constData());
    m_formats.insert(code, f);
    return Format(f);
}

void XlsxWriter::fail(const QString& text)
{
    // The first failure is the one worth reporting; later ones follow from it.
    if (m_error.isEmpty())
        m_error = text;
}

// Rows and columns are reported counted from 1: a failure at row 0, column 2 names row 1, column
// 3, followed by the library's own message.
void XlsxWriter::checkCell(int rc, int row, int column)
{
    if (rc != LXW_NO_ERROR)
        fail(u"无法写入单元格（%1 行，%2 列）：%3"_s.arg(row + 1)
                 .arg(column + 1)
                 .arg(QString::fromUtf8(lxw_strerror(lxw_error(rc)))));
}

void XlsxWriter::writeText(int row, int column, const QString& text, Format format)
{
    if (!m_sheet)
        return;
    // Empty text goes to writeBlank, which writes a cell only when it has a format.
    if (text.isEmpty()) {
        writeBlank(row, column, format);
        return;
    }
    // Text longer than MaxCellTextLength is cut to it, with surrogate pairs kept whole.
    const lxw_error rc = worksheet_write_string(
        m_sheet, lxw_row_t(row), lxw_col_t(column),
        utf8(leftCharacters(text, MaxCellTextLength)).constData(), format.m_format);
    checkCell(rc, row, column);
}

void XlsxWriter::writeNumber(int row, int column, double value, Format format)
{
    if (!m_sheet)
        return;
    const lxw_error rc =
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format.m_format);
    checkCell(rc, row, column);
}

void XlsxWriter::writeDateTime(int row, int column, const QDateTime& value, Format format)
{
    if (!m_sheet)
        return;
    const QDate d = value.date();
    // An invalid QDateTime yields empty text here and so ends in writeBlank; a date outside 1900
    // to 9999 is written as text in the given format.
    if (!d.isValid() || d.year() < 1900 || d.year() > 9999) {
        writeText(row, column, value.toString(u"yyyy-MM-dd hh:mm:ss"_s), format);
        return;
    }
    const QTime t = value.time();
    // Milliseconds go into fractional seconds: 12:30:05.250 gives second 5.25.
    lxw_datetime when{d.year(), d.month(),  d.day(),
                      t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    const lxw_error rc = worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when,
                                                  format.m_format);
    checkCell(rc, row, column);
}

void XlsxWriter::writeBlank(int row, int column, Format format)
{
    // Also skipped when no worksheet has been added yet.
    if (!m_sheet || !format.m_format)
        return;
    checkCell(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), format.m_format),
              row, column);
}

void XlsxWriter::setColumnWidth(int column, double width)
{
    // First and last column are the same, so only this one column is sized, with no column format.
    if (m_sheet)
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

bool XlsxWriter::close()
{
    if (!m_workbook)
        return false;
    // Returns without writing; the workbook is still held and the destructor frees it.
    if (!m_error.isEmpty())
        return false;
    // An empty workbook is not a valid file; give it the one sheet every workbook has.
    if (m_sheetNames.isEmpty())
        addWorksheet(QString());
    // The whole file is written here; earlier calls only built the workbook in memory.
    const lxw_error rc = workbook_close(m_workbook);
    m_workbook = nullptr; // freed by workbook_close, whatever its result
    m_sheet = nullptr;
    // With both pointers now null, a second close() returns false and later writes do nothing.
    if (rc == LXW_NO_ERROR)
        return true;
    if (rc == LXW_ERROR_CREATING_XLSX_FILE)
        fail(u"无法写入文件“%1”，请检查文件夹是否存在并可写入，以及该文件是否正被其他程序打开。"_s
                 .arg(m_path));
    else
        fail(u"写入文件“%1”时出错：%2"_s.arg(m_path, QString::fromUtf8(lxw_strerror(rc))));
    return false;
}

} // namespace sheet
