#pragma once
// A test case that starts, and leaves the program, in its start-up state.
#include <gtest/gtest.h>

namespace testenv {

class StartupState : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testenv
