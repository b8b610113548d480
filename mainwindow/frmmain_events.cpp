// The main window's commands that open the event registers and statistics lists.
#include "frmmain.h"

#include "corva.h"
#include "frmdbdetailtj.h"
#include "frmdbrecgl.h"
#include "frmwxdetailtj.h"
#include "frmwxrecgl.h"
#include "frmysdetailtj.h"
#include "frmysrecgl.h"
#include "modalrunner.h"

namespace reg {

namespace {

void runPlaced(QDialog& window)
{
    corva::DispFormPos(&window, 0);
    widgets::execModal(window);
}

// The registers hand the main window on to their editors; the statistics lists need nothing.
template <typename Register> void openRegister(TFrmMain* main)
{
    Register window(main, main);
    runPlaced(window);
}

template <typename List> void openStatistics(TFrmMain* main)
{
    List window(main);
    runPlaced(window);
}

} // namespace

void TFrmMain::Action208Execute()
{
    openRegister<events::TfrmWXrecGL>(this);
}

void TFrmMain::Action209Execute()
{
    openRegister<events::TfrmDBrecGL>(this);
}

void TFrmMain::Action210Execute()
{
    openRegister<events::TfrmYSrecGL>(this);
}

void TFrmMain::Action402Execute()
{
    openStatistics<events::TFrmWXdetailTJ>(this);
}

void TFrmMain::Action403Execute()
{
    openStatistics<events::TFrmDBdetailTJ>(this);
}

void TFrmMain::Action404Execute()
{
    openStatistics<events::TFrmYSdetailTJ>(this);
}

} // namespace reg
