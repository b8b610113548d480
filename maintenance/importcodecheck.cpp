/*
 * Finds the preview rows whose equipment code the register already holds or the preview repeats,
 * reads the register's codes, and words the question the wizard asks about such rows.
 * findCodeClashes takes the list registeredCodes returns and gives both sides the same comparison
 * key. It counts every key across the whole preview before reporting, and its result feeds
 * codeClashQuestion.
 */
#include "importcodecheck.h"

#include "dataset.h"
#include "frmsetedit.h"
#include "importpreview.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

// The key by which codes compare: reg::trimmedField drops the surroundings and case folding
// removes case, so "Pump-1" and " PUMP-1" share one key.
QString comparableCode(const QString& code)
{
    return reg::trimmedField(code).toCaseFolded();
}

} // namespace

QList<CodeClash> findCodeClashes(const ImportPreview& preview, const QStringList& registered)
{
    // Only a column that will be written to F_code is checked; with none, the import sets no codes
    // and the result is empty.
    const int column = preview.writtenColumn(u"F_code"_s);
    if (column < 0)
        return {};
    QSet<QString> existing;
    for (const QString& code : registered)
        existing.insert(comparableCode(code));

    // The first pass stores each row's key and counts every non-empty key, so the second pass can
    // flag all copies of a repeated code, the first one included.
    QList<QString> keys;
    QHash<QString, int> uses;
    keys.reserve(preview.rowCount());
    for (int row = 0; row < preview.rowCount(); ++row) {
        const QVariant& value = preview.value(row, column);
        // A NULL cell gives an empty key, which is never counted or reported.
        keys.append(value.isValid() ? comparableCode(value.toString()) : QString());
        if (!keys.constLast().isEmpty())
            ++uses[keys.constLast()];
    }
    QList<CodeClash> clashes;
    for (int row = 0; row < preview.rowCount(); ++row) {
        const QString& key = keys.at(row);
        if (key.isEmpty())
            continue;
        const bool exists = existing.contains(key);
        const bool repeated = uses.value(key) > 1;
        if (exists || repeated) {
            // The reported code is trimmed but keeps its case, and the row is the worksheet's row
            // number, not the preview's.
            clashes.append({preview.sheetRow(row),
                            reg::trimmedField(preview.value(row, column).toString()), exists,
                            repeated});
        }
    }
    return clashes;
}

QStringList registeredCodes(db::Connection& connection)
{
    db::Dataset query(&connection);
    // Rows with a NULL code are left out here; an empty code still comes back but can match
    // nothing, since empty preview keys are skipped.
    query.setSql(u"select F_code from SETs where F_code is not null"_s);
    query.open();
    QStringList codes;
    codes.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next())
        codes.append(query.field(0).asString());
    return codes;
}

QString codeClashQuestion(const QList<CodeClash>& clashes)
{
    QStringList lines{u"以下设备编号已存在于设备资料中，或在导入的表中重复："_s};
    // Each listed line names the worksheet row, the code and the reason. With 25 clashes, 20 lines
    // are listed and a final line gives the total of 25.
    for (qsizetype i = 0; i < clashes.size() && i < MaxListedClashes; ++i) {
        const CodeClash& clash = clashes.at(i);
        const QString why = clash.exists && clash.repeated ? u"已存在，表中重复"_s
                            : clash.exists                 ? u"已存在"_s
                                                           : u"表中重复"_s;
        lines.append(u"第"_s + QString::number(clash.sheetRow) + u"行  "_s + clash.code + u"（"_s
                     + why + u"）"_s);
    }
    if (clashes.size() > MaxListedClashes)
        lines.append(u"……等，共 "_s + QString::number(clashes.size()) + u" 行"_s);
    lines.append(u"是否仍然导入这些行？"_s);
    lines.append(u"选“否”返回预览，可在预览中删除或修改这些行。"_s);
    return lines.join(u'\n');
}

} // namespace maint
