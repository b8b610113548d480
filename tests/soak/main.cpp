#include "testmain.h"
#include "tst_soak.h"

EQ_TEST_MAIN(TstSoak)
