/** @file The options of quillon-author: values, the words left over, and the refusals. */
#include <sstream>

#include <gtest/gtest.h>

#include "authoring/AuthorOptions.hpp"

namespace quillon::authoring {
namespace {

// Feeds word lists to the parser and checks either the filled options or the exact error text,
// then searches the printed usage for the command names. Numbers below a lower limit are raised,
// while words that cannot be read stop the parse.
TEST(AuthorOptions, ReadsValuesFlagsAndPositionalWords) {
  AuthorOptions o;
  std::string error;
  ASSERT_TRUE(AuthorOptions::parse({"12", "--pack", "Easy", "--seed", "7", "--threads", "0", "--allow-missing",
                                    "--mode", "backward", "--chains", "-3", "--budget-mib", "64"},
                                   o, error))
      << error;
  EXPECT_EQ(o.positional, std::vector<std::string>{"12"});
  EXPECT_EQ(o.pack, "Easy");
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.threads, 1);  // at least one thread
  // The -3 is taken as the value of --chains, not as an option, and is raised to 1.
  EXPECT_EQ(o.chains, 1);
  EXPECT_TRUE(o.allowMissing);
  EXPECT_EQ(o.mode, search::SolveMode::Backward);
  EXPECT_EQ(o.budgetMiB, 64);
  EXPECT_EQ(o.work, "authoring/work");  // untouched defaults stay
}

TEST(AuthorOptions, RefusesWhatItCannotRead) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--pack"}, "--pack needs a value"},
      {{"--rooms", "many"}, "bad number for --rooms: many"},
      {{"--mode", "sideways"}, "--mode is forward, backward or auto, not sideways"},
      {{"--fast"}, "unknown option --fast"},
  };
  for (const auto& c : cases) {
    // Fresh options and a fresh error keep one case's message from satisfying the next.
    AuthorOptions o;
    std::string error;
    EXPECT_FALSE(AuthorOptions::parse(c.args, o, error)) << c.says;
    EXPECT_EQ(error, c.says);
  }
}

TEST(AuthorOptions, UsageNamesEveryCommand) {
  std::ostringstream out;
  AuthorOptions::printUsage(out);
  // The blank after the name makes the match end at a whole word.
  for (const char* command : {"generate", "select", "table", "verify", "solve", "room", "start", "refine", "report"})
    EXPECT_NE(out.str().find("quillon-author " + std::string(command) + " "), std::string::npos) << command;
}

}  // namespace
}  // namespace quillon::authoring
