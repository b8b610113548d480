/*
 * Tests SavePass and its decoders GetPass and DecodePass. roundTrip encodes each sample 200 times
 * and checks four things: the result fits the operator column's 255 characters where expected, it
 * does not contain the plain password, and both decoders give the password back. encodingsVary
 * checks that repeated encodings of one password differ and still decode. invalidDecodesEmpty
 * checks that plain text, garbage and damaged encodings give an empty string from GetPass and no
 * value from DecodePass.
 */
#include "tst_password.h"

#include "corva.h"

#include <QSet>
#include <QTest>

using corva::GetPass;
using corva::SavePass;

void TstPassword::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("fitsColumn"); // the operator table holds 255 characters

    QString mixed;
    for (int i = 0; i < 200; ++i)
        mixed += QChar(u"aZ9 _-/+=!"[i % 10]);
    QString chinese;
    const QString hanzi = QStringLiteral("设备管理口令密码");
    // 50 Chinese characters take 3 UTF-8 bytes each, 150 bytes in all, which is below the 185-byte
    // limit and so is expected to fit.
    for (int i = 0; i < 50; ++i)
        chinese += hanzi[i % hanzi.size()];

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("one blank") << QStringLiteral(" ") << true;
    QTest::newRow("blanks kept") << QStringLiteral("  Pass Word  ") << true;
    QTest::newRow("case kept") << QStringLiteral("aBcD") << true;
    QTest::newRow("single letter") << QStringLiteral("A") << true;
    QTest::newRow("chinese") << QStringLiteral("管理员密码") << true;
    QTest::newRow("quotes") << QStringLiteral("it's \"q\" `b`") << true;
    QTest::newRow("backslashes") << QStringLiteral("C:\\a\\\\b\\") << true;
    QTest::newRow("line break and tab") << QStringLiteral("a\tb\r\nc") << true;
    QTest::newRow("leading U+FEFF") << QStringLiteral("\uFEFFx") << true;
    QTest::newRow("base64 alphabet") << QStringLiteral("AAAA") << true;
    // 185 UTF-8 bytes are the most that still encode within 255 characters.
    QTest::newRow("185 characters") << mixed.left(185) << true;
    // 200 bytes are past that limit, so for this row only the length check is skipped; the round
    // trip must still hold.
    QTest::newRow("200 characters") << mixed << false;
    QTest::newRow("50 chinese characters") << chinese << true;
}

void TstPassword::roundTrip()
{
    QFETCH(QString, password);
    QFETCH(bool, fitsColumn);
    // Each encoding draws a new salt, so many draws test the property, not one lucky text.
    for (int draw = 0; draw < 200; ++draw) {
        const QString encoded = SavePass(password);
        QVERIFY(!encoded.isEmpty());
        if (fitsColumn)
            QVERIFY2(encoded.size() <= 255, qPrintable(QString::number(encoded.size())));
        // The containment check is skipped for the empty password because every string contains
        // the empty string.
        if (!password.isEmpty())
            QVERIFY2(!encoded.contains(password), qPrintable(encoded));
        QCOMPARE(GetPass(encoded), password);
        // The empty password too decodes to something, unlike a text that cannot be read.
        const std::optional<QString> decoded = corva::DecodePass(encoded);
        QVERIFY(decoded.has_value());
        QCOMPARE(*decoded, password);
    }
}

void TstPassword::encodingsVary()
{
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString encoded = SavePass(QStringLiteral("secret"));
        QCOMPARE(GetPass(encoded), QStringLiteral("secret"));
        seen.insert(encoded);
    }
    // The test asks for more than one distinct text rather than 20, so an occasional repeated
    // encoding does not fail it.
    QVERIFY(seen.size() > 1);
}

void TstPassword::invalidDecodesEmpty_data()
{
    QTest::addColumn<QString>("encoded");

    const QString valid = SavePass(QStringLiteral("pw123"));
    QString flipped = valid;
    // The middle character is swapped between 'A' and 'B', so it always differs from the original
    // whatever it was, and the row expects that single change to be rejected.
    flipped[valid.size() / 2] = flipped[valid.size() / 2] == u'A' ? u'B' : u'A';

    QTest::newRow("empty") << QString();
    QTest::newRow("blank") << QStringLiteral("   ");
    // A plain password lying in the column must not be mistaken for an encoding.
    QTest::newRow("plain password") << QStringLiteral("secret");
    QTest::newRow("plain long password") << QStringLiteral("Administrator2024");
    QTest::newRow("plain chinese") << QStringLiteral("管理员");
    QTest::newRow("garbage") << QStringLiteral("%%%***");
    QTest::newRow("one character changed") << flipped;
    // Removing, adding or padding even one character must make decoding fail; in particular, a
    // trailing blank is not trimmed away.
    QTest::newRow("truncated") << valid.left(valid.size() - 1);
    QTest::newRow("extended") << valid + u'A';
    QTest::newRow("trailing blank") << valid + u' ';
    QTest::newRow("padded") << valid + u'=';
}

void TstPassword::invalidDecodesEmpty()
{
    QFETCH(QString, encoded);
    QCOMPARE(GetPass(encoded), QString());
    QVERIFY(!corva::DecodePass(encoded).has_value());
}
