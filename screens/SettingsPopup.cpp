/** @file Showing and hiding a popup panel. */
#include "screens/SettingsPopup.hpp"

#include "engine/GameObject.hpp"

namespace quillon {

void SettingsPopup::Open() { gameObject().SetActive(true); }

void SettingsPopup::Close() { gameObject().SetActive(false); }

void SettingsPopup::checkEnable() { gameObject().SetActive(!gameObject().activeSelf()); }

bool SettingsPopup::isOpen() const { return gameObject().activeSelf(); }

}  // namespace quillon
