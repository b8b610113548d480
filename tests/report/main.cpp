/*
 * Builds the report test program from the engine, layout and user-interface test classes.
 */
#include "testmain.h"
#include "tst_reportengine.h"
#include "tst_reportlayout.h"
#include "tst_reportui.h"

EQ_TEST_MAIN(TstReportEngine, TstReportLayout, TstReportUi)
