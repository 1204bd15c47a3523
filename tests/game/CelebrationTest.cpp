/** @file The celebration: dance, turn, sound, the camera's flight, the completion popup with steps, best and stars, and
 * the bonus diamond. */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "tests/game/LevelLoopFixture.hpp"

namespace quillon::testing {
namespace {

using engine::Vec3;

class CelebrationTest : public LevelLoopTest {
 protected:
  engine::Animator& animator() { return *world().Find("Player")->GetComponent<engine::Animator>(); }
  engine::Transform& camera() { return world().Find("Main Camera")->transform(); }
  engine::Image& starsImage() { return *world().Find("StarsImage")->GetComponent<engine::Image>(); }
  int completionSounds() {
    const auto played = backend->headlessAudio().played();
    return static_cast<int>(std::count(played.begin(), played.end(), "LevelCompleted"));
  }
  bool popupShown() { return popupOpen(ui().Msg_LevelCompleted); }
};

TEST_F(CelebrationTest, DanceFlightThenPopupWithThisCompletionsStepsAndTheBuiltInBest) {
  startWithBest({{1, kOpenRoom}}, 1, 5);
  play("udrRR");
  backend->tapKey(engine::Key::Right);
  const int toCompletion = framesUntil([this] { return !figure().RunCompleted; });
  ASSERT_GE(toCompletion, 0);
  // The frame of the completion: dancing, the view in 3D, the camera where the 3D view puts it.
  EXPECT_TRUE(animator().GetBool("dance"));
  const Vec3 from = camera().position();
  EXPECT_EQ(from, lc().camPosition);

  // 0.5 s later the figure faces the viewer and the jingle plays.
  const int toTurn = framesUntil([this] { return completionSounds() == 1; });
  EXPECT_NEAR(toTurn, 30, 1);
  EXPECT_EQ(world().Find("Player")->transform().eulerAngles(), Vec3(0, 180, 0));
  const Vec3 target = world().Find("Player")->transform().position() + Vec3{0, 1.4f, -3.4f};

  // Then the camera flies at 10 units a second to the figure's face, tilted down a little.
  eng->step();
  EXPECT_EQ(camera().eulerAngles(), Vec3(14, 0, 0));
  const int toArrival = framesUntil([&] { return (camera().position() - target).sqrMagnitude() < 1e-10f; });
  const float distance = std::sqrt((target - from).sqrMagnitude());
  EXPECT_NEAR(toArrival + 1, distance / 10 * 60, 1.5);
  EXPECT_FALSE(popupShown());
  EXPECT_EQ(lc().coins, 10);

  // Two seconds after it arrived the popup opens.
  const int toPopup = framesUntil([this] { return popupShown(); });
  EXPECT_NEAR(toPopup, 120, 2);
  EXPECT_EQ(ui().LevelCompletedText->text, "6");
  EXPECT_EQ(ui().BestStepsText->text, "5");
  EXPECT_EQ(starsImage().picture, "OneStar");  // 6 against 5: just above 1.2 in float
  EXPECT_FALSE(animator().GetBool("dance"));
  EXPECT_EQ(lc().coins, 10);  // not a first completion within the best
  EXPECT_FALSE(ui().DiamondPlusOne->activeInHierarchy());
  EXPECT_EQ(saved().coins, 10);
}

TEST_F(CelebrationTest, BonusDiamondIsPaidWhenThePopupOpensAndSavedAtOnce) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("rRRR");
  ASSERT_TRUE(lc().IsGetBonusDiamond);
  int coinsBeforePopup = -1;
  const int toPopup = framesUntil([&] {
    if (!popupShown()) coinsBeforePopup = lc().coins;
    return popupShown();
  });
  ASSERT_GT(toPopup, 0);
  EXPECT_EQ(coinsBeforePopup, 10);
  EXPECT_EQ(lc().coins, 11);
  EXPECT_EQ(saved().coins, 11);
  EXPECT_TRUE(ui().DiamondPlusOne->activeInHierarchy());
  EXPECT_EQ(starsImage().picture, "ThreeStars");
  // Paid once: the routine has ended.
  eng->runFrames(300);
  EXPECT_EQ(lc().coins, 11);
}

TEST_F(CelebrationTest, WithSoundOffTheCelebrationIsSilentButTakesTheSameTime) {
  int frames[2];
  for (bool soundOn : {true, false}) {
    startWithBest({{1, kOpenRoom}}, 1, 4);
    lc().enableSoundTog->SetIsOn(soundOn);
    backend->headlessAudio().clearEvents();
    play("rRRR");
    frames[soundOn ? 0 : 1] = framesUntil([this] { return popupShown(); });
    EXPECT_EQ(completionSounds(), soundOn ? 1 : 0);
    const auto played = backend->headlessAudio().played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "FireworkBang"), soundOn ? 2 : 0);
    EXPECT_EQ(std::count(played.begin(), played.end(), "FireworkCrackle1"), soundOn ? 1 : 0);
    EXPECT_EQ(lc().coins, 11);
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
  EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(CelebrationTest, StarPictureFollowsTheStoredStarsAndAnyOtherValueKeepsThePicture) {
  const std::pair<std::int32_t, std::string> cases[] = {{0, "NoStar"},     {1, "OneStar"},  {2, "TwoStars"},
                                                        {3, "ThreeStars"}, {-1, "Earlier"}, {4, "Earlier"}};
  for (const auto& [stars, picture] : cases) {
    startWithBest({{1, kOpenRoom}}, 1, 4);
    play("rRRR");
    starsImage().picture = "Earlier";
    lc().levelStars2[0] = stars;  // what the popup reads when it opens
    ASSERT_GT(framesUntil([this] { return popupShown(); }), 0);
    EXPECT_EQ(starsImage().picture, picture) << "stars " << stars;
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
}

TEST_F(CelebrationTest, TheCameraFramesTheFiguresFaceNotItsCap) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  play("rRRR");
  ASSERT_GT(framesUntil([this] { return popupShown(); }), 0);
  // The face: about half a unit above the pivot, on the side turned to the viewer (-z).
  const Vec3 face = world().Find("Player")->transform().position() + Vec3{0, 0.5f, -0.3f};
  const Vec3 eye = camera().position();
  const Vec3 toFace = face - eye;
  const float distance = std::sqrt(toFace.sqrMagnitude());
  EXPECT_LT(distance, 4.5f) << "too far to read the face";
  EXPECT_GT(toFace.z, 0.0f) << "the camera is not in front of the face";
  // Looking down by little more than the angle to the face: the cap does not hide it.
  const float down = std::atan2(-toFace.y, toFace.z) * 180 / 3.14159265f;
  EXPECT_LT(camera().eulerAngles().x, 30.0f);
  EXPECT_NEAR(camera().eulerAngles().x, down, 8.0f);
}

TEST_F(CelebrationTest, ConfettiBurstsOverTheFigure) {
  startWithBest({{1, kOpenRoom}}, 1, 4);
  engine::GameObject* confettiObject = world().Find("Confetti");
  ASSERT_NE(confettiObject, nullptr);
  auto* confetti = confettiObject->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(confetti, nullptr);
  play("rRRR");
  EXPECT_EQ(confetti->bornCount(), 0);
  ASSERT_GE(framesUntil([&] { return confetti->particleCount() > 0; }), 0);
  const Vec3 figureAt = world().Find("Player")->transform().position();
  EXPECT_GT(confetti->particles().front().position.y, figureAt.y + 1);
  ASSERT_GT(framesUntil([this] { return popupShown(); }), 0);
  EXPECT_GE(confetti->bornCount(), 200) << "two bursts";
}

TEST_F(CelebrationTest, ATapSkipsToThePopup) {
  struct Case {
    const char* what;
    int framesBeforeTap;
  };
  for (const Case c : {Case{"during the dance", 5}, Case{"during the flight", 40}, Case{"during the wait", 100}}) {
    startWithBest({{1, kOpenRoom}}, 1, 4);
    play("rRRR");
    eng->runFrames(c.framesBeforeTap);
    ASSERT_FALSE(popupShown()) << c.what;
    backend->tapMouse({960, 540});
    EXPECT_LE(framesUntil([this] { return popupShown(); }), 3) << c.what;
    EXPECT_EQ(camera().eulerAngles(), Vec3(14, 0, 0)) << c.what;
    EXPECT_EQ(lc().coins, 11) << c.what << ": the bonus is still paid";
    EXPECT_FALSE(figure().celebrating());
    eng.reset();
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch / "data");
  }
}

}  // namespace
}  // namespace quillon::testing
