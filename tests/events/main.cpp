/*
 * Runs the five event test classes through one test main.
 */
#include "testmain.h"
#include "tst_editors.h"
#include "tst_eventsql.h"
#include "tst_eventstore.h"
#include "tst_registers.h"
#include "tst_statistics.h"

EQ_TEST_MAIN(TstEventSql, TstEditors, TstRegisters, TstStatistics, TstEventStore)
