/*
 * Checks operators::SetLimits against a FakeHost whose actions and menus record whether they are
 * visible. Each data row does the same steps: it sets the current operator and the host's starting
 * visibility, runs SetLimits with the typed name, and compares every visible name afterwards. init
 * gives zhang four catalogued rights and one that is not catalogued, gives a right to nobody2, who
 * is not an added operator, and leaves nobody with no rights.
 */
#include "tst_rights.h"

#include "appvalues.h"
#include "fixture.h"
#include "rights.h"
#include "scriptedmessages.h"

#include <QAction>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using eqtest::FakeHost;

namespace {

QStringList without(QStringList names, const QStringList& removed)
{
    // Returns a copy of names with the removed ones dropped, keeping the order.
    names.removeIf([&](const QString& name) { return removed.contains(name); });
    return names;
}

} // namespace

TstRights::TstRights() = default;
TstRights::~TstRights() = default;

void TstRights::init()
{
    m_db = std::make_unique<eqtest::OperatorsDb>();
    QVERIFY(m_db->isValid());
    m_db->addOperator(u"zhang"_s, QString());
    m_db->addOperator(u"nobody"_s, QString());
    for (const QString& right : {u"用户权限"_s, u"修改"_s, u"保存当前网格"_s, u"设备入库单"_s})
        m_db->grant(u"zhang"_s, right);
    // A right whose catalogue row was renamed or removed grants nothing; one given to another
    // operator neither.
    m_db->grant(u"zhang"_s, u"旧权限"_s);
    m_db->grant(u"nobody2"_s, u"新增"_s);
}

void TstRights::cleanup()
{
    m_db.reset();
}

void TstRights::setLimits_data()
{
    QTest::addColumn<QString>("typed");       // the text of the name box
    QTest::addColumn<bool>("startVisible");   // the host's actions and menus before
    QTest::addColumn<QStringList>("missing"); // names the host does not have
    QTest::addColumn<QStringList>("visible"); // every visible name after, governed or not

    const QStringList ungoverned{u"Action31"_s};
    const QStringList all =
        eqtest::governedActions() + eqtest::mirroredActions() + eqtest::menuNames();
    const QStringList zhang{u"Action103"_s, u"Action202"_s, u"Action206"_s, u"Action311"_s,
                            u"Action902"_s, u"Action906"_s, u"Action907"_s, u"mi100"_s,
                            u"mi200"_s,     u"mi300"_s};

    // admin shows every governed, mirrored and menu name, even on a host that starts hidden.
    QTest::newRow("admin shows everything") << u"admin"_s << false << QStringList{} << all;
    QTest::newRow("admin in capitals with blanks")
        << u"  ADMIN "_s << false << QStringList{} << all;
    // Starting visible, Action31 stays visible because no right governs it, and every governed
    // name zhang lacks is hidden.
    QTest::newRow("some rights") << u"zhang"_s << true << QStringList{} << (zhang + ungoverned);
    // The typed blanks are trimmed. Starting hidden, Action31 stays hidden because SetLimits does
    // not touch it.
    QTest::newRow("some rights, typed with blanks")
        << u" zhang  "_s << false << QStringList{} << zhang;
    QTest::newRow("no rights hides every governed name")
        << u"nobody"_s << true << QStringList{} << ungoverned;
    const QStringList gaps{u"Action201"_s, u"Action504"_s, u"Action906"_s, u"mi500"_s};
    // Names the host lacks are skipped without a message; the rest all show.
    QTest::newRow("admin on a host without some actions and menus")
        << u"admin"_s << false << gaps << without(all, gaps);
    // With Action202 and mi300 missing, the rest of zhang's names still show, the mirrored ones
    // included.
    QTest::newRow("mirror follows its right while the counterpart is missing")
        << u"zhang"_s << false << QStringList{u"Action202"_s, u"mi300"_s}
        << QStringList{u"Action103"_s, u"Action206"_s, u"Action311"_s, u"Action902"_s,
                       u"Action906"_s, u"Action907"_s, u"mi100"_s,     u"mi200"_s};
}

void TstRights::setLimits()
{
    QFETCH(QString, typed);
    QFETCH(bool, startVisible);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, visible);

    // CurrentOperator gets the trimmed name while SetLimits gets the typed text, so the trimming
    // under test happens inside SetLimits.
    app::CurrentOperator = typed.trimmed();
    FakeHost host(startVisible, missing);
    corva::ScriptedMessages scripted;
    operators::SetLimits(host, typed);

    // The expected names are sorted before the comparison, so the data rows may list them in any
    // order.
    std::sort(visible.begin(), visible.end());
    QCOMPARE(host.visibleNames(), visible);
    // No row shows a message, not even for missing names.
    QVERIFY(scripted.log().isEmpty());
}
