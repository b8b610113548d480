/*
 * Registers the dialect, dataset, maintenance and SQLite lock tests with the shared test entry.
 */
#include "testmain.h"
#include "tst_dataset.h"
#include "tst_dialect.h"
#include "tst_maintenanceops.h"
#include "tst_sqlitelocks.h"

EQ_TEST_MAIN(TstDialect, TstDataset, TstMaintenanceOps, TstSqliteLocks)
