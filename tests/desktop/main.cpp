/*
 * Runs the three desktop test classes through one test main.
 */
#include "testmain.h"
#include "tst_captions.h"
#include "tst_picklists.h"
#include "tst_qttexts.h"

EQ_TEST_MAIN(TstPickLists, TstCaptions, TstQtTexts)
