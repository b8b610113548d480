/*
 * Builds one test program that runs the TstReader and TstWriter test classes.
 */
#include "testmain.h"
#include "tst_reader.h"
#include "tst_writer.h"

EQ_TEST_MAIN(TstReader, TstWriter)
