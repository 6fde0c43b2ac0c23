// Entry point shared by every test executable.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
	// The programs and libraries under test find the program's assets as an installed program does
	// (the world generator its interface files among them): here the build tree's copy.
	::setenv("BRAMO_ASSETS_DIR", ENGINE_TEST_ASSETS_DIR, 0);
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
