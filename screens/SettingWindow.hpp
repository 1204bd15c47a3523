/** @file A marker component: it tells the scene's tools which object is the settings window. */
#pragma once

#include "engine/Component.hpp"

namespace quillon {

/**
 * Carries no data and does nothing; a scene puts it on the panel that holds the level's
 * music, sound and view switches so that the panel can be found by its component
 * (`world.FindComponent<SettingWindow>()`) rather than by a name that layout work may change.
 */
class SettingWindow : public engine::Component {};

}  // namespace quillon
