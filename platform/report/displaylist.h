#pragma once
// Prepared pages: what each page shows, as plain items in millimetres from the page's corner.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace report {

struct TextStyle
{
    QString family;
    double pointSize = 9.0;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
};

/// The inner space between a memo's edge and its text.
inline constexpr double textPadding = 0.5;

struct DisplayItem
{
    enum Kind { Text, Line, Rect, Image, Bar };
    Kind kind = Text;
    QRectF rect;           // a line runs from the top left to the bottom right corner
    QString text;          // Text
    TextStyle style;       // Text
    bool frame = false;    // Text: drawn with a border
    double penWidth = 0.2; // Line, Rect, framed Text
    QImage image;          // Image
};

struct PreparedPage
{
    QList<DisplayItem> items;
};

struct PreparedReport
{
    QSizeF pageSize{210, 297};
    QList<PreparedPage> pages;
    QStringList problems; // datasets the template names that are not there, and the like
    QStringList errors;   // datasets the database would not open, each with its own message

    int pageCount() const { return int(pages.size()); }
};

/// One line per item ("text 10,20 40x6 \"abc\""), for comparing pages in tests.
QString describePage(const PreparedPage& page);

} // namespace report
