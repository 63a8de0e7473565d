// The test programs' main: GoogleTest with every test that did not run counted as failed.
#include <gtest/gtest.h>

namespace {

// GoogleTest reports the tests of a suite whose SetUpTestSuite failed, and
// those that call GTEST_SKIP, as skipped, and ctest's pattern for
// gtest_discover_tests then passes them as "Skipped". A failure added here,
// before the result printer sees the test end (end events reach the listeners
// in reverse order), makes the test fail instead.
class NotRunFails : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (info.result()->Skipped()) {
            ADD_FAILURE() << info.test_suite_name() << "." << info.name()
                          << " did not run (its suite's set-up failed, or it skipped itself)";
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new NotRunFails);
    return RUN_ALL_TESTS();
}
