#include "testmain.h"
#include "tst_backup.h"
#include "tst_dataclear.h"
#include "tst_import.h"

EQ_TEST_MAIN(TstBackup, TstDataClear, TstImport)
