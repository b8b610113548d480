#pragma once
// Equipment codes of an import that the register already holds or that the worksheet repeats:
// imported twice, a workbook doubles the register, and a transfer of such a code moves them all.

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace maint {

class ImportPreview;

/// A preview row whose code is already in the register, repeats within the preview, or both.
struct CodeClash
{
    int sheetRow = 0; // the worksheet row it came from
    QString code;     // without the blanks around it
    bool exists = false;
    bool repeated = false;
};

/// The clashes of the preview's equipment codes, in preview order. Codes compare as the
/// equipment editor's duplicate check compares them: blanks and control characters around them
/// do not count, nor does case. An empty code names no equipment, so it clashes with nothing.
QList<CodeClash> findCodeClashes(const ImportPreview& preview, const QStringList& registered);

/// Every equipment code of the register. Failures throw DbError.
QStringList registeredCodes(db::Connection& connection);

/// The question that lists the clashes, at most `MaxListedClashes` of them, and asks whether
/// to import the rows anyway.
QString codeClashQuestion(const QList<CodeClash>& clashes);

inline constexpr int MaxListedClashes = 20;

} // namespace maint
