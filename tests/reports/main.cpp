#include "testmain.h"
#include "tst_catalogue.h"

EQ_TEST_MAIN(TstCatalogue)
