/** @file The bonus-diamond sign. */
#include "progress/BonusDiamond.hpp"

#include "engine/GameObject.hpp"

namespace quillon {

void BonusDiamond::Open() { gameObject().SetActive(true); }

void BonusDiamond::Close() { gameObject().SetActive(false); }

}  // namespace quillon
