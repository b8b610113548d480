/*
 * Times the main window's equipment-list refresh against the bare C-API floor of the very
 * statement that list runs, and optionally the time from a typed search to the repainted grid. A
 * local data module is installed as the global dmData before the window is built, so the window
 * reads through that connection. The global is cleared only after the window's scope has ended.
 * The floor's statement is taken from the window after it is shown, so it uses the filter the
 * window ends up with. No figure is printed unless both sides list the same number of rows.
 */
#include "benchrefresh.h"

#include "benchtiming.h"
#include "dbgrideh.h"
#include "dmdata.h"
#include "frmmain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>

namespace bench {

bool benchRefresh(const db::ConnectionSettings& settings, const QString& label,
                  const StatementFloor& floor, const QStringList& typed)
{
    // The module stays on the stack past the window's scope, so the window can use dmData for its
    // whole life.
    data::TdmData dm;
    data::dmData = &dm;
    dm.ADOcnn.open(settings);
    dm.IsConnected = true;

    bool ok = true;
    {
        reg::TFrmMain window;
        window.resize(1024, 768);
        window.show(); // the show sequence loads the trees, the list page and the layouts

        // The list SQL plus its order clause for the current filter, translated by the backend's
        // dialect, is the same text the window's refresh sends, so the floor runs an identical
        // query.
        const QByteArray statement =
            dm.ADOcnn.dialect()
                .translate(window.ListSql
                           + reg::listOrderClause(window.currentFilter(), dm.ADOcnn.dialect()))
                .toUtf8();
        FloorResult floorRows;
        const double floorMs = medianMs([&] { floorRows = floor(statement); });

        // The floor is timed first and the window second, each as a median over repeated runs.
        const double ours = medianMs([&] { window.RefreshEquipmentList(); });
        // Differing row counts mean the two did not list the same rows, so their times would not
        // compare; the figure is withheld and the run fails.
        if (window.QryMain.recordCount() != floorRows.rows) {
            std::fprintf(stderr, "refresh lists %d rows, the statement %d\n",
                         window.QryMain.recordCount(), floorRows.rows);
            ok = false;
        } else {
            printLine(QStringLiteral("refresh equipment list %1 %2 (%3 rows)")
                          .arg(label, backendLabel(settings))
                          .arg(floorRows.rows),
                      ours, "ms", floorMs);
        }

        if (ok && !typed.isEmpty()) {
            // A user typing a name: each keystroke re-runs the list, then the grid repaints.
            window.ComboBox1->setCurrentIndex(1);
            // Combo index 1 selects the search column these keystrokes filter on; i and rows
            // outlive the repetitions medianMs makes.
            int i = 0;
            int rows = 0;
            const double keystroke = medianMs([&] {
                // The index wraps modulo the number of texts, so with two texts the repetitions
                // alternate between text 0 and text 1.
                window.Edit1->setText(typed.at(i++ % typed.size()));
                // The search runs later from the event loop, so events are pumped until none is
                // pending; this puts the query itself inside the timing.
                while (window.searchPending())
                    QCoreApplication::processEvents();
                // repaint paints the grid's viewport at once instead of scheduling it, so drawing
                // is part of the measured time.
                window.DBGridEh1->view()->viewport()->repaint();
                rows = window.QryMain.recordCount();
            });
            std::printf("search keystroke to repainted grid %s %s (\"%s\", %d rows): %.2f ms "
                        "(goal at most 100 ms)\n",
                        qPrintable(label), qPrintable(backendLabel(settings)),
                        qUtf8Printable(typed.join(u'|')), rows, keystroke);
            std::fflush(stdout);
        }
    }
    data::dmData = nullptr;
    return ok;
}

} // namespace bench
