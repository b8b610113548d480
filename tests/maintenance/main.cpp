#include "testmain.h"
#include "tst_backup.h"
#include "tst_dataclear.h"

EQ_TEST_MAIN(TstBackup, TstDataClear)
