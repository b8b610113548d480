/*
 * Lexes SQL text into code, string literals, quoted names and comments, so later steps act only on
 * real code. maskedCode blanks the non-code pieces while keeping every offset. scanParameters
 * finds :name parameters in code pieces and returns their names plus edits to positional
 * placeholders. applyEdits applies such edits in one pass. All Piece and Edit offsets index the
 * original text.
 */
#include "sqltext.h"

#include <algorithm>

namespace db::sqltext {

namespace {

constexpr QChar kMask = QChar(0x01);

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

// The pieces cover the text in order with no gaps, and an unterminated literal or comment runs to
// the end. For example, "a='x''y' -- c" gives Code "a=", StringLiteral "'x''y'", Code " " and
// Comment "-- c".
QList<Piece> split(QStringView sql)
{
    QList<Piece> pieces;
    const qsizetype n = sql.size();
    qsizetype codeStart = 0;
    qsizetype i = 0;
    auto flushCode = [&](qsizetype end) {
        if (end > codeStart)
            pieces.append({Piece::Code, codeStart, end - codeStart});
    };
    while (i < n) {
        const QChar c = sql[i];
        qsizetype end = -1;
        Piece::Kind kind = Piece::Code;
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stays part of the literal.
            kind = c == u'\'' ? Piece::StringLiteral : Piece::QuotedName;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When no closing quote exists, j is n and the literal is clamped to the end of the
            // text.
            end = std::min(j + 1, n);
        } else if (c == u'[') {
            kind = Piece::QuotedName;
            const qsizetype j = sql.indexOf(u']', i + 1);
            end = j < 0 ? n : j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            kind = Piece::Comment;
            const qsizetype j = sql.indexOf(u'\n', i);
            // A line comment stops before its newline, which stays part of the following code.
            end = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            kind = Piece::Comment;
            const qsizetype j = sql.indexOf(u"*/", i + 2);
            end = j < 0 ? n : j + 2;
        }
        if (end < 0) {
            ++i;
            continue;
        }
        flushCode(i);
        pieces.append({kind, i, end - i});
        i = end;
        codeStart = end;
    }
    flushCode(n);
    return pieces;
}

QString maskedCode(QStringView sql, const QList<Piece>& pieces)
{
    // Masking keeps the length, so a position found in the masked text is the same position in the
    // original.
    QString masked = sql.toString();
    for (const Piece& p : pieces) {
        if (p.kind != Piece::Code)
            std::fill(masked.begin() + p.start, masked.begin() + p.start + p.length, kMask);
    }
    return masked;
}

// Expects edits that do not overlap. For example, "a=:x" with the edit {start 2, length 2, "?"}
// gives "a=?".
QString applyEdits(QString text, QList<Edit> edits)
{
    // One pass from the front: replacing in place would move the rest of the text once for every
    // edit, which for a statement of many rows of parameters takes seconds.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.start < b.start; });
    QString result;
    qsizetype size = text.size();
    for (const Edit& e : std::as_const(edits))
        size += e.text.size() - e.length;
    result.reserve(size);
    qsizetype at = 0;
    for (const Edit& e : std::as_const(edits)) {
        result.append(QStringView(text).sliced(at, e.start - at));
        result.append(e.text);
        at = e.start + e.length;
    }
    result.append(QStringView(text).sliced(at));
    return result;
}

ParameterScan scanParameters(QStringView sql, PlaceholderStyle style)
{
    ParameterScan scan;
    const QList<Piece> pieces = split(sql);
    for (const Piece& p : pieces) {
        if (p.kind != Piece::Code)
            continue;
        const qsizetype end = p.start + p.length;
        for (qsizetype i = p.start; i < end; ++i) {
            if (sql[i] != u':')
                continue;
            // A colon right after a name character or another colon is skipped, as in the cast
            // "a::int" or the time "12:30".
            const bool afterName = i > 0 && (isNameChar(sql[i - 1]) || sql[i - 1] == u':');
            if (afterName || i + 1 >= end || sql[i + 1] == u':' || !isNameChar(sql[i + 1]))
                continue;
            qsizetype j = i + 1;
            while (j < end && isNameChar(sql[j]))
                ++j;
            scan.names.append(sql.mid(i + 1, j - i - 1).toString());
            const QString placeholder = style == PlaceholderStyle::QuestionMark
                                            ? QStringLiteral("?")
                                            : u'$' + QString::number(scan.names.size());
            scan.edits.append({i, j - i, placeholder});
            // Continues after the name just replaced.
            i = j - 1;
        }
    }
    return scan;
}

} // namespace db::sqltext
