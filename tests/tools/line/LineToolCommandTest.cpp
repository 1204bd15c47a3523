/** @file LineToolCommandTest.cpp The line tools run end to end through `quillon-tool --headless --play`. */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the built tool as a child process with a script of input tokens, then checks its exit code,
// the JSON text on its standard output and the files it leaves in the data folder. Each test owns
// a fresh data folder, so runs within one test share files and runs in different tests do not. The
// tests cover solved and cut lines, transformer results, missing levels, output that cannot be
// written and tokens that are refused.
struct ToolRun {
  int exitCode = -1;
  std::string out;
};

class LineToolCommand : public ::testing::Test {
 protected:
  LineToolCommand() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data = std::filesystem::temp_directory_path() /
           ("quillon-line-cmd-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // The tools append to their files, so a folder left by an earlier process with the same number
    // must go first.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  ~LineToolCommand() override { std::filesystem::remove_all(data); }

  ToolRun tool(const std::string& name, const std::string& script,
               const std::string& assets = std::string(QUILLON_SOURCE_DIR) + "/assets") {
    // The script stands in single quotes for the shell: it may hold spaces, colons and "|", but no
    // single quote. The error stream is dropped, so out holds standard output alone.
    const std::string cmd = std::string(QUILLON_TOOL) + " " + name + " --headless --assets " + assets + " --data-dir " +
                            data.string() + " --play '" + script + "' 2>/dev/null";
    ToolRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    // A failed start leaves the exit code at -1, which matches neither the 0 nor the 2 that the
    // tests expect.
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // pclose waits for the tool to end, so its files are complete when the caller reads them. A
    // tool killed by a signal yields -1.
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  std::string file(const std::string& name) {
    // A file that does not exist reads as empty text, so a comparison with the expected content
    // fails instead of throwing.
    std::ifstream in(data / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path data;
};

TEST_F(LineToolCommand, EditorScriptPlacesDrawsSolvesAndSaves) {
  // Cells count row by row, so in a 4x4 grid 0 and 4 lie one above the other. Each drag runs out
  // along one row and back along the next, and the two lines of eight cells fill all 16.
  const ToolRun r = tool("Create",
                         "click:create4x4 click:CreateValue_B mouse:0 mouse:4 click:CreateValue_D mouse:8 mouse:12 "
                         "click:switchMode drag:0,1,2,3,7,6,5,4 drag:8,9,10,11,15,14,13,12");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\"GameData\": \"BbbbBbbbDdddDddd\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Moves\": 2"), std::string::npos);
  EXPECT_NE(r.out.find("\"Line13-12\""), std::string::npos);
  EXPECT_NE(r.out.find("\"LevelCompleted\""), std::string::npos);
  EXPECT_NE(r.out.find("Varnex.data\""), std::string::npos);
  EXPECT_EQ(file("Varnex.data"), "\nLevel 1\nBbbbBbbbDdddDddd\n\n");
}

TEST_F(LineToolCommand, CutAndRetractThroughSeparateTouchTokens) {
  // Draw A along row 0, then B from cell 4 up into A's path: A is cut back to its end point;
  // stepping back retracts B's link and leaves the cut cell empty.
  const ToolRun r = tool("Auto",
                         "click:create4x4 click:CreateValueA touch:0 end touch:3 end click:CreateValueB touch:4 end "
                         "touch:7 end click:switchMode drag:0,1,2 touch:4 move:4 move:5 move:1 move:5 end");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Cells 1 and 2 are "#" again after the cut, cell 5 keeps the "b" of the link 4-5, and the end
  // points at 0, 3, 4 and 7 stay.
  EXPECT_NE(r.out.find("\"GameData\": \"A##ABb#B########\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Line4-5\""), std::string::npos);
  EXPECT_EQ(r.out.find("\"Line5-1\""), std::string::npos);  // retracted by the step back
  EXPECT_EQ(r.out.find("\"Line1-2\""), std::string::npos);  // cut
}

TEST_F(LineToolCommand, PackPlayerLevelTokenAndTransformerResults) {
  ToolRun r = tool("CreateLevels", "level:7");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("\"Titletext\": \"Level 7\""), std::string::npos) << r.out;
  r = tool("ModifyLevels", "transform:RotateRight:ABCD transform:splitByLine:ABCD");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // ABCD is the grid AB over CD. Turned right it is CA over DB, hence CADB.
  EXPECT_NE(r.out.find("\"RotateRight:CADB\""), std::string::npos) << r.out;
  // The output is JSON, so a line feed appears as a backslash and an "n", which the doubled
  // backslashes match.
  EXPECT_NE(r.out.find("\"splitByLine:AB\\nCD\\n\""), std::string::npos) << r.out;
  EXPECT_EQ(file("PellidoLevelLineData.txt").front(), '{');
}

TEST_F(LineToolCommand, AnEmptyDataFolderAndAStdoutThatCannotBeWrittenFail) {
  const std::string tool = QUILLON_TOOL;
  int status = std::system((tool + " ModifyLevels --headless --data-dir '' 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  // /dev/full can be opened but refuses every write, so the tool can notice the failure only by
  // checking its output.
  status = std::system((tool + " --list > /dev/full 2>/dev/null").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  status = std::system((tool + " ModifyLevels --headless --assets " + QUILLON_SOURCE_DIR + "/assets --data-dir " +
                        data.string() + " > /dev/full 2>/dev/null")
                           .c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
}

// A level the pack lacks, or a number outside its 1 to 50, is no level to play: the player
// says so instead of playing another level or calling an empty grid completed.
TEST_F(LineToolCommand, ThePackPlayerSaysSoWhenItHasNoSuchLevel) {
  const std::filesystem::path assets = data / "assets";
  std::filesystem::create_directories(assets / "line");
  // This pack holds level 1 alone, so level 2 is in range but absent, while 51 and -4 are out of
  // range. The temporary stream closes at the end of the statement, before the tool reads the
  // file.
  std::ofstream(assets / "line" / "LinkLevels.txt") << "Level 1\n2x2, 1 colour\nA#\n#A\nSolution\n----\naa\naa\n\n";
  const struct {
    const char* script;
    const char* says;
  } cases[] = {{"level:2", "LinkLevels holds no level 2."},
               {"level:51", "Level 51 is not one of LinkLevels' levels 1 to 50."},
               {"level:-4", "Level -4 is not one of LinkLevels' levels 1 to 50."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const ToolRun r = tool("CreateLevels", c.script, assets.string());
    // A level that cannot be played is reported in the output and does not change the exit code,
    // unlike a bad token, which gives 2.
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("\"Linestext\": \"") + c.says + "\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(std::string("\"error: ") + c.says + "\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"popups\": []"), std::string::npos) << "no \"Level completed!\": " << r.out;
  }
  const ToolRun one = tool("CreateLevels", "level:1", assets.string());
  EXPECT_NE(one.out.find("\"Titletext\": \"Level 1\""), std::string::npos) << one.out;
  EXPECT_EQ(one.out.find("\"error: "), std::string::npos) << one.out;
}

TEST_F(LineToolCommand, BadTokensAreRefused) {
  EXPECT_EQ(tool("Create", "touch:x").exitCode, 2);
  // The closed popup's button is in the scene, but no player can press it.
  EXPECT_EQ(tool("Create", "click:CloseLevelCompleted").exitCode, 2);
  EXPECT_EQ(tool("SelectLevelbyRule", "save:only|three|fields").exitCode, 2);
  const ToolRun r = tool("SelectLevelbyRule", "save:Easy|bbbb|A##A|AaaA");
  EXPECT_EQ(r.exitCode, 0);
  // The refused save ran first in the same folder. The accepted one is still number 1 and alone in
  // the file, so the refusal wrote nothing.
  EXPECT_EQ(file("Levels_6x6_Entrance.txt"), "Level 1 Easy\nbbbb\nA##A\nAaaA\n\n");
}

}  // namespace
