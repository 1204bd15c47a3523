/** @file The mixer read-out. */
#include "scenes/extras/MixerPanel.hpp"

#include <cstdio>

#include "engine/AudioSource.hpp"
#include "extras/SoundController.hpp"

namespace quillon::extras {

// Each frame LateUpdate replaces the label's text with what describe() reads from the registered
// controller at that moment. Being static, describe() needs no panel, and it returns a fixed
// message when no controller is registered.
std::string MixerPanel::describe() {
  SoundController* sc = SoundController::instance.get();
  if (!sc) return "No sound controller";
  int busy = 0;
  for (const auto& c : sc->soundChannels())
    if (c && c->isPlaying()) ++busy;
  // A missing or empty music channel reads as volume 0.
  auto vol = [&](int i) {
    engine::AudioSource* s = i < static_cast<int>(sc->_musicChannels.size()) ? sc->_musicChannels[static_cast<size_t>(i)].get() : nullptr;
    return s ? s->volume : 0.0f;
  };
  // snprintf cuts a longer line to fit this buffer.
  char line[200];
  std::snprintf(line, sizeof line, "Master %.2f   Music channel %d   Music volumes %.3f / %.3f   Channels busy %d of %zu",
                static_cast<double>(sc->_masterVol), sc->_musicChannel, static_cast<double>(vol(0)),
                static_cast<double>(vol(1)), busy, sc->soundChannels().size());
  return line;
}

void MixerPanel::LateUpdate() {
  if (engine::Text* t = status.get()) t->text = describe();
}

}  // namespace quillon::extras
