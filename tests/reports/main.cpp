/*
 * Builds one test program that runs the catalogue and statistics suites.
 */
#include "testmain.h"
#include "tst_catalogue.h"
#include "tst_statistics.h"

EQ_TEST_MAIN(TstCatalogue, TstStatistics)
