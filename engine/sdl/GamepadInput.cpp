/** @file Opening and closing game controllers as they come and go, and their buttons and stick as arrow and command
 * keys. */
#include "engine/sdl/GamepadInput.hpp"

#include <string>

#include "engine/Log.hpp"

namespace quillon::engine {

namespace {

// A third of the stick's travel: further than a resting stick drifts, nearer than a firm push.
constexpr int kStickThreshold = 32767 / 3;

}  // namespace

// On failure subsystem_ stays false, so the destructor won't shut down a subsystem that was never
// started.
GamepadInput::GamepadInput() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("Game controllers are not available: ") + SDL_GetError());
    return;
  }
  subsystem_ = true;
  // Pads already plugged in are announced as SDL_CONTROLLERDEVICEADDED on the first poll.
}

// Controllers are closed before the subsystem they belong to is shut down.
GamepadInput::~GamepadInput() {
  for (auto& [id, pad] : pads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Buttons without a meaning give Key::None, which handle and release both take as nothing to do.
Key GamepadInput::keyOf(int button) noexcept {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::N;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::U;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::Y;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::H;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Escape;
    default:
      return Key::None;
  }
}

// The device index is good only for opening. Later events name the pad by its joystick instance
// id, so that id is the key in pads_.
void GamepadInput::open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Error(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.count(id)) {  // announced twice (plugged in before start): keep the first handle
    // SDL counts the opens of a controller, so this close gives back the second open and the first
    // handle stays usable.
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[id].controller = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

// Lets go of the keys this pad holds and clears its record of them, so a second call would release
// nothing more.
void GamepadInput::release(Pad& pad) {
  for (std::size_t b = 0; b < pad.held.size(); ++b)
    if (pad.held[b]) {
      if (const Key k = keyOf(static_cast<int>(b)); k != Key::None) Input::releaseKey(k);
      pad.held[b] = false;
    }
  for (Key& k : pad.stick)
    if (k != Key::None) {
      Input::releaseKey(k);
      k = Key::None;
    }
}

void GamepadInput::close(SDL_JoystickID id) {
  const auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // The record of held keys is erased with the pad, so they must be released first.
  release(it->second);
  if (it->second.controller) SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  Log::Info("Game controller disconnected");
}

// True means the event was a controller event, even when it changed no key, such as an unmapped
// button or another axis.
bool GamepadInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; in the other controller events it is the
      // instance id.
      open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const auto button = static_cast<std::size_t>(e.cbutton.button);
      Pad& pad = pads_[e.cbutton.which];
      const Key k = keyOf(e.cbutton.button);
      // A button already in the reported state is ignored, so Input gets one press and one release
      // for each push.
      if (k == Key::None || button >= pad.held.size() || pad.held[button] == down) return true;
      pad.held[button] = down;
      if (down)
        Input::pressKey(k);
      else
        Input::releaseKey(k);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
      if (!x && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
      const int value = e.caxis.value;
      // SDL's y axis grows downwards.
      const Key wanted = value > kStickThreshold    ? (x ? Key::Right : Key::Down)
                         : value < -kStickThreshold ? (x ? Key::Left : Key::Up)
                                                    : Key::None;
      // Each axis has its own slot, so a diagonal can hold two arrows at once. The threshold is
      // 10922: an x value of 12000 holds Right, and 5000 holds nothing.
      Key& holding = pads_[e.caxis.which].stick[x ? 0 : 1];
      // The stick sends many events while it moves; as long as the wanted arrow stays the same,
      // Input isn't told again.
      if (wanted == holding) return true;
      // The old arrow goes up before the new one goes down. A jump from 12000 to -12000 on x
      // releases Right and then presses Left.
      if (holding != Key::None) Input::releaseKey(holding);
      if (wanted != Key::None) Input::pressKey(wanted);
      holding = wanted;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace quillon::engine
