/** @file A fingerprint of everything the window shows, so a frame is drawn only when something changed. */
#pragma once

#include <cstdint>

namespace quillon::engine {

class World;

/**
 * Hashes what the renderer reads: active objects with their world transforms, models,
 * colours and pictures, the camera and light, UI rectangles, texts, images, pressed and
 * toggled states, animator flags, and the screen size. Two frames with the same fingerprint
 * look the same, except for animations, which the renderer reports separately. A phone's
 * battery (and the desktop's fan) is why an idle board must not be redrawn 60 times a second.
 */
class RedrawSignature {
 public:
  [[nodiscard]] static std::uint64_t compute(World& world, int width, int height);
};

}  // namespace quillon::engine
