/*
 * Fixes the exact wording that transfer::statusText gives for the outcomes in the table, with one
 * run of the test for each row.
 */
#include "transfer.h"

#include <gtest/gtest.h>

#include <string>

using transfer::Status;

namespace {

struct TextCase {
    Status status;
    const char* text;
};

class StatusTexts : public testing::TestWithParam<TextCase> {};

TEST_P(StatusTexts, eachOutcomeHasItsOneFixedText)
{
    // The std::string makes EXPECT_EQ compare characters; two plain pointers would be compared by
    // address.
    EXPECT_EQ(std::string(transfer::statusText(GetParam().status)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StatusTexts, testing::Values(
    TextCase{Status::ReadingOk, "Reading OK"},
    TextCase{Status::ReparationOk, "Reparation OK"},
    TextCase{Status::OpenFailed, "Error opening file"},
    TextCase{Status::ReadFailed, "Error reading file"},
    TextCase{Status::WriteFailed, "Error writing file"},
    TextCase{Status::NoHeaderHeld, "Select a source file first"}));

} // namespace
