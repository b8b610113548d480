/*
 * Hands the ini-file, startup and log-file test classes to EQ_TEST_MAIN.
 */
#include "testmain.h"
#include "tst_inifile.h"
#include "tst_logfile.h"
#include "tst_startup.h"

EQ_TEST_MAIN(TstIniFile, TstStartup, TstLogFile)
