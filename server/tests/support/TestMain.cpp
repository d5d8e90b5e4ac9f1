// Entry point of the server tests. A run whose selected tests were all
// skipped (GTEST_SKIP, and nothing failed) exits with 77, which CTest takes
// as "skipped" (see cmake/TestDiscovery.cmake): the skip comes from
// GoogleTest's own result, never from what a test prints.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (rc == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count()) rc = 77;
    return rc;
}
