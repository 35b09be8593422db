/*
 * Passes seven test classes, one per included test header, to one test-main macro.
 */
#include "test_cassette.h"
#include "test_devicecard.h"
#include "test_disc.h"
#include "test_digital.h"
#include "test_keys.h"
#include "test_maths.h"
#include "test_primitives.h"
#include "testmain.h"

WRENFOLD_TEST_MAIN(MathsTest, PrimitivesTest, KeysTest, DigitalTest, DeviceCardTest, DiscTest, CassetteTest)
