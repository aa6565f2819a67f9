/*
 * Runs TextAfterProgramName over a table of command lines, each paired with the text expected
 * after the program name and the blanks that follow it.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/win32/win32_toolkit.h"

namespace toolkit::win32 {
namespace {

struct CommandLineCase {
  const wchar_t* commandLine;
  const wchar_t* rest;
};

class TextAfterProgramNameTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(TextAfterProgramNameTest, SkipsTheProgramNameAsWindowsSplitsIt) {
  // As a wstring the expected text is compared by its characters, not by its address.
  EXPECT_EQ(TextAfterProgramName(GetParam().commandLine), std::wstring(GetParam().rest));
}

// Quotes may also open in the middle of the name, and the blank inside them does not end it.
// Blanks after the arguments and quotes around them are kept; an empty or null command line gives
// an empty text.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, TextAfterProgramNameTest,
    ::testing::Values(CommandLineCase{L"OSSIO.exe", L""}, CommandLineCase{L"OSSIO.exe   ", L""},
                      CommandLineCase{L"OSSIO.exe /setup", L"/setup"},
                      CommandLineCase{L"OSSIO.exe \t  a b ", L"a b "},
                      CommandLineCase{L"\"C:\\Program Files\\骨\\OSSIO.exe\" x", L"x"},
                      CommandLineCase{L"\"C:\\a b\\OSSIO.exe\"", L""},
                      CommandLineCase{L"C:\\\"a b\"\\OSSIO.exe setup", L"setup"},
                      CommandLineCase{L"OSSIO.exe \"quoted text\"", L"\"quoted text\""},
                      CommandLineCase{L"", L""}, CommandLineCase{nullptr, L""}));

}  // namespace
}  // namespace toolkit::win32
