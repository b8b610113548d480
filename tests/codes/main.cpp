#include "testmain.h"
#include "tst_codetree.h"
#include "tst_treeeditor.h"
#include "tst_codeman.h"

EQ_TEST_MAIN(TstCodeTree, TstTreeEditor, TstCodeMan)
