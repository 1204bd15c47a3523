/** @file Level items: the slot read from the object's name, the first pack's number label, and the paged chooser. */
#include "screens/StartLevel.hpp"

#include <gtest/gtest.h>

#include "StartSceneFixture.hpp"
#include "screens/SelectLevel.hpp"
#include "screens/setLevelNumber.hpp"
#include "scenes/GameScene.hpp"

namespace quillon::testing {
namespace {

// Checks how level items and the paged chooser arrive at their numbers. An item's slot is parsed
// from its object name by slotOf, stored in level once the item has started, and written to its
// label by setNumber for the first pack only. The chooser instead counts from currentStartLevel
// and shows its arrows by currentPage. The parser is tested without an engine, while the other
// tests launch the menu scene first.
TEST(StartLevelSlot, IsTheNumberBetweenTheBracketsOfTheName) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> slot;
  };
  // Only digits may stand between the brackets, and the closing bracket must be the last
  // character: even a trailing space gives no slot.
  const Case cases[] = {
      {"Level (12)", 12}, {"Level (1)", 1},     {"Level (150)", 150}, {"Level ()", std::nullopt},
      {"Level (x)", std::nullopt}, {"Level (3", std::nullopt}, {"Level (3) ", std::nullopt},
      {"Level 3", std::nullopt},   {"Level (1a)", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StartLevel::slotOf(c.name), c.slot) << c.name;
}

class LevelItemTest : public StartSceneTest {};

TEST_F(LevelItemTest, ItemsKnowTheirSlotAndTheFirstPackNumbersThem) {
  launch();
  // The items start when the level screen first shows them.
  EXPECT_EQ(object("Level (37)").GetComponent<StartLevel>()->level, 0);
  menu().GoToSelectLevel(1);
  eng->step();
  EXPECT_EQ(object("Level (37)").GetComponent<StartLevel>()->level, 37);
  settings().SelectedPack = 1;
  // The label is emptied first, so any text found afterwards must come from setNumber().
  object("Level (37)").GetComponentInChildren<engine::Text>()->text = "";
  object("Level (37)").GetComponent<setLevelNumber>()->setNumber();
  EXPECT_EQ(text("Level (37)"), "37");
  settings().SelectedPack = 2;  // other packs: left to the list's fill
  object("Level (37)").GetComponentInChildren<engine::Text>()->text = "";
  object("Level (37)").GetComponent<setLevelNumber>()->setNumber();
  EXPECT_EQ(text("Level (37)"), "");
}

TEST_F(LevelItemTest, PagedChooserNumbersItsLabelsShowsTheArrowsAndLoadsGame3D) {
  launch();
  engine::GameObject& chooser = world().Create("Chooser");
  for (int i = 0; i < 30; ++i) world().Create("Text" + std::to_string(i)).AddComponent<engine::Text>();
  auto& select = chooser.AddComponent<SelectLevel>();
  select.LevelLeft = &world().Create("LevelLeft");
  select.LevelRight = &world().Create("LevelRight");
  eng->step();
  EXPECT_EQ(select.totalPages, 4);
  struct Case {
    int page;
    bool left, right;
  };
  // The left arrow shows from page 2 on, the right one only before page 4; page 6, past the end,
  // behaves like the last page.
  for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{4, true, false}, Case{6, true, false}}) {
    select.currentPage = c.page;
    select.showLevels();
    EXPECT_EQ(select.LevelLeft->activeSelf(), c.left) << c.page;
    EXPECT_EQ(select.LevelRight->activeSelf(), c.right) << c.page;
  }
  // Label i shows currentStartLevel + i, so the labels run from 31+0 = 31 to 31+29 = 60.
  select.currentStartLevel = 31;
  select.showLevels();
  EXPECT_EQ(world().Find("Text0")->GetComponent<engine::Text>()->text, "31");
  EXPECT_EQ(world().Find("Text29")->GetComponent<engine::Text>()->text, "60");
  select.currentStartLevel = 1;
  // The argument is an offset from currentStartLevel, so 0 picks level 1+0 = 1.
  select.StartLevel(0);
  EXPECT_EQ(settings().SelectedLevel, 1);
  // "Game3D" is the level scene under the chooser's name: the chosen level starts there.
  scenes::registerGameScene();
  eng->step();
  EXPECT_EQ(world().activeScene(), "Game3D");
  // Scenes are registered through static calls, outside this test's own world, so both names are
  // removed again for the tests that follow.
  engine::World::UnregisterScene("Game");
  engine::World::UnregisterScene("Game3D");
}

}  // namespace
}  // namespace quillon::testing
