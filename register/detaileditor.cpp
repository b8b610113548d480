#include "detaileditor.h"

#include "dataset.h"
#include "dialogframe.h"
#include "dmdata.h"
#include "frmmain.h"

#include <QDialog>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace reg {

void setFixedEditorFrame(QDialog* dialog)
{
    widgets::makeFixedDialog(dialog, dialog->sizeHint().expandedTo(dialog->size()));
}

bool moveDetail(db::Dataset& list, int move)
{
    if (!list.isOpen() || list.isEmpty())
        return false;
    switch (move) {
    case NavFirst: list.first(); break;
    case NavPrior: list.prior(); break;
    case NavNext: list.next(); break;
    case NavLast: list.last(); break;
    default: return false;
    }
    return true;
}

void reopenAtSavedRow(db::Dataset& list, qint64 key)
{
    if (!data::dmData->ReopenQuery(list))
        return;
    // A row that no longer passes the list's filters is not found; the list then stays where
    // the re-open left it.
    if (key == 0)
        list.last();
    else
        list.locate(u"F_ID"_s, key);
}

void finishSave(QDialog& editor, db::Dataset& list, qint64 key, bool closes,
                const std::function<void()>& clearForNext)
{
    // The row is written from here on: a list that cannot be re-read says so itself, and the
    // window goes on as after any save, so nobody saves the row a second time.
    reopenAtSavedRow(list, key);
    if (closes)
        editor.accept();
    else
        clearForNext();
}

void updateNavigatorButtons(const db::Dataset& list, QToolButton* first, QToolButton* prior,
                            QToolButton* next, QToolButton* last)
{
    const bool rows = list.isOpen() && !list.isEmpty();
    const int at = list.recNo();
    const bool atStart = !rows || at <= 0;
    const bool atEnd = !rows || at >= list.recordCount() - 1;
    first->setEnabled(!atStart);
    prior->setEnabled(!atStart);
    next->setEnabled(!atEnd);
    last->setEnabled(!atEnd);
}

qint64 detailOwnerKey(const db::Dataset& equipment)
{
    if (!equipment.isOpen() || equipment.isEmpty())
        return 0;
    const qint64 link = equipment.field(u"F_cltID"_s).asInteger();
    return link != 0 ? link : equipment.field(u"F_ID"_s).asInteger();
}

void connectNavigator(QObject* context, QToolButton* first, QToolButton* prior,
                      QToolButton* next, QToolButton* last, const std::function<void(int)>& move)
{
    const std::pair<QToolButton*, int> buttons[] = {
        {first, NavFirst}, {prior, NavPrior}, {next, NavNext}, {last, NavLast}};
    for (const auto& [button, step] : buttons)
        QObject::connect(button, &QToolButton::clicked, context, [move, s = step] { move(s); });
}

} // namespace reg
