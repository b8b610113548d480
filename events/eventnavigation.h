#pragma once
// The four navigation buttons of the event lists and the moves they make.

class QToolButton;

namespace db {
class Dataset;
}

namespace events {

struct NavigationButtons
{
    QToolButton* first;
    QToolButton* prior;
    QToolButton* next;
    QToolButton* last;
};

/// Moves the rows (reg::NavigatorMove) and enables the buttons: "首项" disables first and prior;
/// "前项" at the beginning disables them instead of moving; "后项" and "末项" likewise at the end.
void navigate(db::Dataset& rows, int move, const NavigationButtons& buttons);

/// Clicks the button when it is enabled; whether it did.
bool pressIfEnabled(QToolButton* button);

} // namespace events
