/*
 * Passes the panel's five test classes to one WRENFOLD_TEST_MAIN call.
 */
#include "test_panel.h"
#include "testmain.h"

WRENFOLD_TEST_MAIN(TestContentRules, TestLibraryController, TestLibraryView, TestThumbnails, TestPanelRenders)
