/*
 * Tests the equipment picker dialog, whose PickEquipment takes a start code and returns either a
 * chosen code or that start code. init builds a fresh database in a temporary directory for each
 * test, with a small category tree and seven equipment rows, and cleanup clears the global state
 * afterwards. Each dialog test goes through pick(), whose modal handler receives the running
 * picker, drives it, reads its list through listed(), and returns the closing result. The tests
 * cover the SQL text from buildPickerSql, which rows each filter lists, which actions cause a new
 * list, each way of closing, the cases with no rows, empty dates in the grid, and adding a record.
 */
#include "tst_picker.h"

#include "appvalues.h"
#include "codetreeview.h"
#include "corva.h"
#include "datamodule.h"
#include "dberror.h"
#include "dbgrideh.h"
#include "dlgsetxz.h"
#include "dmdata.h"
#include "frmmain.h"
#include "frmsetedit.h"
#include "modalrunner.h"
#include "pickersql.h"
#include "scriptedmessages.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using corva::ScriptedMessages;
using corva::ShownMessage;

namespace {

// The category paths are stored as F_likecode in t_treecode and as F_type on equipment, so a
// category matches its own rows and, by prefix, those of its subcategories.
const QString Pumps = u"\\\\机械\\泵类"_s;
const QString Valves = u"\\\\机械\\阀门"_s;
const QString Lathes = u"\\\\机床"_s;
// The code handed to PickEquipment, which every test expects back whenever nothing is picked.
const QString Start = u"START-7"_s;
const QString OpenFailed = u"打开操作失败，请检查数据连接... "_s;
// These are the codes whose use flag is 0 or NULL, in F_code order; B_01 is missing because its
// flag is 1, and "A-001" sorts before "AB-9" because '-' sorts before 'B'.
const QStringList InUse{u"A-001"_s, u"A-002"_s, u"AB-9"_s, u"B-02"_s, u"C\\1"_s, u"D-1"_s};

// Gives the F_code of each record in dataset order, so tests can compare the picker's list as
// plain strings.
QStringList listed(const db::Dataset& query)
{
    QStringList codes;
    // A dataset that was never opened gives an empty list, which is how the tests see "not listed
    // yet".
    if (!query.isOpen())
        return codes;
    const int field = query.fieldIndex(u"F_code"_s);
    for (int i = 0; i < query.recordCount(); ++i)
        codes.append(query.cell(i, field).asString());
    return codes;
}

// An empty name stands for the root, the first top-level item; otherwise the first exact match
// anywhere in the tree is returned, or null if there is none.
QTreeWidgetItem* nodeNamed(codes::CodeTreeView* tree, const QString& name)
{
    if (name.isEmpty())
        return tree->topLevelItem(0);
    const QList<QTreeWidgetItem*> found =
        tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A single click: the node becomes the selection, nothing else happens.
void selectNode(codes::CodeTreeView* tree, const QString& name)
{
    QTreeWidgetItem* node = nodeNamed(tree, name);
    tree->setCurrentItem(node);
    node->setSelected(true);
}

// The signal is emitted directly on the node, so the picker reacts as it would to a real double
// click without any mouse events or a visible window.
void doubleClickNode(codes::CodeTreeView* tree, const QString& name)
{
    selectNode(tree, name);
    Q_EMIT tree->itemDoubleClicked(nodeNamed(tree, name), 0);
}

// Runs PickEquipment with the picker answered by `drive`, which returns the closing result.
QString pick(const std::function<int(reg::TDLGsetXZ&)>& drive, reg::TFrmMain* main = nullptr)
{
    // The picker is parented to main, which is null unless the caller passes a main window;
    // addRecord uses this to enable the add button.
    reg::TDLGsetXZ picker(main);
    widgets::ScopedModalHandler handler(
        [&](QDialog& dialog) { return drive(static_cast<reg::TDLGsetXZ&>(dialog)); });
    return picker.PickEquipment(Start);
}

} // namespace

TstPicker::TstPicker() = default;
TstPicker::~TstPicker() = default;

void TstPicker::init()
{
    // A new directory and data module for each test function and data row, so a dropped table or
    // an added record does not carry over to the next case.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    try {
        m_dm = eqtest::openDataModule(*m_dir);
        // The codes 001001 and 001002 nest under 001; 002 is a second branch with no children.
        const std::tuple<QString, QString, QString> tree[] = {{u"001"_s, u"机械"_s, u"\\\\机械"_s},
                                                              {u"001001"_s, u"泵类"_s, Pumps},
                                                              {u"001002"_s, u"阀门"_s, Valves},
                                                              {u"002"_s, u"机床"_s, Lathes}};
        for (const auto& [code, name, path] : tree) {
            db::Params p;
            p.set(u"code"_s, code);
            p.set(u"name"_s, name);
            p.set(u"path"_s, path);
            m_dm->ADOcnn.exec(u"insert into t_treecode(F_code,F_name,F_likecode,F_flag) "
                              "values(:code,:name,:path,'type')"_s,
                              p);
        }
    } catch (const db::DbError& e) {
        // QFAIL returns from init, so no equipment is added when the tree inserts fail.
        QFAIL(qPrintable(e.message()));
    }

    // The 1900 build date of A-001 is the one gridShowsEmptyDates expects to be shown as an empty
    // cell.
    addEquipment(u"A-001"_s, u"离心泵"_s, Pumps, u"JS-100"_s, 0, u"1900-08-14"_s);
    addEquipment(u"A-002"_s, u"50%浓度计"_s, Pumps, u"JS_200"_s, 0, u"2020-05-01"_s);
    // B_01 has use flag 1, so it is never listed, even when its code is typed exactly.
    addEquipment(u"B_01"_s, u"O'Brien 阀"_s, Valves, u"JS-101"_s, 1);
    // A NULL host and a NULL use flag; the NULL flag still counts as in use through
    // isNull(f_useflag,0).
    addEquipment(u"B-02"_s, u"O'Neil 阀"_s, Valves, QVariant(), QVariant());
    addEquipment(u"AB-9"_s, u"车床"_s, Lathes, u"JS-100X"_s, 0);
    addEquipment(u"C\\1"_s, u"back\\slash"_s, Lathes, u"H\\2"_s, 0);
    addEquipment(u"D-1"_s, u"500型阀"_s, Valves, u"JS-200"_s, 0);
}

void TstPicker::cleanup()
{
    // The global pointer is cleared before the module it may refer to is destroyed, and the
    // operator and config path are reset so later tests start clean.
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::SetConfigPath(QString());
}

void TstPicker::addEquipment(const QString& code, const QString& name, const QString& type,
                             const QVariant& host, const QVariant& stopped,
                             const QString& buildDate)
{
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    p.set(u"type"_s, type);
    p.set(u"host"_s, host);
    p.set(u"flag"_s, stopped);
    // An empty build date is stored as NULL rather than as an empty string.
    p.set(u"built"_s, buildDate.isEmpty() ? QVariant() : QVariant(buildDate));
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_type,F_JScode,F_useFlag,F_buildDate) "
                      "values(:code,:name,:type,:host,:flag,:built)"_s,
                      p);
}

// Each row gives the four filter texts and the exact statement expected. Code is a prefix match,
// name and host are contains matches, and the category path is a prefix match. Clauses always come
// in the order code, name, host, type. Blank texts add no clause, and the code is trimmed.
void TstPicker::statementText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sql");

    // The base ends right at ")" and is joined to order with no space between; each filter clause
    // supplies its own trailing space.
    const QString base = u"select * from SETs where (isNull(f_useflag,0)=0)"_s;
    const QString order = u"order by F_code,F_type"_s;
    QTest::newRow("no filter") << QString() << QString() << QString() << QString() << base + order;
    QTest::newRow("blanks only") << u"  "_s << u"\t"_s << u" "_s << QString() << base + order;
    QTest::newRow("code, trimmed") << u" A-0 "_s << QString() << QString() << QString()
                                   << base + u"and isNull(F_code,'') Like 'A-0%' "_s + order;
    QTest::newRow("name") << QString() << u"泵"_s << QString() << QString()
                          << base + u"and isNull(F_name,'') like '%泵%' "_s + order;
    QTest::newRow("host") << QString() << QString() << u"JS"_s << QString()
                          << base + u"and isNull(F_JScode,'') Like '%JS%' "_s + order;
    QTest::newRow("category path")
        << QString() << QString() << QString() << Pumps
        << base + u"and isNull(f_type,'') like '\\\\机械\\泵类%' "_s + order;
    QTest::newRow("all, in order")
        << u"A"_s << u"B"_s << u"C"_s << Lathes
        << base
               + u"and isNull(F_code,'') Like 'A%' and isNull(F_name,'') like '%B%' "
                 "and isNull(F_JScode,'') Like '%C%' and isNull(f_type,'') like '\\\\机床%' "_s
               + order;
    // Single quotes are doubled, so the text stays inside its literal: O'B becomes 'O''B%'.
    QTest::newRow("quotes doubled")
        << u"O'B"_s << u"'; drop table SETs; --"_s << QString() << u"\\\\O'K"_s
        << base
               + u"and isNull(F_code,'') Like 'O''B%' "
                 "and isNull(F_name,'') like '%''; drop table SETs; --%' "
                 "and isNull(f_type,'') like '\\\\O''K%' "_s
               + order;
    // % and _ are not escaped, so they work as LIKE wildcards; listing shows the effect.
    QTest::newRow("wildcards kept")
        << u"A_%"_s << u"50%"_s << u"_"_s << QString()
        << base
               + u"and isNull(F_code,'') Like 'A_%%' and isNull(F_name,'') like '%50%%' "
                 "and isNull(F_JScode,'') Like '%_%' "_s
               + order;
    QTest::newRow("backslashes kept")
        << u"C\\"_s << u"\\\\"_s << u"H\\2"_s << QString()
        << base
               + u"and isNull(F_code,'') Like 'C\\%' and isNull(F_name,'') like '%\\\\%' "
                 "and isNull(F_JScode,'') Like '%H\\2%' "_s
               + order;
}

void TstPicker::statementText()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(QString, sql);
    // The braces fill the filter in the order code, name, host, path.
    QCOMPARE(reg::buildPickerSql({code, name, host, path}), sql);
}

// Expected codes come in F_code order. For example, "name percent is a wildcard" builds '%50%%',
// which matches both "50%浓度计" and "500型阀". "host underscore" S_2 matches JS_200 and JS-200.
void TstPicker::listing_data()
{
    QTest::addColumn<QString>("node"); // empty: the root
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("codes");

    const QString none;
    QTest::newRow("root: all in use") << none << none << none << none << InUse;
    QTest::newRow("code begins with")
        << none << u"A"_s << none << none << QStringList{u"A-001"_s, u"A-002"_s, u"AB-9"_s};
    QTest::newRow("code not inside") << none << u"001"_s << none << none << QStringList{};
    // " a-0 " matches A-001 and A-002, so the database comparison here ignores case.
    QTest::newRow("code trimmed, any case")
        << none << u" a-0 "_s << none << none << QStringList{u"A-001"_s, u"A-002"_s};
    QTest::newRow("code underscore is a wildcard")
        << none << u"A_00"_s << none << none << QStringList{u"A-001"_s, u"A-002"_s};
    QTest::newRow("code backslash") << none << u"C\\"_s << none << none << QStringList{u"C\\1"_s};
    QTest::newRow("stopped not listed") << none << u"B"_s << none << none << QStringList{u"B-02"_s};
    QTest::newRow("name contains") << none << none << u"浓度"_s << none << QStringList{u"A-002"_s};
    QTest::newRow("name percent is a wildcard")
        << none << none << u"50%"_s << none << QStringList{u"A-002"_s, u"D-1"_s};
    QTest::newRow("name quote") << none << none << u"O'"_s << none << QStringList{u"B-02"_s};
    QTest::newRow("name backslash") << none << none << u"k\\s"_s << none << QStringList{u"C\\1"_s};
    QTest::newRow("host contains")
        << none << none << none << u"S-1"_s << QStringList{u"A-001"_s, u"AB-9"_s};
    QTest::newRow("host underscore is a wildcard")
        << none << none << none << u"S_2"_s << QStringList{u"A-002"_s, u"D-1"_s};
    QTest::newRow("host backslash") << none << none << none << u"H\\"_s << QStringList{u"C\\1"_s};
    QTest::newRow("category and below") << u"机械"_s << none << none << none
                                        << QStringList{u"A-001"_s, u"A-002"_s, u"B-02"_s, u"D-1"_s};
    QTest::newRow("leaf category")
        << u"泵类"_s << none << none << none << QStringList{u"A-001"_s, u"A-002"_s};
    QTest::newRow("category and name")
        << u"阀门"_s << none << u"阀"_s << none << QStringList{u"B-02"_s, u"D-1"_s};
    QTest::newRow("stopped code typed exactly")
        << u"阀门"_s << u"B_01"_s << none << none << QStringList{};
    // Only A-001 passes all four: A-002 is in 泵类, but its name has no 泵 and its host has no 100.
    QTest::newRow("everything") << u"泵类"_s << u"A-00"_s << u"泵"_s << u"100"_s
                                << QStringList{u"A-001"_s};
}

void TstPicker::listing()
{
    QFETCH(QString, node);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(QStringList, codes);

    ScriptedMessages messages;
    QStringList shown;
    const QString result = pick([&](reg::TDLGsetXZ& picker) {
        picker.edtCode->setText(code);
        picker.edtName->setText(name);
        picker.edtAddress->setText(host);
        // The texts are set first and the node is double-clicked last, so one listing applies all
        // filters together.
        doubleClickNode(picker.tvTree, node);
        shown = listed(picker.QryTable);
        // Rejecting the picker means PickEquipment must hand back the start code.
        return int(QDialog::Rejected);
    });
    QCOMPARE(shown, codes);
    QCOMPARE(result, Start);
    QVERIFY(messages.log().isEmpty());
}

// Traces when the list is refreshed. The list is empty on opening, stays empty after typing before
// any node has been double-clicked, and stays empty after a single click. A double click lists A
// prefixes. Clearing the code lists all in-use rows. A single click on 泵类 keeps that list until 查询
// lists the pumps. Typing "1" into the host field then narrows the list to A-001 (JS-100).
void TstPicker::triggers()
{
    ScriptedMessages messages;
    QList<QStringList> steps;
    bool rootExpanded = false;
    pick([&](reg::TDLGsetXZ& picker) {
        rootExpanded = picker.tvTree->topLevelItem(0)->isExpanded();
        steps.append(listed(picker.QryTable)); // on opening
        picker.edtCode->setText(u"A"_s);
        steps.append(listed(picker.QryTable)); // typed before any node is selected
        selectNode(picker.tvTree, QString());
        steps.append(listed(picker.QryTable)); // a single click does not list
        doubleClickNode(picker.tvTree, QString());
        steps.append(listed(picker.QryTable)); // a double click does
        picker.edtCode->clear();
        steps.append(listed(picker.QryTable)); // every change of a filter text
        selectNode(picker.tvTree, u"泵类"_s);
        steps.append(listed(picker.QryTable)); // the old list stays
        picker.BitBtn3->click();
        steps.append(listed(picker.QryTable)); // "查询"
        QTest::keyClick(picker.edtAddress, Qt::Key_1);
        steps.append(listed(picker.QryTable)); // a keystroke
        return int(QDialog::Rejected);
    });
    // The root node is expanded when the picker opens.
    QVERIFY(rootExpanded);
    const QList<QStringList> expected{{},
                                      {},
                                      {},
                                      {u"A-001"_s, u"A-002"_s, u"AB-9"_s},
                                      InUse,
                                      InUse,
                                      {u"A-001"_s, u"A-002"_s},
                                      {u"A-001"_s}};
    QCOMPARE(steps, expected);
    QVERIFY(messages.log().isEmpty());
}

// After a root double click, the current row is moved to index 2, which is AB-9 in InUse. The grid
// double click hits model row 1, which is A-002. The three cancelling ways give back the start
// code.
void TstPicker::closing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("result");

    QTest::newRow("确定") << u"ok"_s << u"AB-9"_s;
    QTest::newRow("Enter") << u"enter"_s << u"AB-9"_s;
    QTest::newRow("double click on a row") << u"grid"_s << u"A-002"_s;
    QTest::newRow("取消") << u"cancel"_s << Start;
    QTest::newRow("Escape") << u"escape"_s << Start;
    QTest::newRow("close box") << u"close"_s << Start;
}

void TstPicker::closing()
{
    QFETCH(QString, way);
    QFETCH(QString, result);

    bool exposed = false;
    const QString picked = pick([&](reg::TDLGsetXZ& picker) {
        // The picker is shown and exposed so that real key and mouse events reach its widgets.
        picker.show();
        exposed = QTest::qWaitForWindowExposed(&picker);
        doubleClickNode(picker.tvTree, QString());
        picker.QryTable.moveTo(2);
        picker.edtCode->setFocus();
        if (way == u"ok") {
            picker.BitBtn1->click();
        } else if (way == u"enter") {
            QTest::keyClick(picker.edtCode, Qt::Key_Return);
        } else if (way == u"grid") {
            QTableView* view = picker.DBGridEh1->view();
            const QRect row = view->visualRect(view->model()->index(1, 1));
            // A press and release, then the second press that doubles it.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
        } else if (way == u"cancel") {
            picker.BitBtn2->click();
        } else if (way == u"escape") {
            QTest::keyClick(picker.edtCode, Qt::Key_Escape);
        } else {
            picker.close();
        }
        // A picker still visible reports -1, so a way that fails to close it cannot pass as a
        // result; it is then hidden before its result is handed back.
        const int closedWith = picker.isVisible() ? -1 : picker.result();
        picker.hide();
        return closedWith;
    });
    QVERIFY(exposed);
    QCOMPARE(picked, result);
}

// In each case OK is pressed with no row to take, and the start code must come back; only the
// failed listing shows a message.
void TstPicker::noRowsGiveStartValue_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("never listed") << u"never"_s << QStringList{};
    QTest::newRow("empty list") << u"empty"_s << QStringList{};
    QTest::newRow("listing failed after a list") << u"failed"_s << QStringList{OpenFailed};
}

void TstPicker::noRowsGiveStartValue()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, messages);

    ScriptedMessages shown;
    const QString result = pick([&](reg::TDLGsetXZ& picker) {
        if (situation == u"empty") {
            picker.edtCode->setText(u"ZZZ"_s);
            doubleClickNode(picker.tvTree, QString());
        } else if (situation == u"failed") {
            doubleClickNode(picker.tvTree, QString());
            // The table is dropped after a successful listing, so 查询 fails on a list that had
            // rows.
            m_dm->ADOcnn.exec(u"drop table SETs"_s);
            picker.BitBtn3->click();
        }
        picker.BitBtn1->click();
        return picker.result();
    });
    QCOMPARE(result, Start);
    QCOMPARE(shown.texts(), messages);
    // Each message shown must be of the error kind.
    for (const ShownMessage& m : shown.log())
        QCOMPARE(m.kind, int(corva::Error));
}

void TstPicker::gridShowsEmptyDates()
{
    QStringList built;
    pick([&](reg::TDLGsetXZ& picker) {
        doubleClickNode(picker.tvTree, u"泵类"_s);
        const grid::DBGridEh* grid = picker.DBGridEh1;
        // The build-date column is found by field name, ignoring case, rather than by position;
        // rows 0 and 1 are A-001 and A-002 in code order.
        for (int i = 0; i < grid->columnCount(); ++i) {
            if (grid->column(i).fieldName.compare(u"F_buildDate"_s, Qt::CaseInsensitive) == 0)
                built = {grid->cellText(0, i), grid->cellText(1, i)};
        }
        return int(QDialog::Rejected);
    });
    QCOMPARE(built, (QStringList{QString(), u"2020-05-01"_s}));
}

void TstPicker::addRecord()
{
    ScriptedMessages messages;
    reg::TDLGsetXZ alone(nullptr);
    // Without a main window the add button is disabled.
    QVERIFY(!alone.BitBtn4->isEnabled());

    reg::TFrmMain main;
    main.show();
    const int mainRows = main.QryMain.recordCount();

    bool checkBoxHidden = false;
    bool navigatorHidden = false;
    QStringList afterAdd;
    const QString result = pick(
        [&](reg::TDLGsetXZ& picker) {
            doubleClickNode(picker.tvTree, QString());
            // This inner handler answers the editor that opens modally from the add button, while
            // the outer one keeps driving the picker.
            widgets::ScopedModalHandler editing([&](QDialog& dialog) {
                auto& editor = static_cast<reg::TfrmSETedit&>(dialog);
                checkBoxHidden = editor.CheckBox1->isHidden();
                navigatorHidden = editor.DBNavigator1->isHidden();
                editor.edtCode->setText(u"N-1"_s);
                editor.edtName->setText(u"新泵"_s);
                editor.Button1->click();
                return editor.result();
            });
            picker.BitBtn4->click();
            afterAdd = listed(picker.QryTable);
            // Changing a filter text lists again, so N-1 becomes the only row and OK returns it.
            picker.edtCode->setText(u"N"_s);
            picker.BitBtn1->click();
            return picker.result();
        },
        &main);

    QVERIFY(checkBoxHidden);
    QVERIFY(navigatorHidden);
    // The picker's list is not refreshed when the editor closes.
    QCOMPARE(afterAdd, InUse); // not re-listed after the editor closes
    QCOMPARE(result, u"N-1"_s);
    // Adding through the picker leaves the main window's row count as it was.
    QCOMPARE(main.QryMain.recordCount(), mainRows);
    QVERIFY(messages.log().isEmpty());
}
