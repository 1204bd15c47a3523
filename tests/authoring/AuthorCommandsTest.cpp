/** @file The command table of quillon-author: a bad command line is exit code 2, a command runs by its name. */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/AuthorCommands.hpp"

namespace quillon::authoring {
namespace {

TEST(AuthorCommands, ABadCommandLineIsCodeTwoWithTheUsage) {
  const std::vector<std::vector<std::string>> cases = {{}, {"nothing"}, {"solve", "--fast"}, {"verify", "--threads"}};
  for (const auto& args : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(AuthorCommands::run(args), 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: quillon-author"), std::string::npos);
  }
}

TEST(AuthorCommands, SolveRunsByItsNameOnTheShippedPacks) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(AuthorCommands::run({"solve", "3", "--packs", std::string(QUILLON_SOURCE_DIR) + "/assets/levels"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("level 3: solved in 29 moves"), std::string::npos);
}

}  // namespace
}  // namespace quillon::authoring
