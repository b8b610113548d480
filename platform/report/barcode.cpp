/*
 * Turns printable ASCII text into Code 128 symbol values and the bar and space widths that draw
 * them. encodeCode128 picks a start code, then walks the text emitting set B character values or
 * set C digit pairs, with switch codes between them. It then appends the check value and the stop
 * code, and expands each value through the pattern table into module widths. digitRun is the
 * helper that decides where set C is used.
 */
#include "barcode.h"

namespace report {

namespace {

// Element widths of the 107 symbols (ISO/IEC 15417), bar first; the last is the stop symbol.
const char* const patterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

constexpr int codeC = 99;
constexpr int codeB = 100;
constexpr int startB = 104;
constexpr int startC = 105;
constexpr int stop = 106;

// Length of the run of ASCII digits starting at from; 0 when from is at the end or on a non-digit.
int digitRun(const QString& text, qsizetype from)
{
    int n = 0;
    while (from + n < text.size() && text.at(from + n).isDigit()
           && text.at(from + n).unicode() < 128)
        ++n;
    return n;
}

} // namespace

Code128 encodeCode128(const QString& text)
{
    Code128 symbol;
    if (text.isEmpty())
        return symbol;
    // Any character outside space..tilde makes the whole text unencodable; values stays empty, so
    // isValid is false.
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return symbol;
    }
    // Set C packs two digits into one symbol; it pays off for four digits or more (or for a
    // text that is nothing but an even number of digits).
    auto worthC = [&](qsizetype at) {
        const int run = digitRun(text, at);
        return run >= 4 || (run == text.size() && run % 2 == 0);
    };
    // Set C is chosen at the start only when the opening digit run qualifies: "1234" starts in C
    // with 105, "12A" starts in B with 104.
    bool inC = worthC(0);
    QList<int>& v = symbol.values;
    v.append(inC ? startC : startB);
    qsizetype i = 0;
    while (i < text.size()) {
        if (inC) {
            // In set C each pair of digits becomes one value ("07" gives 7); a lone digit or a
            // non-digit switches back to set B with codeB.
            if (digitRun(text, i) >= 2) {
                v.append(text.mid(i, 2).toInt());
                i += 2;
                continue;
            }
            v.append(codeB);
            inC = false;
        }
        // A run switches to set C only when it is worth it and even, so an odd run first sends its
        // leading digit in set B. Example "A12345": start 104, A gives 33, 1 gives 17, then codeC,
        // 23, 45.
        if (worthC(i) && digitRun(text, i) % 2 == 0) {
            v.append(codeC);
            inC = true;
            continue;
        }
        // A set B value is the character code minus 32, so space is 0 and 'A' is 33.
        v.append(text.at(i).unicode() - 32);
        ++i;
    }
    // The check value is the start value plus each later value times its position, mod 103: for
    // "1234", 105 + 1·12 + 2·34 = 185, and 185 % 103 = 82.
    int sum = v.first();
    for (int k = 1; k < v.size(); ++k)
        sum += k * v.at(k);
    v.append(sum % 103);
    v.append(stop);
    // Each value, check and stop included, indexes the pattern table; its digits become module
    // widths, six per symbol and seven for the stop.
    for (int value : v) {
        for (const char* p = patterns[value]; *p; ++p)
            symbol.modules.append(*p - '0');
    }
    return symbol;
}

} // namespace report
