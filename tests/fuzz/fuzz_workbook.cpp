// The worksheet reader as the spreadsheet import uses it: open the file, list its worksheets and
// read each one as rows. Built twice, for the .xls and the .xlsx corpus; the reader tells the
// format from the content.

#include "fuzzsupport.h"
#include "workbookreader.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureApplication();
    const QString path = fuzz::writeScratchFile(
        u"workbook"_s,
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    sheet::WorkbookReader reader;
    if (!reader.open(path)) {
        if (reader.errorText().isEmpty())
            fuzz::fail(u"open failed without a message"_s);
        return 0;
    }
    for (const QString& name : reader.sheetNames()) {
        sheet::Worksheet worksheet;
        if (!reader.readSheet(name, worksheet)) {
            if (reader.errorText().isEmpty())
                fuzz::fail(u"reading a worksheet failed without a message"_s);
            continue;
        }
        for (const QList<sheet::Cell>& row : std::as_const(worksheet.rows)) {
            if (row.size() != worksheet.columnNames.size())
                fuzz::fail(u"a row is not as wide as the worksheet"_s);
            for (const sheet::Cell& cell : row)
                cell.text();
        }
    }
    return 0;
}
