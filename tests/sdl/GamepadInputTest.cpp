/** @file The game controller mapping on the engine's keys, fed with SDL's own controller events. */
#include <gtest/gtest.h>

#include "engine/Input.hpp"
#include "engine/sdl/GamepadInput.hpp"

namespace quillon::engine {
namespace {

// Builds SDL controller events by hand, passes them straight to GamepadInput and reads the result
// from the engine's key state, so no real controller is needed. That key state is shared by the
// whole process, so the fixture clears it before and after each test. The events carry this one
// pad id unless told otherwise, which lets a removal event match the presses before it.
constexpr SDL_JoystickID kPad = 7;

SDL_Event button(Uint8 b, bool down, SDL_JoystickID pad = kPad) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = b;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event axis(Uint8 a, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = kPad;
  e.caxis.axis = a;
  e.caxis.value = value;
  return e;
}

class GamepadInputTest : public ::testing::Test {
 protected:
  GamepadInputTest() { Input::resetAll(); }
  ~GamepadInputTest() override { Input::resetAll(); }
  GamepadInput pads;
};

TEST_F(GamepadInputTest, ButtonsPressAndReleaseTheirKeys) {
  struct Case {
    Uint8 button;
    Key key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
      {SDL_CONTROLLER_BUTTON_A, Key::N},
      {SDL_CONTROLLER_BUTTON_B, Key::U},
      {SDL_CONTROLLER_BUTTON_Y, Key::Y},
      {SDL_CONTROLLER_BUTTON_X, Key::H},
      {SDL_CONTROLLER_BUTTON_START, Key::Escape},
  };
  for (const Case& c : cases) {
    Input::beginFrame();
    ASSERT_TRUE(pads.handle(button(c.button, true)));
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << int(c.button);
    // Starts the next frame without a new event: the key must still count as held although the
    // press belongs to the frame before.
    Input::beginFrame();
    EXPECT_TRUE(Input::GetKey(c.key)) << "a held button holds its key, as a held arrow key does";
    ASSERT_TRUE(pads.handle(button(c.button, false)));
    EXPECT_FALSE(Input::GetKey(c.key));
    EXPECT_TRUE(Input::GetKeyUp(c.key));
  }
  // A keyboard event is not the pad's business, and the false result tells the caller so.
  EXPECT_FALSE(pads.handle(SDL_Event{SDL_KEYDOWN}));
}

TEST_F(GamepadInputTest, TheStickHoldsOneArrowPerAxisPastAThirdOfItsTravel) {
  // Stick values run from -32768 to 32767, so a third of the travel is about 10900: 5000 stays
  // below it and 20000 lies beyond.
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 5000));  // drift: nothing
  EXPECT_FALSE(Input::GetKey(Key::Right));
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 20000));
  EXPECT_TRUE(Input::GetKey(Key::Right));
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, -20000));  // straight across: right lets go
  EXPECT_FALSE(Input::GetKey(Key::Right));
  EXPECT_TRUE(Input::GetKey(Key::Left));
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTY, -30000));  // SDL's y grows downwards
  EXPECT_TRUE(Input::GetKey(Key::Up));
  // An axis event carries one axis only, so each has to be centred by its own event.
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  EXPECT_FALSE(Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKey(Key::Up));
}

TEST_F(GamepadInputTest, APadPulledOutLetsGoOfWhatItHeld) {
  pads.handle(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  // One key is held by a button and one by the stick, since the removal must release both kinds;
  // no button-up or centring event follows to do it.
  pads.handle(axis(SDL_CONTROLLER_AXIS_LEFTY, 30000));
  ASSERT_TRUE(Input::GetKey(Key::Left));
  ASSERT_TRUE(Input::GetKey(Key::Down));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = kPad;
  EXPECT_TRUE(pads.handle(removed));
  EXPECT_FALSE(Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKey(Key::Down));
  EXPECT_EQ(pads.connected(), 0);
}

}  // namespace
}  // namespace quillon::engine
