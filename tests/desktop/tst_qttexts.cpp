#include "tst_qttexts.h"

#include "qttranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList buttonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : box->buttons())
            texts.append(button->text());
    }
    texts.sort();
    return texts;
}

// Chinese text: some CJK ideographs and no Latin letters ("Look in:" fails, "查看：" passes);
// a mnemonic such as "(&N)" does not count.
bool isChinese(QString text)
{
    text.remove(QRegularExpression(u"\\(&[A-Za-z]\\)"_s));
    bool ideograph = false;
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return false;
        ideograph = ideograph || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
    }
    return ideograph;
}

} // namespace

void TstQtTexts::initTestCase()
{
    // What every program does right after creating its application object.
    QVERIFY(app::InstallQtTranslations());
}

void TstQtTexts::fileDialogInChinese()
{
    QFileDialog dialog(nullptr, u"请选择文档"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList texts;
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(label, name);
        texts.append(label->text());
    }
    texts += buttonTexts(dialog);
    QCOMPARE(texts.size(), 5);
    for (const QString& text : std::as_const(texts))
        QVERIFY2(isChinese(text), qPrintable(text));
}

void TstQtTexts::inputDialogButtonsInChinese()
{
    // The restore asks for its password in such a box.
    QInputDialog dialog;
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QStringList texts = buttonTexts(dialog);
    QCOMPARE(texts.size(), 2);
    for (const QString& text : texts)
        QVERIFY2(isChinese(text), qPrintable(text));
}
