#pragma once
// The organisation's row of SysInfo as the organisation window edits it: the update statement,
// the width check, the e-mail check and the addresses opened from the window. No widgets here.

#include <QList>
#include <QString>

namespace codes {

/// The values of the organisation row, trimmed as they are saved.
struct OrgInfo
{
    QString code;      // F_Code, the organisation's name
    QString name;      // F_Name, its address
    QString manager;   // F_Manager
    QString phone;     // F_Phone
    QString handPhone; // F_HandPhone
    QString homePage;  // F_HomePage
    QString email;     // F_Email
    QString bakPath;   // F_BakPath, the backup folder
    QString enroler;   // F_Enroler
    QString mem;       // F_Mem, the profile, inner line breaks kept
};

/// A column of the row with the caption of its field in the window.
struct OrgInfoColumn
{
    QString column;
    QString caption;
    QString OrgInfo::*value;
};

/// The columns of the row in screen order.
const QList<OrgInfoColumn>& orgInfoColumns();

/// The statement that stores the values in the organisation row (the table's only row).
QString orgInfoUpdateSql(const OrgInfo& info);

/// Why the values do not fit the row's columns (empty when they do), with the column that does
/// not fit.
QString orgInfoProblem(const OrgInfo& info, QString* column = nullptr);

/// True for an address the mail program can be given: letters A to Z, digits and "@-._" only,
/// an "@" with something before it, no "..", and a domain of four characters or more with at
/// least three characters after its first ".".
bool IsValidEmail(const QString& address);

/// The web address for the typed home page, the scheme put in front when it has none; empty
/// when nothing was typed.
QString homePageUrl(const QString& typed);

/// The address that opens the mail program for the typed e-mail address; empty when the
/// address is not valid.
QString mailUrl(const QString& typed);

} // namespace codes
