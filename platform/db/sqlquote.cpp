/*
 * Escapes user text for SQL string literals. sqlValue walks the UTF-16 units, doubling single
 * quotes, dropping NULs and replacing unpaired surrogates with U+FFFD; sqlLiteral wraps that
 * result in quotes.
 */
#include "sqlquote.h"

namespace db {

QString sqlValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isNull())
            continue;
        // A valid surrogate pair is copied as both units and skipped over.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            out += c;
            out += value.at(++i);
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            if (c == u'\'')
                out += c;
            out += c;
        }
    }
    return out;
}

QString sqlLiteral(const QString& value)
{
    return u'\'' + sqlValue(value) + u'\'';
}

} // namespace db
