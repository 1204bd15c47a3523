/** @file The mixer demo: buttons that play one-shots on the channel pool and switch or cross-fade two music loops. */
#include "engine/GameObject.hpp"
#include "extras/SoundController.hpp"
#include "scenes/extras/ExtraScenes.hpp"
#include "scenes/extras/ExtrasStage.hpp"
#include "scenes/extras/MixerPanel.hpp"

namespace quillon::extras {

// A column of buttons drives one SoundController, each press running a single small operation on
// it. The panel created at the end displays the result, so the buttons never touch the read-out
// themselves. Everything is wired through Refs, which lets the callbacks outlast this function.
void buildMixerScene(engine::World& world) {
  ExtrasStage stage(world, {0, 0, -10}, {0, 0, 0});
  auto& sc = world.Create("SoundController").AddComponent<SoundController>();
  // The order matters: the Play calls below pick a clip by its index here, 0 for the blip, 1 for
  // the chime and 2 for the drum.
  sc._audioClips = {"MixerBlip", "MixerChime", "MixerDrum"};
  engine::Ref<SoundController> ref = &sc;
  // Turns an operation on the controller into a callback without arguments. Ref and operation are
  // captured by value, since both locals are gone by the time a button is pressed; a press after
  // the controller has gone does nothing.
  auto with = [ref](auto fn) {
    return [ref, fn] {
      if (SoundController* s = ref.get()) fn(*s);
    };
  };
  stage.label("Title", {960, -60}, {1200, 80}, 48, "Sound channels");
  stage.button("PlayBlip", "Blip", with([](SoundController& s) { s.Play(0, 1, 1); }));
  stage.button("PlayChime", "Chime", with([](SoundController& s) { s.Play(1, 1, 1); }));
  stage.button("PlayDrum", "Drum", with([](SoundController& s) { s.Play(2, 1, 1); }));
  stage.button("PlayHighBlip", "Blip, high", with([](SoundController& s) { s.Play(0, 0.8f, 1.5f); }));
  stage.button("MusicA", "Fade to music A", with([](SoundController& s) { s.PlayMusic("MixerMusicA", 1, 1, true); }));
  stage.button("MusicB", "Fade to music B", with([](SoundController& s) { s.PlayMusic("MixerMusicB", 1, 1, true); }));
  // Same track and levels as MusicA; only the last argument differs, giving a cut instead of a
  // fade.
  stage.button("CutToA", "Cut to music A", with([](SoundController& s) { s.PlayMusic("MixerMusicA", 1, 1, false); }));
  stage.button("FadeOutMusic", "Fade music out", with([](SoundController& s) { s.StopMusic(true); }));
  stage.button("StopMusic", "Stop music", with([](SoundController& s) { s.StopMusic(false); }));
  stage.button("StopAll", "Stop one-shots", with([](SoundController& s) { s.StopAll(); }));
  stage.button("MasterUp", "Master +0.1", with([](SoundController& s) {
                 // Clamped, so 0.95 goes to 1 and not 1.05. The field is written first because the
                 // update that follows takes no argument and must find the new value.
                 s._masterVol = std::min(1.0f, s._masterVol + 0.1f);
                 s.UpdateMusicVolume();
               }));
  stage.button("MasterDown", "Master -0.1", with([](SoundController& s) {
                 s._masterVol = std::max(0.0f, s._masterVol - 0.1f);
                 s.UpdateMusicVolume();
               }));
  auto& panel = world.Create("MixerPanel").AddComponent<MixerPanel>();
  panel.status = &stage.label("MixerStatus", {1150, -240}, {1400, 60}, 30);
}

}  // namespace quillon::extras
