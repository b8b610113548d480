/*
 * Moves a dataset for the four navigation buttons and turns the buttons on and off to match the
 * position. pressIfEnabled lets keys act through those buttons, so a disabled button also disables
 * its key.
 */
#include "eventnavigation.h"

#include "dataset.h"
#include "detaileditor.h"

#include <QToolButton>

namespace events {

namespace {

// First and prior always share one state, and next and last share the other.
void enable(const NavigationButtons& b, bool towardsStart, bool towardsEnd)
{
    b.first->setEnabled(towardsStart);
    b.prior->setEnabled(towardsStart);
    b.next->setEnabled(towardsEnd);
    b.last->setEnabled(towardsEnd);
}

} // namespace

void navigate(db::Dataset& rows, int move, const NavigationButtons& buttons)
{
    switch (move) {
    case reg::NavFirst:
        rows.first();
        enable(buttons, false, true);
        break;
    case reg::NavPrior:
        // bof and eof are checked before the move, so a button goes off only on a press made when
        // the dataset already reports its start or end.
        if (rows.bof()) {
            enable(buttons, false, true);
        } else {
            rows.prior();
            enable(buttons, true, true);
        }
        break;
    case reg::NavNext:
        if (rows.eof()) {
            enable(buttons, true, false);
        } else {
            rows.next();
            enable(buttons, true, true);
        }
        break;
    case reg::NavLast:
        rows.last();
        enable(buttons, true, false);
        break;
    // Any other move value leaves the rows and the buttons as they are.
    default: break;
    }
}

bool pressIfEnabled(QToolButton* button)
{
    if (!button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace events
