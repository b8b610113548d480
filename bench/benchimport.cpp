#include "benchimport.h"

#include "benchtiming.h"
#include "connection.h"
#include "importpreview.h"
#include "schema.h"
#include "workbookreader.h"
#include "xlsxwriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace bench {

namespace {

QList<maint::ImportField> defaultMapping()
{
    QList<maint::ImportField> fields;
    for (const data::ImportColumn& c : data::importColumns())
        fields.append({c.field, c.title, c.title});
    return fields;
}

// A worksheet laid out like the sample workbook: texts, amounts and dates in every row.
bool writeWorkbook(const QString& path, int count)
{
    sheet::XlsxWriter book(path);
    book.addWorksheet(QStringLiteral("设备资料"));
    const QList<data::ImportColumn>& columns = data::importColumns();
    const sheet::XlsxWriter::Format money = book.numberFormat(QStringLiteral("#,##0.00"));
    const sheet::XlsxWriter::Format day = book.numberFormat(QStringLiteral("yyyy-mm-dd"));
    for (int c = 0; c < columns.size(); ++c)
        book.writeText(0, c, columns[c].title);
    for (int r = 1; r <= count; ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const maint::TargetColumn target =
                maint::targetColumn(QStringLiteral("sets"), columns[c].field);
            if (target.kind == maint::ValueKind::Number)
                book.writeNumber(r, c, 1000.0 + r * 0.25 + c, money);
            else if (target.kind == maint::ValueKind::Date)
                book.writeDateTime(r, c, QDateTime(QDate(2020, 1, 1).addDays(r % 1500), QTime()),
                                   day);
            else
                book.writeText(r, c, columns[c].title + QString::number(r));
        }
    }
    return book.close();
}

// A new SQLite register: the file is made first, since the connection opens only existing ones.
sqlite3* openDatabase(const QString& path, db::Connection& connection)
{
    sqlite3* made = nullptr;
    sqlite3_open(path.toUtf8().constData(), &made);
    sqlite3_close(made);
    db::ConnectionSettings settings;
    settings.database = path;
    connection.open(settings);
    data::createSchema(connection);
    data::seedSchema(connection);
    return connection.sqliteHandle();
}

// The floor: the rows the preview holds, bound through one prepared statement.
void insertWithCApi(sqlite3* handle, const maint::ImportPreview& preview, const QList<int>& columns,
                    const std::vector<QByteArray>& texts)
{
    QStringList names;
    QStringList marks;
    for (int c : columns) {
        names.append(preview.targetColumn(c).field);
        marks.append(QStringLiteral("?"));
    }
    const QByteArray insert = (QStringLiteral("insert into SETs(") + names.join(u',')
                               + QStringLiteral(") values(") + marks.join(u',') + u')')
                                  .toUtf8();
    sqlite3_exec(handle, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(handle, insert.constData(), int(insert.size()), &st, nullptr);
    std::size_t text = 0;
    for (int r = 0; r < preview.rowCount(); ++r) {
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant& v = preview.value(r, columns[i]);
            if (!v.isValid())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, v.toDouble());
            else {
                const QByteArray& bytes = texts[text++];
                sqlite3_bind_text(st, i + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
            }
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(handle, "update SETs set F_cltID = F_ID where F_cltID=0", nullptr, nullptr,
                 nullptr);
    sqlite3_exec(handle, "commit", nullptr, nullptr, nullptr);
}

} // namespace

bool benchImport(int count, const QString& label)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("import.xlsx"));
    sheet::WorkbookReader reader;
    sheet::Worksheet worksheet;
    if (!writeWorkbook(book, count) || !reader.open(book)
        || !reader.readSheet(QStringLiteral("设备资料"), worksheet)) {
        std::fprintf(stderr, "import: the worksheet could not be written and read back\n");
        return false;
    }
    const QList<maint::ImportField> mapping = defaultMapping();

    db::Connection ours;
    openDatabase(dir.filePath(QStringLiteral("ours.db")), ours);
    maint::ImportPreview preview;
    bool filled = true;
    const double oursMs = medianMs(
        [&] {
            preview.reset(QStringLiteral("sets"), mapping);
            filled = preview.fill(worksheet).ok && filled;
            maint::InsertPreviewRows(ours, preview);
        },
        5);
    if (!filled || preview.rowCount() != count) {
        std::fprintf(stderr, "import: the preview was not filled\n");
        return false;
    }

    const QList<int> columns = preview.insertColumns();
    std::vector<QByteArray> texts; // the preview's texts as UTF-8, made before the clock runs
    for (int r = 0; r < preview.rowCount(); ++r) {
        for (int c : columns) {
            const QVariant& v = preview.value(r, c);
            if (v.isValid() && v.typeId() != QMetaType::Double)
                texts.push_back(v.toString().toUtf8());
        }
    }
    db::Connection floorDb;
    sqlite3* handle = openDatabase(dir.filePath(QStringLiteral("floor.db")), floorDb);
    const double floorMs = medianMs([&] { insertWithCApi(handle, preview, columns, texts); }, 5);
    printLine(QStringLiteral("import %1 (%2 rows x %3 columns)")
                  .arg(label)
                  .arg(count)
                  .arg(columns.size()),
              oursMs, "ms", floorMs);
    return true;
}

} // namespace bench
