/*
 * Hands the five test classes to the shared test main macro.
 */
#include "test_musicapp.h"
#include "testmain.h"

WRENFOLD_TEST_MAIN(TestScriptBridge, TestMusicScripts, TestAppScriptPoll, TestAppScriptCommands,
                   TestAppScriptLibrary)
