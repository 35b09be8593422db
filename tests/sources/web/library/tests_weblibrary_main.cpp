/*
 * Hands three test classes to the shared main macro as one program.
 */
#include "test_weblibrary.h"
#include "testmain.h"

WRENFOLD_TEST_MAIN(TestWebLibrary, TestYandexSearch, TestLibraryScripts)
