/** @file Popups show and hide their own panel; the toggle-group helper finds the switched-on toggle. */
#include <gtest/gtest.h>

#include "engine/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "screens/SettingsPopup.hpp"
#include "screens/toggleGroup.hpp"
#include "tests/engine/EngineFixture.hpp"

namespace quillon {
namespace {

class PopupTest : public engine::testing::EngineTest {};

TEST_F(PopupTest, OpenCloseAndCheckEnableActOnThePanelOnly) {
  auto& panel = world().Create("Panel");
  auto& caption = world().Create("Caption", &panel.transform());
  auto& popup = panel.AddComponent<SettingsPopup>();
  engine->step();

  popup.Close();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(caption.activeInHierarchy());
  EXPECT_TRUE(caption.activeSelf());  // the children keep their own state
  popup.checkEnable();
  EXPECT_TRUE(popup.isOpen());
  EXPECT_TRUE(caption.activeInHierarchy());
  popup.checkEnable();
  EXPECT_FALSE(popup.isOpen());
  popup.Open();
  popup.Open();
  EXPECT_TRUE(popup.isOpen());
}

TEST_F(PopupTest, ToggleGroupAnswersTheFirstToggleThatIsOn) {
  auto& group = world().Create("Group").AddComponent<engine::ToggleGroup>();
  group.allowSwitchOff = true;
  engine::Toggle* toggles[3];
  for (auto*& t : toggles) {
    t = &world().Create("Toggle").AddComponent<engine::Toggle>();
    t->group = &group;
  }
  engine->step();
  EXPECT_EQ(toggleGroup::GetActive(group), nullptr);
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(toggleGroup::GetActive(group), toggles[2]);
  toggles[1]->SetIsOn(true);  // the group switches the third off
  EXPECT_EQ(toggleGroup::GetActive(group), toggles[1]);
  // Without the group's exclusivity two may be on; the first in creation order wins.
  toggles[2]->SetIsOnWithoutNotify(true);
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(toggleGroup::GetActive(group), toggles[0]);
}

}  // namespace
}  // namespace quillon
