/*
 * Gathers the five drawer test classes into a single WRENFOLD_TEST_MAIN call.
 */
#include "test_card.h"
#include "test_controller.h"
#include "test_controls.h"
#include "test_geometry.h"
#include "test_motion.h"
#include "testmain.h"

WRENFOLD_TEST_MAIN(GeometryTest, ControlsTest, ControllerTest, CardTest, MotionTest)
