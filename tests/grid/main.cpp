/*
 * Gathers the five grid test classes under one test main.
 */
#include "testmain.h"
#include "tst_grid.h"
#include "tst_gridexport.h"
#include "tst_gridlayout.h"
#include "tst_gridprint.h"
#include "tst_gridsort.h"

EQ_TEST_MAIN(TstGrid, TstGridLayout, TstGridSort, TstGridPrint, TstGridExport)
