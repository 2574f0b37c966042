/*
 * Registers the fresh-folder listener before the tests run.
 */
#include <gtest/gtest.h>

namespace VarnookTest {
void InstallFreshFolderListener();
}

int
main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	VarnookTest::InstallFreshFolderListener();
	return RUN_ALL_TESTS();
}
