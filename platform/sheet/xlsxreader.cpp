// .xlsx workbooks: a zip of XML parts, read with minizip and QXmlStreamReader. The parts are
// found the way the package says (its relationships), the cells are streamed, not loaded whole.
// minizip, not QuaZip: libxlsxwriter links the system's minizip, and QuaZip exports a changed
// copy of the same functions, so a program with both calls the wrong ones and crashes.

#include "workbooksource_p.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <optional>

#include <unzip.h>

namespace sheet {

using namespace Qt::StringLiterals;

namespace {

// The most rows and columns a worksheet can have. readCells takes a row or column reference at or
// beyond them as damage, so one cell at an absurd address cannot make it append rows or widen a
// row without bound.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// What a style's number format makes of a numeric cell: makeCell turns the serial of a Date format
// into a QDateTime and the serial of a Time format into a QTime; Other keeps the number.
enum class FormatClass { Other, Date, Time };

// The number formats every workbook has without declaring them.
QString builtinFormat(int id)
{
    // Built once on first use. Ids missing from the table, and any id above 49, get an empty code
    // from value(), the same as the general format 0.
    static const QHash<int, QString> codes{{0, QString()},
                                           {1, u"0"_s},
                                           {2, u"0.00"_s},
                                           {3, u"#,##0"_s},
                                           {4, u"#,##0.00"_s},
                                           {9, u"0%"_s},
                                           {10, u"0.00%"_s},
                                           {11, u"0.00E+00"_s},
                                           {12, u"# ?/?"_s},
                                           {13, u"# ?\?/?\?"_s},
                                           {14, u"m/d/yy"_s},
                                           {15, u"d-mmm-yy"_s},
                                           {16, u"d-mmm"_s},
                                           {17, u"mmm-yy"_s},
                                           {18, u"h:mm AM/PM"_s},
                                           {19, u"h:mm:ss AM/PM"_s},
                                           {20, u"h:mm"_s},
                                           {21, u"h:mm:ss"_s},
                                           {22, u"m/d/yy h:mm"_s},
                                           {37, u"#,##0 ;(#,##0)"_s},
                                           {38, u"#,##0 ;[Red](#,##0)"_s},
                                           {39, u"#,##0.00;(#,##0.00)"_s},
                                           {40, u"#,##0.00;[Red](#,##0.00)"_s},
                                           {45, u"mm:ss"_s},
                                           {46, u"[h]:mm:ss"_s},
                                           {47, u"mmss.0"_s},
                                           {48, u"##0.0E+0"_s},
                                           {49, u"@"_s}};
    return codes.value(id);
}

// Whether a format code shows a date, a time of day, or neither. Quoted text, escaped
// characters and bracketed parts ("[Red]", "[$-804]") say nothing about it.
FormatClass classifyFormat(const QString& code)
{
    // An "m" alone cannot tell a month from minutes, so it is only noted and decided after the
    // scan. With "d" or "y" the code is a date, with "h" or "s" a time ("h:mm" is Time). Alone it
    // is a month and so a date ("mmm").
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        // The loop's ++i then steps past the closing quote. An unclosed quote makes the rest of
        // the code text, so the scan stops.
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'[') {
            // A bracketed part is skipped whole, so the "h" of "[h]:mm:ss" does not count. That
            // code is still Time through its "s".
            i = code.indexOf(u']', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Each of these takes the next character as its argument, so "\d" or "_)" must not
            // count that character as a date or time letter.
            ++i;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // Date wins over time, so "m/d/yy h:mm" (id 22) is a Date and its time of day stays in the
    // QDateTime.
    if (date)
        return FormatClass::Date;
    if (time)
        return FormatClass::Time;
    return month ? FormatClass::Date : FormatClass::Other;
}

// The East Asian built-in formats have no fixed code; their numbers tell dates and times.
FormatClass classifyBuiltin(int id)
{
    // Ids outside these ranges go through their built-in code. An id without one (5 to 8, 23 to
    // 26, 41 to 44) has an empty code and is Other.
    if ((id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return FormatClass::Date;
    if (id >= 32 && id <= 35)
        return FormatClass::Time;
    return classifyFormat(builtinFormat(id));
}

// Worked with the 1900 system: serial 1 is 1899-12-31 plus 1 day, 1900-01-01. Serial 60 becomes
// 59, giving 1900-02-28. Serial 61 uses base 1899-12-30 and gives 1900-03-01.
QDateTime dateFromSerial(double serial, bool epoch1904)
{
    // The 1900 system counts a 29 February 1900 that never was: serials before it are one
    // day off, and the day itself is taken as the 28th.
    QDate base = epoch1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (!epoch1904 && serial < 61) {
        base = QDate(1899, 12, 31);
        if (serial >= 60)
            serial -= 1;
    }
    // Rounds to whole seconds before splitting into days and seconds of the day, so 45000.25
    // (3888021600 s) gives day 45000 at 06:00:00, and a fraction stored a hair short of a second
    // still lands on it.
    const qint64 seconds = std::llround(serial * 86400.0);
    return QDateTime(base.addDays(seconds / 86400), QTime(0, 0).addSecs(int(seconds % 86400)));
}

// Column index of a cell reference ("B7" -> 1); -1 when it has no letters.
int columnOf(QStringView ref)
{
    // Letters count in base 26 from A = 1, case ignored: "AB" is 1*26+2 = 28, returned as 27. Once
    // past MaxColumns the value is capped, which keeps a long run of letters from overflowing int;
    // readCells takes that cap as out of range.
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        column = column * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        if (column > MaxColumns)
            return MaxColumns;
    }
    // No letters, such as "7" or an absent reference, gives -1, and readCells then takes the
    // column after the previous one.
    return i == 0 ? -1 : column - 1;
}

// The text of a shared string or an inline string (the reader is on its start): its runs
// joined, phonetic hints left out. Leaves the reader on its end.
QString readRichText(QXmlStreamReader& xml)
{
    // depth starts at 1 for the si or is element itself. t and rPh are consumed with their end
    // tags, so only other elements raise and lower depth, and depth reaches 0 on the outer end
    // tag. Example: <si><r><t>a</t></r><r><t>b</t></r></si> gives "ab".
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == u"t")
                text += xml.readElementText();
            else if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break;
        }
    }
    return text;
}

// Only an "id" with a namespace (the "r:id" of a sheet element) counts, not an unprefixed one.
// None gives an empty id, whose part lookup later fails as Damaged in readCells.
QString relationshipId(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    }
    return QString();
}

// The zip entry that is open in `zip`, as a sequential device the XML reader pulls from.
class ZipEntryDevice : public QIODevice
{
public:
    // The caller must have opened the zip's current entry first. The device only reads it;
    // readPart closes the entry after the device is gone.
    explicit ZipEntryDevice(unzFile zip) : m_zip(zip) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Reads at most 1 MB per call, since minizip takes an unsigned length. A negative minizip
        // result is a read error and becomes QIODevice's -1; 0 marks the end of the entry.
        const int n = unzReadCurrentFile(m_zip, data, unsigned(std::min<qint64>(maxSize, 1 << 20)));
        return n < 0 ? -1 : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    unzFile m_zip;
};

// A cell format: its number-format code and that code's class, worked out once when the styles
// load instead of for each cell.
struct Style
{
    QString code;
    FormatClass kind = FormatClass::Other;
};

// load() must succeed before anything else: it opens the zip and finds the parts. The one zip
// handle serves every read, with one entry open at a time. Shared strings and styles are read on
// the first readCells and kept.
class XlsxSource : public WorkbookSource
{
public:
    explicit XlsxSource(const QString& path) : m_path(path) {}
    ~XlsxSource() override
    {
        if (m_zip)
            unzClose(m_zip);
    }

    ReadError load();
    QStringList sheetNames() const override { return m_names; }
    ReadError readCells(int index, CellGrid& cells) override;

private:
    /// Streams one part through `parse`; None, or why the part could not be read.
    ReadError readPart(const QString& part, const std::function<void(QXmlStreamReader&)>& parse);
    /// Id -> part name, from the relationships of `part`.
    ReadError readRelationships(const QString& part, QHash<QString, QString>& targets);
    ReadError loadStringsAndStyles();
    Cell makeCell(const QString& type, int style, const QString& value) const;

    QString m_path;
    unzFile m_zip = nullptr;
    QString m_workbookPart;
    QStringList m_names;
    // Parallel to m_names by index. An entry is empty when the workbook gives the worksheet no
    // relationship target.
    QStringList m_sheetParts;
    QString m_stringsPart;
    QString m_stylesPart;
    bool m_epoch1904 = false;
    // nullopt until loaded. Once set, an empty list included, the strings and styles are not read
    // again.
    std::optional<QStringList> m_strings; // loaded with the first worksheet
    QList<Style> m_styles;
};

ReadError XlsxSource::readPart(const QString& part,
                               const std::function<void(QXmlStreamReader&)>& parse)
{
    // minizip's value for matching entry names regardless of case, so a target "xl/Workbook.xml"
    // still finds an entry "xl/workbook.xml".
    constexpr int caseInsensitive = 2;
    // An empty name or a missing entry is NotAWorkbook here. load passes that on, while readCells
    // turns it into Damaged.
    if (part.isEmpty()
        || unzLocateFile(m_zip, part.toUtf8().constData(), caseInsensitive) != UNZ_OK)
        return ReadError::NotAWorkbook;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        return ReadError::Damaged;
    bool xmlFailed = false;
    {
        // Scoped so that the reader and the device are gone before the entry is closed below.
        ZipEntryDevice entry(m_zip);
        QXmlStreamReader xml(&entry);
        parse(xml);
        xmlFailed = xml.hasError();
    }
    // A damaged entry shows as a broken XML text or, once read to its end, a wrong checksum.
    const bool zipFailed = unzCloseCurrentFile(m_zip) != UNZ_OK;
    return xmlFailed || zipFailed ? ReadError::Damaged : ReadError::None;
}

ReadError XlsxSource::readRelationships(const QString& part, QHash<QString, QString>& targets)
{
    // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels".
    const QString folder = part.contains(u'/') ? part.left(part.lastIndexOf(u'/') + 1) : QString();
    // For the package itself (an empty part) the folder is empty and this gives "_rels/.rels".
    const QString relsPart = folder + u"_rels/"_s + part.mid(folder.size()) + u".rels"_s;
    // Each Relationship adds two keys: its Id, and "type:" plus the last segment of its Type
    // ("type:officeDocument"). Both map to the resolved target, and a later relationship of the
    // same type replaces an earlier one. "../x.xml" is resolved by cleanPath.
    return readPart(relsPart, [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                continue;
            const QXmlStreamAttributes a = xml.attributes();
            const QString target = a.value(u"Target"_s).toString();
            // Targets are relative to the part's folder, or absolute from the package root.
            targets.insert(a.value(u"Id"_s).toString(), target.startsWith(u'/')
                                                            ? target.mid(1)
                                                            : QDir::cleanPath(folder + target));
            // Looks up the entry just inserted under this relationship's Id.
            targets.insert(u"type:"_s + a.value(u"Type"_s).toString().section(u'/', -1),
                           targets.value(a.value(u"Id"_s).toString()));
        }
    });
}

ReadError XlsxSource::load()
{
    // Nothing of the file is read here beyond the zip directory; parts are read as they are
    // needed.
    m_zip = unzOpen64(QFile::encodeName(m_path).constData());
    if (!m_zip)
        return ReadError::Damaged; // a zip without its directory: cut short
    QHash<QString, QString> package;
    ReadError error = readRelationships(QString(), package);
    if (error != ReadError::None)
        return error;
    m_workbookPart = package.value(u"type:officeDocument"_s);
    if (m_workbookPart.isEmpty())
        return ReadError::NotAWorkbook; // a zip, but not a workbook's

    // Parallel to m_names: the sheet elements' relationship ids, in workbook order.
    QStringList sheetIds;
    error = readPart(m_workbookPart, [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"sheet") {
                m_names.append(xml.attributes().value(u"name"_s).toString());
                sheetIds.append(relationshipId(xml.attributes()));
            } else if (xml.name() == u"workbookPr") {
                const auto date1904 = xml.attributes().value(u"date1904"_s);
                // An absent attribute keeps the 1900 date system.
                m_epoch1904 = date1904 == u"1" || date1904 == u"true";
            }
        }
    });
    if (error != ReadError::None)
        return error;
    QHash<QString, QString> parts;
    error = readRelationships(m_workbookPart, parts);
    if (error != ReadError::None)
        return error;
    // An id without a relationship adds an empty part name, so a listed worksheet can still fail,
    // as Damaged, when it is read.
    for (const QString& id : std::as_const(sheetIds))
        m_sheetParts.append(parts.value(id));
    // Either may be missing; both then stay empty, and cells fall back to raw values and the
    // general format.
    m_stringsPart = parts.value(u"type:sharedStrings"_s);
    m_stylesPart = parts.value(u"type:styles"_s);
    return ReadError::None;
}

// m_strings is set only after both parts have read without error, and m_styles is appended to only
// after its part has read, so a failure leaves nothing half loaded and the next call tries again.
ReadError XlsxSource::loadStringsAndStyles()
{
    if (m_strings)
        return ReadError::None;
    QStringList strings;
    if (!m_stringsPart.isEmpty()) {
        const ReadError error = readPart(m_stringsPart, [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                // The i-th si element is the string a cell of type "s" with value i refers to.
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                    strings.append(readRichText(xml));
            }
        });
        if (error != ReadError::None)
            return error;
    }
    if (!m_stylesPart.isEmpty()) {
        QHash<int, QString> customCodes;
        QList<int> formatIds;
        const ReadError error = readPart(m_stylesPart, [&](QXmlStreamReader& xml) {
            // Only xf elements inside cellXfs are counted, so that index i of m_styles matches a
            // cell's s attribute i. xf elements elsewhere, such as under cellStyleXfs, are
            // skipped.
            bool inCellFormats = false;
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
                    inCellFormats = false;
                if (token != QXmlStreamReader::StartElement)
                    continue;
                const QXmlStreamAttributes a = xml.attributes();
                if (xml.name() == u"numFmt")
                    customCodes.insert(a.value(u"numFmtId"_s).toInt(),
                                       a.value(u"formatCode"_s).toString());
                else if (xml.name() == u"cellXfs")
                    inCellFormats = true;
                else if (inCellFormats && xml.name() == u"xf")
                    formatIds.append(a.value(u"numFmtId"_s).toInt());
            }
        });
        if (error != ReadError::None)
            return error;
        // A code the workbook declares wins over a built-in one of the same id. Example: id 14,
        // not declared, gives "m/d/yy" as a Date; a declared 164 "yyyy-mm-dd" is a Date too.
        for (int id : std::as_const(formatIds)) {
            const auto custom = customCodes.constFind(id);
            if (custom != customCodes.constEnd())
                m_styles.append({custom.value(), classifyFormat(custom.value())});
            else
                m_styles.append({builtinFormat(id), classifyBuiltin(id)});
        }
    }
    m_strings = std::move(strings);
    return ReadError::None;
}

Cell XlsxSource::makeCell(const QString& type, int style, const QString& value) const
{
    Cell cell;
    // An absent style (-1) or an index beyond cellXfs gets the general format and keeps numbers as
    // numbers.
    const Style format = style >= 0 && style < m_styles.size() ? m_styles.at(style) : Style();
    cell.numberFormat = format.code;
    // Needs m_strings loaded, which readCells ensures. An index outside the list leaves the value
    // null, and the check at the end then makes the cell empty.
    if (type == u"s") {
        const int index = value.toInt();
        if (index >= 0 && index < m_strings->size())
            cell.value = m_strings->at(index);
        cell.kind = CellKind::Text;
    } else if (type == u"str" || type == u"inlineStr") {
        cell.value = value;
        cell.kind = CellKind::Text;
    } else if (type == u"b") {
        cell.kind = CellKind::Boolean;
        // Returns before the emptiness check, so a boolean cell with an empty value is kept, as
        // false.
        cell.value = value.trimmed() == u"1" || value.trimmed() == u"true";
        return cell;
    } else if (type == u"e") {
        cell.kind = CellKind::Error;
        cell.value = value;
    } else if (type == u"d") {
        cell.kind = CellKind::Date;
        cell.value = QDateTime::fromString(value, Qt::ISODate);
    } else if (!value.isEmpty()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return Cell();
        if (format.kind == FormatClass::Date) {
            cell.kind = CellKind::Date;
            cell.value = dateFromSerial(number, m_epoch1904);
        } else if (format.kind == FormatClass::Time) {
            cell.kind = CellKind::Time;
            // Only the fraction of the serial is used, so 0.75 and 45000.75 both give 18:00:00.
            cell.value = dateFromSerial(number - std::floor(number), m_epoch1904).time();
        } else {
            cell.kind = CellKind::Number;
            cell.value = number;
        }
    }
    // Text, error and number cells without a value become empty cells. Dates are kept even when
    // their value is invalid, such as an unparsable "d" text.
    if (cell.value.toString().isEmpty() && cell.kind != CellKind::Date)
        return Cell();
    return cell;
}

ReadError XlsxSource::readCells(int index, CellGrid& cells)
{
    // Loaded before the worksheet is read, since makeCell indexes the strings and styles.
    ReadError error = loadStringsAndStyles();
    if (error != ReadError::None)
        return error;
    bool outOfRange = false;
    bool tooLarge = false;
    qint64 held = 0; // cells of all rows so far, empty ones before a filled one included
    // An index with no part, or an empty part name, makes readPart report NotAWorkbook, which is
    // returned as Damaged at the end.
    error = readPart(m_sheetParts.value(index), [&](QXmlStreamReader& xml) {
        int row = -1;
        int column = -1;
        while (!xml.atEnd() && !outOfRange && !tooLarge) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                const auto r = xml.attributes().value(u"r"_s);
                // The r attribute counts from 1, so r="3" is row 2. Without it, the row after the
                // previous one. A non-numeric r reads as 0, giving -1, which is out of range.
                row = r.isEmpty() ? row + 1 : r.toInt() - 1;
                column = -1;
                if (row < 0 || row >= MaxRows) {
                    outOfRange = true;
                    break;
                }
                // Rows the file skips are added as empty rows so that cells[row] exists. A row
                // that comes back to an earlier index reuses it.
                while (cells.size() <= row)
                    cells.append(QList<Cell>());
            } else if (xml.name() == u"c" && row >= 0) {
                const QXmlStreamAttributes a = xml.attributes();
                const int at = columnOf(a.value(u"r"_s));
                // Cells without a reference follow the previous one in the same row, starting from
                // column 0.
                column = at >= 0 ? at : column + 1;
                if (column >= MaxColumns) {
                    outOfRange = true;
                    break;
                }
                const QString type = a.value(u"t"_s).toString();
                const int style = a.hasAttribute(u"s"_s) ? a.value(u"s"_s).toInt() : -1;
                QString value;
                // Walks the cell's children up to its end tag, keeping the value (v) or inline
                // text (is) and skipping the rest, such as the formula f.
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"v")
                        value = xml.readElementText();
                    else if (xml.name() == u"is")
                        value = readRichText(xml);
                    else
                        xml.skipCurrentElement();
                }
                Cell cell = makeCell(type, style, value);
                // Empty cells are never stored, so a row ends at its last filled cell.
                if (!cell.isEmpty()) {
                    QList<Cell>& cellsOfRow = cells[row];
                    if (cellsOfRow.size() <= column) {
                        // Counts the cells this row grows by, padding included, and checks the
                        // total before resizing. A row with cells in A and D adds 1 and then 3.
                        // Rows the file skips add nothing.
                        held += column + 1 - cellsOfRow.size();
                        if (held > MaxSheetCells) {
                            tooLarge = true;
                            break;
                        }
                        cellsOfRow.resize(column + 1);
                    }
                    cellsOfRow[column] = std::move(cell);
                }
            }
        }
    });
    if (tooLarge)
        return ReadError::TooLarge;
    if (outOfRange)
        return ReadError::Damaged;
    // The workbook itself was already found, so a worksheet part that cannot be located is told as
    // damage.
    return error == ReadError::NotAWorkbook ? ReadError::Damaged : error;
}

} // namespace

std::unique_ptr<WorkbookSource> openXlsx(const QString& path, ReadError& error)
{
    // On failure the source is dropped here, and its destructor closes any zip that load opened.
    auto source = std::make_unique<XlsxSource>(path);
    error = source->load();
    if (error != ReadError::None)
        return nullptr;
    return source;
}

} // namespace sheet
