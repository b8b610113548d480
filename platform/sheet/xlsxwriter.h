#pragma once
// Writing .xlsx workbooks: worksheets by name, texts, numbers and dates with number formats,
// column widths. Nothing reaches the file until close().

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

/// The longest text a cell holds; longer texts are cut to it rather than refused.
inline constexpr int MaxCellTextLength = 32767;

/// A workbook being written. Cells go to the worksheet added last. Failures are kept, not
/// thrown: close() returns false and errorText() says why.
class XlsxWriter
{
public:
    /// A number format of this workbook, made once by numberFormat() for any number of cells;
    /// the default one is the general format.
    class Format
    {
    public:
        Format() : m_format(nullptr) {}

    private:
        friend class XlsxWriter;
        explicit Format(lxw_format* format) : m_format(format) {}
        lxw_format* m_format;
    };

    explicit XlsxWriter(const QString& path);
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    /// Adds a worksheet and makes it the one written to; returns the name it got, which is the
    /// given one made acceptable (see sheetName). Empty when the workbook could not be begun.
    QString addWorksheet(const QString& name);

    /// The format of a number-format code ("@", "0.00", "#,##0.00", "yyyy-mm-dd"); the empty
    /// code is the general format.
    Format numberFormat(const QString& code);

    void writeText(int row, int column, const QString& text, Format format = {});
    void writeNumber(int row, int column, double value, Format format = {});
    /// Dates before 1900 cannot be held by a spreadsheet; they are written as their text.
    void writeDateTime(int row, int column, const QDateTime& value, Format format);
    /// An empty cell that keeps its format (an empty cell in the general format writes nothing).
    void writeBlank(int row, int column, Format format);
    /// Width in characters of the default font.
    void setColumnWidth(int column, double width);

    /// Writes the file. False when it could not be written (a missing folder, no permission, a
    /// file held open by another program) or when an earlier step failed.
    bool close();
    QString errorText() const { return m_error; }

    /// A worksheet name the spreadsheet accepts: the characters []:*?/\ become "_", a leading
    /// or trailing apostrophe is dropped, at most 31 characters, "Sheet1" for an empty name, and
    /// " (2)", " (3)", ... when the name (without case) is already among `taken`.
    static QString sheetName(const QString& name, const QStringList& taken = {});

private:
    void fail(const QString& text);
    /// Records a refused cell (beyond the sheet's size, a text that is not valid, ...).
    void checkCell(int rc, int row, int column);

    QString m_path;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
    QStringList m_sheetNames;
    QString m_error;
};

} // namespace sheet
