/** @file The shipped fonts write every text of the wording table (its numbered keys and the game's own), in all
 * eleven language sets; UTF-8 decoding. */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/Resources.hpp"
#include "engine/gl/TextRenderer.hpp"
#include "settings/WordingTable.hpp"

namespace quillon::testing {
namespace {

namespace fs = std::filesystem;

TEST(FontCoverage, EveryWordingTextHasAllItsGlyphs) {
  engine::Resources::SetRoot(fs::path(QUILLON_SOURCE_DIR) / "assets");
  auto font = engine::Resources::FindFile("fonts/QuillonSans", ".ttf");
  auto symbols = engine::Resources::FindFile("fonts/QuillonSymbols", ".ttf");
  ASSERT_TRUE(font && symbols);
  engine::TextRenderer text;
  std::string error;
  ASSERT_TRUE(text.init(font->string(), symbols->string(), error)) << error;
  int checked = 0;
  for (int s = 0; s <= static_cast<int>(WordingSet::TraditionalChinese); ++s) {
    auto set = static_cast<WordingSet>(s);
    const auto check = [&](int key) {
      std::string words(WordingTable::at(set, key));
      EXPECT_TRUE(text.covers(words)) << WordingTable::setName(set) << " key " << key << ": " << words;
      ++checked;
    };
    for (int key = 0; key < WordingTable::keyCount(set); ++key) check(key);
    // The game's own texts too: the counters' captions, the hint's answers, the consent form.
    for (int key = WordingKey::First; key <= WordingKey::Last; ++key) check(key);
  }
  EXPECT_GT(checked, 300);
  // The icons the HUD writes come from the symbols font.
  for (const char* icon : {"\u2699", "\u2630", "\u21bb", "\u21b6", "\u25b6", "\u2605"})
    EXPECT_TRUE(text.covers(icon)) << icon;
}

TEST(FontCoverage, BrokenUtf8ReadsAsReplacementCharactersNotPastTheEnd) {
  using engine::TextRenderer;
  EXPECT_EQ(TextRenderer::codePoints("L\xC3\xA9"), (std::vector<char32_t>{'L', 0xE9}));
  EXPECT_EQ(TextRenderer::codePoints("\xE5\x85\xB3"), (std::vector<char32_t>{0x5173}));
  EXPECT_EQ(TextRenderer::codePoints("\xE5\x85"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(TextRenderer::codePoints("a\xFF"
                                     "b"),
            (std::vector<char32_t>{'a', 0xFFFD, 'b'}));
  EXPECT_EQ(TextRenderer::codePoints("\xC3(").front(), 0xFFFDu);
}

}  // namespace
}  // namespace quillon::testing
