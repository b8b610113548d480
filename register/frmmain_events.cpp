// The main window's commands that open the event registers and statistics lists.
#include "frmmain.h"

#include "corva.h"
#include "frmdbrecgl.h"
#include "frmwxrecgl.h"
#include "frmysrecgl.h"
#include "modalrunner.h"

namespace reg {

namespace {

template <typename Window>
void openEventWindow(TFrmMain* main)
{
    Window window(main, main);
    corva::DispFormPos(&window, 0);
    widgets::execModal(window);
}

} // namespace

void TFrmMain::Action208Execute()
{
    openEventWindow<events::TfrmWXrecGL>(this);
}

void TFrmMain::Action209Execute()
{
    openEventWindow<events::TfrmDBrecGL>(this);
}

void TFrmMain::Action210Execute()
{
    openEventWindow<events::TfrmYSrecGL>(this);
}

} // namespace reg
