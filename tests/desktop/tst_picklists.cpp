/*
 * Checks that a combo box refilled from the t_code list each time it gains focus keeps the entry
 * the user clicks in its pop-up. This is checked for editable and choose-only boxes. Focus arrives
 * either by Tab before the click or by the click itself. init opens a fresh data module and adds
 * three usestatus codes.
 */
#include "tst_picklists.h"

#include "appvalues.h"
#include "datamodule.h"
#include "dberror.h"
#include "dmdata.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TstPickLists::TstPickLists() = default;
TstPickLists::~TstPickLists() = default;

void TstPickLists::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        m_dm = eqtest::openDataModule(*m_dir);
        // Three codes, so the list opened below holds exactly 3 entries.
        for (const QString& status : {u"在用"_s, u"维修"_s, u"报废"_s}) {
            db::Params p;
            p.set(u"name"_s, status);
            m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('usestatus',:name)"_s, p);
        }
    } catch (const db::DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

void TstPickLists::cleanup()
{
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::SetConfigPath(QString());
}

void TstPickLists::mousePickSurvivesRefill_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("focusedFirst");
    QTest::newRow("free text, entered by the click") << true << false;
    QTest::newRow("free text, entered before") << true << true;
    QTest::newRow("choose only, entered by the click") << false << false;
}

void TstPickLists::mousePickSurvivesRefill()
{
    QFETCH(bool, editable);
    QFETCH(bool, focusedFirst);

    QDialog window;
    auto* other = new QLineEdit(&window);
    auto* list = new QComboBox(&window);
    list->setEditable(editable);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(list);
    data::RefillCodeListOnEntry(list, u"usestatus"_s);
    window.resize(300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus starts on the line edit, so the list gains focus only through Tab or the click itself.
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    if (focusedFirst) {
        QTest::keyClick(other, Qt::Key_Tab);
        QTRY_VERIFY(list->hasFocus());
    }

    // The user opens the list on its arrow and clicks the second entry.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(list->count(), 3);
    const QModelIndex entry = list->model()->index(list->findText(u"维修"_s), 0);
    QVERIFY(entry.isValid());
    const QPoint at = view->visualRect(entry).center();
    // A user's second click comes well after the first, so it is no double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
    QTRY_VERIFY(list->hasFocus());
    // Gives events posted after the pop-up closes a moment to run before the text is read.
    QTest::qWait(50);

    QCOMPARE(list->currentText(), u"维修"_s);
    // The next entry still reads the code list again.
    m_dm->ADOcnn.exec(u"insert into t_code(F_type,F_name) values('usestatus','停用')"_s);
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QTest::keyClick(other, Qt::Key_Tab);
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentText(), u"维修"_s);
}
