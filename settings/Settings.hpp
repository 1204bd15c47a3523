/** @file The settings object: the player's choices carried between scenes, and the wording lookup. */
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "settings/WordingTable.hpp"

namespace quillon {

/**
 * Carries what the menu scene ("Start") hands to the level scene ("Game") and back. The menu
 * scene holds one; the first that wakes registers itself in `control` and survives every later
 * scene load; a copy that wakes while one is registered destroys its own object, so loading the
 * menu again keeps the first one and all its values. Nothing here is saved: each run starts
 * with sound and music on, the 3D view and no pack or level chosen.
 *
 * Use from any component:
 *
 *     if (auto* s = Settings::control.get()) s->SelectedLevel = 12;
 *     label.text = Settings::getWording(19);    // "Start" in the device language
 *
 * `control` is a weak reference: it reads empty until an instance wakes and again once that
 * instance's object is destroyed.
 */
class Settings : public engine::Component {
 public:
  /// The registered instance, or empty.
  static engine::Ref<Settings> control;

  /// A level has been started since the menu scene was last shown (the menu then opens on the
  /// level list of the same pack).
  bool IsFromLevel = false;
  /// Click sounds, step sounds and jingles play.
  bool IsSoundEnable = true;
  /// The level music plays.
  bool IsMusicEnable = true;
  /// The level scene shows the 3D view (else the top-down view); kept from level to level.
  bool Is3DView = true;
  /// Chosen pack: 0 none, 1 Entrance, 2 Easy, 3 Medium, 4 Hard, 5 Extreme.
  std::int32_t SelectedPack = 0;
  /// Absolute number of the level to play (1 to 750), 0 when none was chosen yet; the
  /// line-puzzle pack player uses it for its own level numbers.
  std::int32_t SelectedLevel = 0;

  void Awake() override;

  /**
   * The text of wording key `index` in the device language, chosen afresh on every call from
   * engine::Application::deviceLocale() (the `--lang` override, else LC_ALL, LC_MESSAGES,
   * LANG). Throws std::out_of_range when the chosen set has no such key (keys 0 to 28; 29 in
   * Italian only; the game's own keys, WordingKey, 100 to 143, everywhere). Needs no instance: it reads no field.
   */
  [[nodiscard]] static std::string getWording(std::int32_t index);
  /// The text of `index` with `number` in the place of its "{}" (after the text when it has
  /// none, so a translation that lost its placeholder still shows the number).
  [[nodiscard]] static std::string getWording(std::int32_t index, std::int64_t number);

  /// The set getWording picks right now.
  [[nodiscard]] static WordingSet currentWordingSet();
};

}  // namespace quillon
