/*
 * Names the five widget test classes run by this EQ_TEST_MAIN program.
 */
#include "testmain.h"
#include "tst_dialogframe.h"
#include "tst_edits.h"
#include "tst_filedialogs.h"
#include "tst_keyfilter.h"
#include "tst_lists.h"

EQ_TEST_MAIN(TstEdits, TstLists, TstKeyFilter, TstFileDialogs, TstDialogFrame)
