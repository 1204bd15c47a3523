/** @file quillon --headless --open and --replay as a separate process, on the test collection of tests/fixtures. */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/GameProcess.hpp"
#include "tests/e2e/JsonReader.hpp"

namespace quillon::testing {
namespace {

namespace fs = std::filesystem;

// Runs the driver on a collection file with three playable levels and two faulty maps, checking
// the record, the refusals and the move texts that go in and out. Launches that should succeed
// mostly go through open, which returns the parsed snapshot; refusals use run directly, because
// they are judged by exit code and error text. Launches within a test share the scratch data
// folder, so levels solved earlier decide where a later launch starts.
class OwnLevelsDriverTest : public GameProcessTest {
 protected:
  OwnLevelsDriverTest() { assets = fs::path(QUILLON_SOURCE_DIR) / "assets"; }
  const std::string collection = (fs::path(QUILLON_SOURCE_DIR) / "tests/fixtures/own-levels.txt").string();

  // Binary mode keeps the line breaks exactly as given. The temporary stream closes at the end of
  // its statement, so the file is complete before its path is returned; a second write to the same
  // name replaces the first.
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(scratch / name, std::ios::binary) << text;
    return scratch / name;
  }
  JsonValue open(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--open", collection};
    args.insert(args.end(), more.begin(), more.end());
    const Outcome r = run(args);
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void; parsing goes on even after a failed run.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return JsonValue::parse(r.out);
  }
};

TEST_F(OwnLevelsDriverTest, TheSkippedLevelsAreListedAndTheRecordCarriesOverToTheNextRun) {
  // Uses run and not open, because the notes on skipped maps arrive on the error stream.
  const Outcome first = run({"--headless", "--open", collection, "--level", "2", "--play", "moves:r wait:6"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find("line 14: the map has no figure"), std::string::npos) << first.err;
  EXPECT_NE(first.err.find("line 19: the map has 2 boxes and 1 targets"), std::string::npos) << first.err;
  const JsonValue j = JsonValue::parse(first.out);
  EXPECT_EQ(j["collection"]["title"].string(), "Short corridor");
  EXPECT_EQ(j["collection"]["levels"].integer(), 3);
  EXPECT_EQ(j["collection"]["bestSteps"].integer(), 1);
  // Skipped maps are listed apart from the 3 playable levels and take no level number.
  EXPECT_EQ(j["collection"]["skipped"].array().size(), 2u);

  // Without --level the next run starts on the first unsolved level; the 750 levels' record
  // did not gain the solved level.
  const JsonValue second = open({"--play", "moves:rrr wait:6"});
  EXPECT_EQ(second["level"].integer(), 1);
  EXPECT_EQ(second["collection"]["bestSteps"].integer(), 3);
  // Levels 1 and 2 were solved by the two launches before, so the first unsolved one is 3.
  const JsonValue third = open({});
  EXPECT_EQ(third["level"].integer(), 3);
  EXPECT_EQ(third["collection"]["title"].string(), "Straight up");
}

TEST_F(OwnLevelsDriverTest, BadFilesAndLevelNumbersAreRefusedWithAClearLine) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::string noMaps = write("prose.txt", "Just some words.\nNo map at all.\n").string();
  const std::string allBad = write("bad.txt", "#####\n#@$ #\n#####\n\n####\n#@$.\n####\n").string();
  // The last two cases differ in kind: 0 reads as a number and fails the range, while -1 already
  // fails as decimal digits because of its sign.
  const Case cases[] = {
      {{"--open", (scratch / "missing.txt").string()}, "no such file"},
      {{"--open", noMaps}, "holds no playable level"},
      {{"--open", allBad}, "line 1"},
      {{"--open", collection, "--level", "4"}, "1 to 3 (got 4)"},
      {{"--open", collection, "--level", "0"}, "1 or more (got 0)"},
      {{"--open", collection, "--level", "-1"}, "of the collection in decimal digits"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A refusal leaves standard output empty, so a caller that parses it never takes a refused run
    // for a snapshot.
    EXPECT_TRUE(r.out.empty()) << c.says;
  }
}

TEST_F(OwnLevelsDriverTest, AReplayedMoveTextSolvesTheLevelAndABadOneNamesItsLetter) {
  // The line break inside the text is skipped: rR and R make three moves. A small letter is a step
  // and a capital a push, which the history shows as R and S, hence RSS.
  const JsonValue j = open({"--level", "1", "--replay", write("good.txt", "rR\nR\n").string(), "--play", "wait:6"});
  EXPECT_EQ(j["stepsHistory"].string(), "RSS");
  EXPECT_EQ(j["collection"]["bestSteps"].integer(), 3);

  // The solution goes out again in the same text, to the log (the clipboard headless) and a file.
  const JsonValue exported = open({"--level", "1", "--play", "moves:rrr wait:6 export"});
  EXPECT_TRUE(logHas(exported, "Clipboard: rRR"));
  // The file is named after the collection file and the level number. The script typed rrr, yet
  // the export has capitals where a box was pushed.
  EXPECT_EQ(slurp(scratch / "data/solutions/own-levels-1.txt"), "rRR\n");

  struct Case {
    std::string text, says;
  };
  // Each text fails in its own way: x is no move letter at all, while rRRR is well formed but its
  // fourth move has no room after the three that solve the level.
  const Case cases[] = {
      {"rRx", "'x' is not a move"},
      {"rRRR", "move 4 ('R') is blocked"},
  };
  for (const Case& c : cases) {
    const Outcome r =
        run({"--headless", "--open", collection, "--level", "1", "--replay", write("bad.txt", c.text).string()});
    EXPECT_EQ(r.exitCode, 2) << c.text;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // The token restarts the level and replays from its start; a bad text stops the script.
  const JsonValue token = open({"--level", "1", "--play", "right replay:rRR wait:6"});
  // Without the restart the earlier right would still stand in the history, before the three
  // replayed moves.
  EXPECT_EQ(token["stepsHistory"].string(), "RSS");
  const Outcome refused = run({"--headless", "--open", collection, "--level", "1", "--play", "replay:rRRR"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("'replay:rRRR': line 1, column 4: move 4 ('R') is blocked"), std::string::npos)
      << refused.err;

  const Outcome missing = run({"--headless", "--level", "1", "--replay", (scratch / "none.txt").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read the move text"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace quillon::testing
