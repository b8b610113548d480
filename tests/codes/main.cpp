/*
 * Hands the four test classes to EQ_TEST_MAIN as one test program.
 */
#include "testmain.h"
#include "tst_codeman.h"
#include "tst_codetree.h"
#include "tst_treeeditor.h"
#include "tst_userinfo.h"

EQ_TEST_MAIN(TstCodeTree, TstTreeEditor, TstCodeMan, TstUserInfo)
