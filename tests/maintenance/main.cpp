/*
 * Runs the backup, data-clearing, import and Enter-key test classes.
 */
#include "testmain.h"
#include "tst_backup.h"
#include "tst_dataclear.h"
#include "tst_import.h"

#include "tst_enterkey.h"

EQ_TEST_MAIN(TstBackup, TstDataClear, TstImport, TstEnterKey)
