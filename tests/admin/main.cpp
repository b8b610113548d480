/*
 * Entry point that runs the TstEqadmin test cases.
 */
#include "testmain.h"
#include "tst_eqadmin.h"

EQ_TEST_MAIN(TstEqadmin)
