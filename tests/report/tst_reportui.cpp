/*
 * Exercises the preview and designer dialogs of the report UI, along with the design document and
 * property table beneath them. Dialogs opened modally by the code under test are intercepted by a
 * ScopedModalHandler: it receives each dialog, acts on it, and returns the result it should end
 * with. ScriptedMessages records every message box shown and supplies queued answers to questions.
 * Checks inside a handler sit in an immediately called lambda, because QVERIFY and QCOMPARE return
 * from the enclosing function on failure, and the handler must still return a dialog result.
 */
#include "tst_reportui.h"

#include "connection.h"
#include "corva.h"
#include "dataset.h"
#include "dberror.h"
#include "designercanvas.h"
#include "designerdialog.h"
#include "fixtures.h"
#include "modalrunner.h"
#include "pageview.h"
#include "previewdialog.h"
#include "propertytable.h"
#include "render.h"
#include "report.h"
#include "reportui.h"
#include "scriptedmessages.h"
#include "templatexml.h"
#include "testdb.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace report;
using corva::ScriptedMessages;
using reportui::DesignerDialog;
using reportui::PreviewDialog;
using reportui::Selection;

namespace {

// A failed QVERIFY2 here returns only from this helper, but QTest still records the failure for
// the running test.
void click(QWidget& dialog, const char* name)
{
    auto* button = dialog.findChild<QToolButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Looks up the button without a null check, so the name must belong to an existing tool button.
bool enabled(QWidget& dialog, const char* name)
{
    return dialog.findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled();
}

// Delivered at once with sendEvent. The event's button stays LeftButton, while "buttons" carries
// the held state, which is NoButton on release.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The halfway move makes the canvas see an ongoing drag before the final position arrives.
void drag(QWidget* widget, QPointF from, QPointF to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Forty numbered rows of 10 mm: three pages.
void numberList(Report& report)
{
    // Sixty rows under one 10 mm data band; the preview test expects three pages from it.
    QList<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.append(QVariantList{i});
    report.registerDataset(u"n"_s, std::make_shared<TableSource>(QStringList{u"n"_s}, rows));
    report.setTemplate(fixture::withBands({fixture::band(
        BandKind::MasterData, u"MasterData1"_s, 10,
        {fixture::memo(u"N"_s, u"[n.n]"_s, QRectF(10, 0, 40, 6))}, {{u"dataset"_s, u"n"_s}})}));
}

// A master band with the memos A and B and a summary band with the memo S.
report::Template twoBands()
{
    // Band 0 holds A and B, band 1 holds S. The selection tests rely on B being the last object
    // and ReportSummary1 the last band.
    return fixture::withBands(
        {fixture::band(BandKind::MasterData, u"MasterData1"_s, 10,
                       {fixture::memo(u"A"_s, u"a"_s, QRectF(0, 0, 20, 5)),
                        fixture::memo(u"B"_s, u"b"_s, QRectF(30, 0, 20, 5))}),
         fixture::band(BandKind::ReportSummary, u"ReportSummary1"_s, 6,
                       {fixture::memo(u"S"_s, u"s"_s, QRectF(0, 0, 20, 5))})});
}

// An object index below zero stands for the band alone. Only upper bounds are checked, and that is
// enough to catch a selection left pointing past a removed band or object.
bool exists(const reportui::DesignDocument& doc, const Selection& at)
{
    const QList<Band>& bands = doc.tmpl().bands;
    return at.band < bands.size()
           && (at.object < 0 || at.object < bands.at(at.band).objects.size());
}

} // namespace

// The paging buttons are checked for being disabled at the ends, and each zoom step should resize
// the page view in proportion.
void TstReportUi::previewNavigationAndZoom()
{
    Report report;
    numberList(report);
    bool shown = false;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* preview = qobject_cast<PreviewDialog*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        shown = true;
        auto* view = preview->findChild<reportui::PageView*>();
        const int width = view->width();
        [&] {
            QCOMPARE(preview->pageText(), u"第 1 / 3 页"_s);
            QVERIFY(!enabled(*preview, "tbFirst") && !enabled(*preview, "tbPrior"));
            click(*preview, "tbNext");
            QCOMPARE(preview->currentPage(), 1);
            click(*preview, "tbLast");
            QCOMPARE(preview->currentPage(), 2);
            QVERIFY(!enabled(*preview, "tbNext") && !enabled(*preview, "tbLast"));
            QCOMPARE(preview->pageText(), u"第 3 / 3 页"_s);
            click(*preview, "tbPrior");
            QCOMPARE(preview->currentPage(), 1);
            click(*preview, "tbFirst");
            QCOMPARE(preview->currentPage(), 0);

            click(*preview, "tbZoomIn");
            QCOMPARE(preview->zoom(), 1.25);
            QVERIFY(qAbs(view->width() - width * 1.25) <= 1.0);
            // Ten steps out are more than needed from 1.25, so the zoom must stop at 0.25, with
            // zoom out disabled there.
            for (int i = 0; i < 10; ++i)
                preview->tbZoomOutClick();
            QCOMPARE(preview->zoom(), 0.25);
            QVERIFY(!enabled(*preview, "tbZoomOut"));
        }();
        return int(QDialog::Rejected);
    });
    // showPreview returns the dialog's result, which is the one the handler gave.
    QCOMPARE(reportui::showPreview(report, nullptr), int(QDialog::Rejected));
    QVERIFY(shown);
}

// Exporting to CSV asks for a file; the handler answers with a path inside the temporary folder.
// The text export goes to a folder that does not exist and must show exactly one error.
void TstReportUi::previewExports()
{
    Report report;
    numberList(report);
    QTemporaryDir dir;
    const QString csv = dir.filePath(u"list.csv"_s);
    ScriptedMessages messages;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(csv);
            return int(QDialog::Accepted);
        }
        if (auto* preview = qobject_cast<PreviewDialog*>(&dialog)) {
            preview->exportClick(reportui::ExportFormat::Csv);
            preview->exportTo(reportui::ExportFormat::Text, dir.filePath(u"no/such/list.txt"_s));
        }
        return int(QDialog::Rejected);
    });
    reportui::showPreview(report, nullptr);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The written file must equal the engine's CSV export of the same prepared report.
    QCOMPARE(QString::fromUtf8(file.readAll()), exportCsv(report.prepared()));
    QCOMPARE(messages.log().size(), 1);
    QVERIFY(messages.log().first().text.startsWith(u"无法写入文件 "_s));
    QCOMPARE(messages.log().first().kind, int(corva::Error));
}

// The refused query is first opened directly to capture the database's own message, which the
// preview's message must then contain.
void TstReportUi::previewShowsWhatTheDatabaseRefused()
{
    QTemporaryDir dir;
    auto connection = eqtest::openFreshDatabase(dir);
    connection->exec(u"create table t (F_ID integer primary key, F_code varchar(10))"_s);
    const QString refused = u"select F_nosuch from t"_s;
    QString databaseMessage;
    try {
        db::Dataset probe(connection.get());
        probe.setSql(refused);
        probe.open();
    } catch (const db::DbError& e) {
        databaseMessage = e.message();
    }
    QVERIFY(!databaseMessage.isEmpty());

    // The query is read by its data band and by a memo of the summary: one message per run.
    db::Dataset query(connection.get());
    query.setSql(refused);
    Report report;
    report.registerDataset(u"frxDM"_s, &query);
    report.setTemplate(fixture::withBands(
        {fixture::band(BandKind::MasterData, u"MasterData1"_s, 6,
                       {fixture::memo(u"Code"_s, u"[frxDM.\"F_code\"]"_s, QRectF(0, 0, 40, 6))},
                       {{u"dataset"_s, u"frxDM"_s}}),
         fixture::band(BandKind::ReportSummary, u"ReportSummary1"_s, 6,
                       {fixture::memo(u"Count"_s, u"[COUNT()] 次 [frxDM.\"F_code\"]"_s,
                                      QRectF(0, 0, 40, 6))})}));
    ScriptedMessages messages;
    bool previewed = false;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        previewed = previewed || qobject_cast<PreviewDialog*>(&dialog);
        return int(QDialog::Rejected);
    });
    reportui::showPreview(report, nullptr);
    QVERIFY(previewed);
    QCOMPARE(messages.log().size(), 1);
    QCOMPARE(messages.log().first().kind, int(corva::Error));
    QVERIFY2(messages.log().first().text.contains(u"数据集 frxDM 无法打开: "_s + databaseMessage),
             qPrintable(messages.log().first().text));
}

// canvas->scale() converts millimetres to canvas pixels, so the drags below move by exact
// millimetre amounts.
void TstReportUi::designerMoveResizeAndUndo()
{
    Report report;
    numberList(report);
    QTemporaryDir dir;
    DesignerDialog dialog(report, dir.filePath(u"frList.fr3"_s));
    reportui::DesignerCanvas* canvas = dialog.canvas();
    const double scale = canvas->scale();
    const Selection memo{0, 0};
    const QRectF start = canvas->objectRect(memo);

    // Drag the memo 5 mm right and 2 mm down.
    drag(canvas, start.center(), start.center() + QPointF(5 * scale, 2 * scale));
    QCOMPARE(dialog.document().selection(), memo);
    // Worked move: from (10, 0) by 5 mm right and 2 mm down gives (15, 2), with the size
    // unchanged.
    QCOMPARE(dialog.document().tmpl().bands.at(0).objects.at(0).rect, QRectF(15, 2, 40, 6));
    QVERIFY(dialog.isModified());
    // Pull its bottom right corner 10 mm wider and 1.5 mm higher.
    const QRectF moved = canvas->objectRect(memo);
    // Grabbing the bottom right corner resizes rather than moves: 40 + 10 = 50 wide and 6 + 1.5 =
    // 7.5 high.
    drag(canvas, moved.bottomRight(), moved.bottomRight() + QPointF(10 * scale, 1.5 * scale));
    QCOMPARE(dialog.document().tmpl().bands.at(0).objects.at(0).rect, QRectF(15, 2, 50, 7.5));

    click(dialog, "tbUndo");
    QCOMPARE(dialog.document().tmpl().bands.at(0).objects.at(0).rect, QRectF(15, 2, 40, 6));
    click(dialog, "tbUndo");
    QCOMPARE(dialog.document().tmpl().bands.at(0).objects.at(0).rect, QRectF(10, 0, 40, 6));
    QVERIFY(!enabled(dialog, "tbUndo"));
    // After both undos the document counts as unmodified again, and the undo button is disabled.
    QVERIFY(!dialog.isModified());
    // Nothing was saved: the report keeps its template.
    QCOMPARE(report.tmpl().bands.at(0).objects.at(0).rect, QRectF(10, 0, 40, 6));
}

// The template is edited through the property table and toolbar, saved, and then the saved file is
// read back and compared with the report's template.
void TstReportUi::designerEditsAndSaves()
{
    Report report;
    numberList(report);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"frList.fr3"_s);
    const QString hostile = u"名称 \"A&B\" <C> 'D'"_s;
    const QString twoLines = u"第一行\n第二行"_s;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        // A memo's text is typed in a dialog of its own, where Enter starts a new line.
        if (dialog.objectName() == u"MemoTextDialog"_s) {
            dialog.findChild<QPlainTextEdit*>(u"memoText"_s)->setPlainText(twoLines);
            return int(QDialog::Accepted);
        }
        auto* designer = qobject_cast<DesignerDialog*>(&dialog);
        if (!designer)
            return int(QDialog::Rejected);
        reportui::DesignDocument& doc = designer->document();
        [&] {
            // The property editor: a memo's text and size, a band's dataset.
            QVERIFY(doc.selectByName(u"N"_s));
            reportui::PropertyTable* table = designer->properties();
            const int textRow = table->rowOf(u"text"_s);
            // The text cell is not editable in place; editMultiLine opens the MemoTextDialog,
            // which the handler above fills.
            QVERIFY(!(table->item(textRow, 1)->flags() & Qt::ItemIsEditable));
            table->editMultiLine(textRow);
            QCOMPARE(doc.selectedObject()->text(u"text"_s), twoLines);
            table->item(table->rowOf(u"text"_s), 1)->setText(hostile);
            // QTRY_COMPARE because a typed value is applied only after the table's own signal has
            // returned, not during setText.
            QTRY_COMPARE(doc.selectedObject()->text(u"text"_s), hostile);
            table->item(table->rowOf(u"fontSize"_s), 1)->setText(u"12"_s);
            QTRY_COMPARE(doc.selectedObject()->number(u"fontSize"_s), 12.0);
            // A value outside the allowed choices is dropped, and "left" stays.
            table->item(table->rowOf(u"hAlign"_s), 1)->setText(u"middle"_s); // not a choice
            QCoreApplication::processEvents();
            QCOMPARE(doc.selectedObject()->text(u"hAlign"_s), u"left"_s);

            // Adding a page footer with a barcode, and a line that is deleted again.
            designer->addBandClick(u"pageFooter"_s);
            QCOMPARE(doc.selectedBand()->kind, BandKind::PageFooter);
            designer->addObjectClick(u"barcode"_s);
            QCOMPARE(doc.selectedObject()->name, u"Barcode1"_s);
            designer->addObjectClick(u"line"_s);
            click(*designer, "tbDelete");
            // The barcode remains in the new band after the line is deleted.
            QCOMPARE(doc.tmpl().bands.last().objects.size(), 1);
            QCOMPARE(designer->tree()->topLevelItem(0)->childCount(), 2);
            click(*designer, "tbSave");
        }();
        return int(QDialog::Accepted);
    });
    // design() reports true for this run, in which the template was saved and the dialog accepted.
    QVERIFY(reportui::design(report, path, nullptr));
    // The saved file and the report's template agree.
    const LoadResult saved = readTemplate(path);
    QVERIFY(saved.skipped.isEmpty());
    QCOMPARE(saved.tmpl.findObject(u"N"_s)->text(u"text"_s), hostile);
    QVERIFY(saved.tmpl.findObject(u"Barcode1"_s));
    QVERIFY(!saved.tmpl.findObject(u"Line1"_s));
    // The saved file and the report's template serialize to the same XML, so saving also updated
    // the report.
    QCOMPARE(templateXml(report.tmpl()), templateXml(saved.tmpl));
}

void TstReportUi::designerSaveFailureIsShown()
{
    Report report;
    numberList(report);
    QTemporaryDir dir;
    // The template path names a folder: nothing can be written there.
    DesignerDialog dialog(report, dir.path());
    // Band 0's height is changed to 12 so that the document is modified and closing it asks about
    // saving.
    dialog.document().setValue({0, -1}, u"height"_s, 12.0);
    ScriptedMessages messages;
    QVERIFY(!dialog.tbSaveClick());
    QCOMPARE(messages.log().size(), 1);
    QVERIFY(messages.log().first().text.startsWith(u"无法保存报表模板 "_s + dir.path()));
    QCOMPARE(messages.log().first().kind, int(corva::Error));

    // Closing with the change unsaved asks; "no" closes without saving.
    messages.pushAnswer(corva::No);
    dialog.reject();
    QCOMPARE(messages.log().last(),
             (corva::ShownMessage{u"报表模板已修改，是否保存？"_s, corva::Question}));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Answering No leaves the report's template at its old band height of 10.
    QCOMPARE(report.tmpl().bands.first().height, 10.0);
}

void TstReportUi::designerRepairsDamagedTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"frBroken.fr3"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is cut off before its closing tags and holds an object of an unknown type, which
    // gives two skipped entries on load.
    file.write("<report version=\"1\"><masterData name=\"MasterData1\" height=\"6\">"
               "<gauge name=\"G\"/><memo name=\"M\" x=\"0\" y=\"0\" width=\"9\" height=\"5\"/>");
    file.close();
    Report report;
    QVERIFY(!report.load(path));
    QCOMPARE(report.skipped().size(), 2);

    // Opening the designer says what could not be read.
    ScriptedMessages messages;
    widgets::ScopedModalHandler handler([&](QDialog& dialog) {
        auto* designer = qobject_cast<DesignerDialog*>(&dialog);
        // Saving happens only once M is found, that is, once the designer holds what could be
        // read.
        if (designer && designer->document().selectByName(u"M"_s))
            designer->tbSaveClick();
        return int(QDialog::Rejected);
    });
    QVERIFY(reportui::design(report, path, nullptr));
    QCOMPARE(messages.log().size(), 1);
    QCOMPARE(messages.log().first().kind, int(corva::Warning));
    // One warning lists each entry the load skipped.
    for (const QString& line : report.skipped())
        QVERIFY2(messages.log().first().text.contains(line), qPrintable(line));

    // The damage is gone; the unknown object is kept for the program that knows it.
    QVERIFY(!report.load(path));
    // After the save only the unknown type is still reported. The truncation is gone, and the
    // gauge element is written back unchanged.
    QCOMPARE(report.skipped(), QStringList{u"带区 MasterData1 中未知的对象类型: gauge"_s});
    QVERIFY(report.findObject(u"M"_s));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("<gauge name=\"G\"/>"));
}

void TstReportUi::designerSelectionFollowsRemovals_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("edit");
    // Each row names what to select, the edit to make, and the name the property table should then
    // show.
    QTest::addColumn<QString>("shownName"); // the property table's name row; empty: the page's

    QTest::newRow("delete the last object") << u"B"_s << u"delete"_s << u"MasterData1"_s;
    QTest::newRow("delete the last band") << u"ReportSummary1"_s << u"delete"_s << QString();
    QTest::newRow("undo an added object") << u"S"_s << u"undo add memo"_s << u"ReportSummary1"_s;
    QTest::newRow("undo an added band") << u"B"_s << u"undo add pageFooter"_s << QString();
}

// Every listener of a change reads the selection at once (the property table shows its values),
// so the selection never points at a band or object the change removed.
void TstReportUi::designerSelectionFollowsRemovals()
{
    QFETCH(QString, selected);
    QFETCH(QString, edit);
    QFETCH(QString, shownName);
    reportui::DesignDocument doc(twoBands());
    reportui::PropertyTable table(doc);
    // Counts change notifications during which the selection points past the template's bands or
    // objects; it must stay 0 throughout.
    int staleSeen = 0;
    connect(&doc, &reportui::DesignDocument::changed, &table,
            [&] { staleSeen += exists(doc, doc.selection()) ? 0 : 1; });
    QVERIFY(doc.selectByName(selected));
    if (edit == u"delete") {
        doc.deleteSelection();
    } else {
        // The third word names the object or band type to add, for example "memo" or "pageFooter".
        const QString tag = edit.section(u' ', 2);
        if (edit.startsWith(u"undo add memo"))
            doc.addObject(tag);
        else
            doc.addBand(tag);
        QVERIFY(doc.selectedBand());
        doc.undoStack().undo();
    }
    QCOMPARE(staleSeen, 0);
    QVERIFY(exists(doc, doc.selection()));
    // An empty name means the selection fell back to the page, whose properties include
    // paperWidth.
    if (shownName.isEmpty()) {
        QVERIFY(doc.selection().isPage());
        QVERIFY(table.rowOf(u"paperWidth"_s) >= 0);
    } else {
        QCOMPARE(table.item(table.rowOf(u"name"_s), 1)->text(), shownName);
    }
}

// A value typed into the property table is applied once the table's own signal has returned;
// when the object is deleted before that, the edit is dropped and touches nothing else.
void TstReportUi::designerDropsEditOfRemovedObject()
{
    // The table keeps the typed value pending. B is deleted before the event loop runs, so when
    // the edit is processed its target is gone.
    reportui::DesignDocument doc(twoBands());
    reportui::PropertyTable table(doc);
    QVERIFY(doc.selectByName(u"B"_s));
    table.item(table.rowOf(u"text"_s), 1)->setText(u"typed"_s);
    doc.deleteSelection();
    QCoreApplication::processEvents();
    const QList<ReportObject>& left = doc.tmpl().bands.at(0).objects;
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).text(u"text"_s), u"a"_s);
    // Only the delete is on the undo stack; the dropped edit added no step of its own.
    QCOMPARE(doc.undoStack().count(), 1);
}
