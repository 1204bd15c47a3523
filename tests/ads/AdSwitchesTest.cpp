/** @file The switches of the local ad layer as the flags give them, and the house ads they lead to. */
#include "engine/ads/AdSwitches.hpp"

#include <gtest/gtest.h>

namespace quillon::engine::ads {
namespace {

// Parses the texts of the ad and consent flags and checks both the returned error and the switches
// left behind. An empty result means the text was accepted. The mode lists each start from fresh
// switches, while the consent test reuses one object to show that a bad word keeps the last good
// mode.
TEST(AdSwitchesTest, ModesCombineAndBadOnesChangeNothing) {
  struct Case {
    const char* mode;
    bool ok, noFill, loadFailure, showFailure;
    double latency, reward;
  };
  // Entries apply from left to right, so "no-fill,fill" ends with no-fill off. A trailing comma is
  // refused like an empty text. Refused rows expect the defaults, latency 0 and reward 1.
  const Case cases[] = {
      {"fill", true, false, false, false, 0, 1},
      {"no-fill", true, true, false, false, 0, 1},
      {"load-failure,show-failure", true, false, true, true, 0, 1},
      {"latency=1.5", true, false, false, false, 1.5, 1},
      {"reward=10,no-fill", true, true, false, false, 0, 10},
      {"no-fill,fill", true, false, false, false, 0, 1},
      {"", false, false, false, false, 0, 1},
      {"latency=-1", false, false, false, false, 0, 1},
      {"latency=abc", false, false, false, false, 0, 1},
      {"latency=nan", false, false, false, false, 0, 1},
      {"no-fill,bogus", false, false, false, false, 0, 1},  // nothing of a bad list applies
      {"no-fill,", false, false, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    AdSwitches s;
    auto error = s.applyAds(c.mode);
    EXPECT_EQ(!error.has_value(), c.ok) << c.mode;
    // Checked for refused rows too: "no-fill,bogus" must leave this false although its first entry
    // is valid.
    EXPECT_EQ(s.noFill, c.noFill) << c.mode;
    EXPECT_EQ(s.loadFailure, c.loadFailure) << c.mode;
    EXPECT_EQ(s.showFailure, c.showFailure) << c.mode;
    EXPECT_DOUBLE_EQ(s.latency, c.latency) << c.mode;
    EXPECT_DOUBLE_EQ(s.rewardAmount, c.reward) << c.mode;
    if (error) {
      EXPECT_NE(error->find("--ads"), std::string::npos) << *error;
    }
  }
}

TEST(AdSwitchesTest, ConsentModes) {
  AdSwitches s;
  EXPECT_FALSE(s.applyConsent("required"));
  EXPECT_EQ(s.consent, ConsentMode::Required);
  EXPECT_FALSE(s.applyConsent("update-error"));
  EXPECT_EQ(s.consent, ConsentMode::UpdateError);
  EXPECT_FALSE(s.applyConsent("not-required"));
  EXPECT_EQ(s.consent, ConsentMode::NotRequired);
  auto error = s.applyConsent("maybe");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("maybe"), std::string::npos);
  EXPECT_EQ(s.consent, ConsentMode::NotRequired);
}

}  // namespace
}  // namespace quillon::engine::ads
