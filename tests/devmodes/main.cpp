/*
 * Hands four test classes to one shared test main.
 */
#include "testmain.h"
#include "tests.h"

WRENFOLD_TEST_MAIN(ModeTest, PromoPartsTest, ProbePrintTest, RunsTest)
