/** @file Runs the game binary as a separate process with a scratch data folder and parses its JSON snapshot. */
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/JsonReader.hpp"

namespace quillon::testing {

class GameProcessTest : public ::testing::Test {
 protected:
  struct Outcome {
    int exitCode = -1;
    std::string out, err;
  };

  GameProcessTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("quillon-e2e-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
  ~GameProcessTest() override { std::filesystem::remove_all(scratch); }

  static std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  /// The game with `assets` and the scratch data folder (unless `defaults` is off), then `args`.
  /// A positive `timeoutSeconds` ends a run that goes on too long (exit code 124).
  Outcome run(const std::vector<std::string>& args, bool defaults = true, int timeoutSeconds = 0) {
    std::string cmd = timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : "";
    cmd += quoted(QUILLON_GAME_BINARY);
    if (defaults) {
      cmd += " --assets " + quoted(assets.string());
      cmd += " --data-dir " + quoted((scratch / "data").string());
    }
    for (const auto& a : args) cmd += " " + quoted(a);
    cmd += " > " + quoted((scratch / "out").string()) + " 2> " + quoted((scratch / "err").string());
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(scratch / "out");
    r.err = slurp(scratch / "err");
    return r;
  }

  /// A run from the menu that must succeed: its snapshot.
  JsonValue menu(const std::string& script, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--headless", "--scene", "Start"};
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"--play", script});
    const Outcome r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return JsonValue::parse(r.out);
  }

  static bool logHas(const JsonValue& j, const std::string& text) {
    for (const auto& line : j["log"].array())
      if (line.string().find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path scratch;
  /// The assets folder the runs read: the level scene's fixture packs unless a test says otherwise.
  std::filesystem::path assets = std::filesystem::path(QUILLON_SOURCE_DIR) / "tests/game/fixtures/scene";
};

}  // namespace quillon::testing
