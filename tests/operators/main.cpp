/*
 * Runs the login, rights, operator-admin and password-change test classes in one executable.
 */
#include "testmain.h"
#include "tst_login.h"
#include "tst_operatoradmin.h"
#include "tst_rights.h"

EQ_TEST_MAIN(TstLogin, TstRights, TstOperatorAdmin, TstPasswordChange)
