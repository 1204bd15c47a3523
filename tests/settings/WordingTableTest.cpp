/** @file Tests of the wording table: its texts, its key ranges and the choice of a set by language. */
#include <array>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "settings/WordingTable.hpp"

namespace quillon {
namespace {

// Written out by hand: a set added to the enum but not here is skipped by every loop below without
// a failure.
constexpr std::array kAllSets{
    WordingSet::English,
    WordingSet::French,
    WordingSet::German,
    WordingSet::Italian,
    WordingSet::Spanish,
    WordingSet::Portuguese,
    WordingSet::Russian,
    WordingSet::Japanese,
    WordingSet::Korean,
    WordingSet::SimplifiedChinese,
    WordingSet::TraditionalChinese,
};

// One row of the language table: a code as the environment or a flag may spell it, and the set it
// must lead to.
struct LanguageCase {
  const char* code;
  WordingSet expected;
};

// Has no state of its own; it only carries the parameter, so each row becomes a separate test.
class SetForLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SetForLanguage, PicksTheSet) {
  // The code is printed on failure because the generated test names carry only the row's index.
  EXPECT_EQ(WordingTable::setForLanguage(GetParam().code), GetParam().expected)
      << "language code \"" << GetParam().code << "\"";
}

// The rows vary the spelling as well as the language: underscore or hyphen, either letter case, an
// encoding after a dot, a modifier after "@". So "KO_kr" still gives Korean, "es-MX" Spanish and
// "de_DE@euro" German.
INSTANTIATE_TEST_SUITE_P(
    Codes, SetForLanguage,
    ::testing::Values(
        // English, and everything the table does not name, falls back to English.
        LanguageCase{"en_US.UTF-8", WordingSet::English}, LanguageCase{"en", WordingSet::English},
        LanguageCase{"nl_NL.UTF-8", WordingSet::English}, LanguageCase{"", WordingSet::English},
        LanguageCase{"C", WordingSet::English}, LanguageCase{"C.UTF-8", WordingSet::English},
        LanguageCase{"POSIX", WordingSet::English}, LanguageCase{"xx_YY", WordingSet::English},
        // Only the language part counts: "frx" is not French, "f" is nothing.
        LanguageCase{"frx_FR", WordingSet::English}, LanguageCase{"f", WordingSet::English},
        LanguageCase{"fr_FR.UTF-8", WordingSet::French}, LanguageCase{"fr_CA", WordingSet::French},
        LanguageCase{"de_DE@euro", WordingSet::German}, LanguageCase{"it_IT", WordingSet::Italian},
        LanguageCase{"es-MX", WordingSet::Spanish}, LanguageCase{"pt_BR.UTF-8", WordingSet::Portuguese},
        LanguageCase{"ru_RU.KOI8-R", WordingSet::Russian}, LanguageCase{"ja_JP.eucJP", WordingSet::Japanese},
        LanguageCase{"KO_kr", WordingSet::Korean},
        // Chinese: no script means simplified unless the region writes traditional characters.
        LanguageCase{"zh", WordingSet::SimplifiedChinese}, LanguageCase{"zh_CN.GB18030", WordingSet::SimplifiedChinese},
        LanguageCase{"zh_Hans", WordingSet::SimplifiedChinese}, LanguageCase{"zh_SG", WordingSet::SimplifiedChinese},
        LanguageCase{"zh_TW.UTF-8", WordingSet::TraditionalChinese},
        LanguageCase{"zh_HK", WordingSet::TraditionalChinese}, LanguageCase{"zh-Hant", WordingSet::TraditionalChinese},
        LanguageCase{"ZH_tw", WordingSet::TraditionalChinese},
        // An explicit script wins over the region.
        LanguageCase{"zh-Hans-HK", WordingSet::SimplifiedChinese},
        LanguageCase{"zh-Hant-CN", WordingSet::TraditionalChinese},
        // English names, as a --lang flag may give them.
        LanguageCase{"French", WordingSet::French}, LanguageCase{"chinese", WordingSet::SimplifiedChinese},
        LanguageCase{"ChineseTraditional", WordingSet::TraditionalChinese},
        LanguageCase{"ChineseSimplified", WordingSet::SimplifiedChinese}));

// Walks the numbered keys from 0 without a gap, then probes one step beyond each end.
TEST(WordingTable, EverySetHoldsKeys0To28AndOnlyItalianHas29) {
  for (WordingSet set : kAllSets) {
    // This is a count, so the highest key is one less: 30 for Italian means keys 0 to 29, and 29
    // for the others means 0 to 28.
    const int expected = set == WordingSet::Italian ? 30 : 29;
    EXPECT_EQ(WordingTable::keyCount(set), expected) << WordingTable::setName(set);
    for (int key = 0; key < expected; ++key) {
      auto text = WordingTable::find(set, key);
      // ASSERT rather than EXPECT, because the next check dereferences the optional and must not
      // be reached when it is empty.
      ASSERT_TRUE(text.has_value()) << WordingTable::setName(set) << " key " << key;
      EXPECT_FALSE(text->empty()) << WordingTable::setName(set) << " key " << key;
    }
    // The count itself is the first key past the end, 29 for English and 30 for Italian. find
    // answers it with an empty optional, where at would throw.
    EXPECT_FALSE(WordingTable::find(set, expected).has_value()) << WordingTable::setName(set);
    EXPECT_FALSE(WordingTable::find(set, -1).has_value()) << WordingTable::setName(set);
  }
}

// The cases cover one past the end for a short set and for the longer Italian one, a negative key,
// and a key far beyond any table.
TEST(WordingTable, KeysOutsideTheSetThrowOutOfRangeNamingKeyAndSet) {
  for (const auto& [set, key] :
       {std::pair{WordingSet::English, 29}, std::pair{WordingSet::German, -1}, std::pair{WordingSet::Italian, 30},
        std::pair{WordingSet::TraditionalChinese, 1'000'000}}) {
    // A plain try block instead of EXPECT_THROW, since the message has to be read too. Another
    // exception type is not caught here and fails the test.
    try {
      (void)WordingTable::at(set, key);
      // Reached only if the call above returned normally.
      ADD_FAILURE() << "no exception for key " << key;
    } catch (const std::out_of_range& e) {
      const std::string message = e.what();
      // The key must appear as plain digits with its sign, such as "-1" or "1000000", so that a
      // log line alone is enough to find the wrong call.
      EXPECT_NE(message.find(std::to_string(key)), std::string::npos) << message;
      EXPECT_NE(message.find(WordingTable::setName(set)), std::string::npos) << message;
    }
  }
  // The other side of the boundary: key 29 throws for English above, yet belongs to Italian.
  EXPECT_NO_THROW((void)WordingTable::at(WordingSet::Italian, 29));
}

// The two further titles are compared with the English set instead of being spelled out, so
// rewording them means changing all the sets together but not this test.
TEST(WordingTable, TitleAndFurtherGameTitlesAreTheSameInEverySet) {
  const auto english2 = WordingTable::at(WordingSet::English, 2);
  const auto english3 = WordingTable::at(WordingSet::English, 3);
  // Without this, one title pasted into both keys would pass the loop below.
  EXPECT_NE(english2, english3);
  for (WordingSet set : kAllSets) {
    EXPECT_EQ(WordingTable::at(set, 0), "Quillon") << WordingTable::setName(set);
    EXPECT_EQ(WordingTable::at(set, 2), english2) << WordingTable::setName(set);
    EXPECT_EQ(WordingTable::at(set, 3), english3) << WordingTable::setName(set);
  }
  // Italian's additional key must hold a text of its own, not a repeat of either title.
  EXPECT_NE(WordingTable::at(WordingSet::Italian, 29), english2);
  EXPECT_NE(WordingTable::at(WordingSet::Italian, 29), english3);
}

// These three keys hold names of resources, not words for the player, so a translated or respelled
// entry would be wrong even if it read well.
TEST(WordingTable, ResourceNamesPerSet) {
  struct Row {
    WordingSet set;
    const char* autoSolving;    // key 14
    const char* world;          // key 17
    const char* levelComplete;  // key 28
  };
  // The names follow no single pattern, so each is written out. Plain "Chinese" in key 14 is the
  // traditional set, while the simplified one says "ChineseCN". Both share one name in key 17, and
  // in key 28 they differ by "CN" and "TW". English has no suffix in key 28.
  const Row rows[] = {
      {WordingSet::English, "English-Auto-Solving", "English_World", "LevelComplete"},
      {WordingSet::French, "French-Auto-Solving", "French_World", "LevelComplete_French"},
      {WordingSet::German, "German-Auto-Solving", "German_World", "LevelComplete_German"},
      // Italian borrows the English pictures.
      {WordingSet::Italian, "English-Auto-Solving", "English_World", "LevelComplete"},
      {WordingSet::Spanish, "Spanish-Auto-Solving", "Spanish_World", "LevelComplete_Spanish"},
      {WordingSet::Portuguese, "Portuguese-Auto-Solving", "Portuguese_World", "LevelComplete_Portuguese"},
      {WordingSet::Russian, "Russian-Auto-Solving", "Russian_World", "LevelComplete_Russian"},
      {WordingSet::Japanese, "Japanese-Auto-Solving", "Japanese_World", "LevelComplete_Japanese"},
      {WordingSet::Korean, "Korean-Auto-Solving", "Korean_World", "LevelComplete_Korean"},
      {WordingSet::SimplifiedChinese, "ChineseCN-Auto-Solving", "Chinese_World", "LevelComplete_ChineseCN"},
      {WordingSet::TraditionalChinese, "Chinese-Auto-Solving", "Chinese_World", "LevelComplete_ChineseTW"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(WordingTable::at(r.set, 14), r.autoSolving) << WordingTable::setName(r.set);
    EXPECT_EQ(WordingTable::at(r.set, 17), r.world) << WordingTable::setName(r.set);
    EXPECT_EQ(WordingTable::at(r.set, 28), r.levelComplete) << WordingTable::setName(r.set);
  }
}

// Spelled as UTF-8 bytes, so a text pasted in another normalisation (a decomposed "é") or
// with a lost trailing space or an odd space character is caught.
TEST(WordingTable, TextsAreExactUtf8Bytes) {
  struct Row {
    WordingSet set;
    int key;
    const char* bytes;
  };
  // Some literals are split because a hex escape takes in every hex digit that follows. Written in
  // one piece, the "a" of "ais" would join \xA7 and the "e" of "en" would join \x9F, giving a
  // different value or a compile error. Adjacent literals are joined only after the escapes are
  // read.
  const Row rows[] = {
      {WordingSet::French, 11, "Vous avez gagn\xC3\xA9 "},
      {WordingSet::French, 12,
       "fran\xC3\xA7"
       "ais"},
      {WordingSet::English, 11, "You earned"},
      {WordingSet::English, 1, "Rate this game 5 stars to earn 50 diamonds?"},
      {WordingSet::German, 26,
       "Du musst alle Stra\xC3\x9F"
       "enpuzzles anschlie\xC3\x9F"
       "en"},
      {WordingSet::Spanish, 9, "nivel completado"},
      {WordingSet::Portuguese, 18,
       "AN\xC3\x9A"
       "NCIO"},
      {WordingSet::Russian, 8, "\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C"},  // уровень
      {WordingSet::Japanese, 18, "\xE5\xBA\x83 \xE5\x91\x8A"},                               // 広 告
      {WordingSet::Japanese, 1,
       "50\xE5\x80\x8B\xE3\x81\xAE\xE3\x83\x80\xE3\x82\xA4\xE3\x83\xA4\xE3\x83\xA2\xE3\x83\xB3\xE3\x83\x89"
       "\xE3\x82\x92\xE7\x8D\xB2\xE5\xBE\x97\xE3\x81\x99\xE3\x82\x8B\xE3\x81\x9F\xE3\x82\x81\xE3\x81\xAB"
       "\xE3\x81\x93\xE3\x81\xAE\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x82\x92"
       "5\xE3\x81\xA4\xE8\xA9\x95"
       "\xE4\xBE\xA1\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F"},  // ends in a full-width
                                                                                     // "？"
      {WordingSet::Korean, 11, "\xEB\x84\x88 \xEB\xB2\x8C\xEB\x8B\xA4"},             // 너 벌다
      {WordingSet::SimplifiedChinese, 27, "750 \xE4\xB8\xAA \xE8\xA7\xA3 \xE9\x94\x81 \xE5\x85\xB3 \xE5\x8D\xA1"},
      {WordingSet::TraditionalChinese, 27, "750 \xE5\x80\x8B \xE8\xA7\xA3 \xE9\x8E\x96 \xE9\x97\x9C \xE5\x8D\xA1"},
      // The traditional set keeps the simplified "赚" in key 11 and "频" in key 10.
      {WordingSet::TraditionalChinese, 11, "\xE4\xBD\xA0\xE8\xB5\x9A\xE5\x8F\x96\xE4\xBA\x86"},
      {WordingSet::Italian, 7, "Completed"},
  };
  for (const Row& r : rows) {
    // The table's text is a string_view, so this compares contents and length, not pointers; a
    // lost trailing space makes the lengths differ.
    EXPECT_EQ(WordingTable::at(r.set, r.key), r.bytes) << WordingTable::setName(r.set) << " key " << r.key;
  }
  // Only the one character is looked for here, so the rest of key 10 may change without failing
  // this test.
  EXPECT_NE(WordingTable::at(WordingSet::TraditionalChinese, 10).find("\xE9\xA2\x91"), std::string_view::npos);
}

// Looks only at a plain space at either end. Spaces inside a text, as in the Chinese key 27, are
// allowed, and the game's own keys are left out because keyCount does not include them.
TEST(WordingTable, NoTextHasStrayWhitespaceExceptTheFrenchCaption) {
  for (WordingSet set : kAllSets) {
    for (int key = 0; key < WordingTable::keyCount(set); ++key) {
      const std::string_view text = WordingTable::at(set, key);
      // front and back need a text that is not empty, which the key range test above checks for
      // these same keys.
      const bool padded = text.front() == ' ' || text.back() == ' ';
      // The comparison works both ways: French key 11 must keep its trailing space, and every
      // other text must have none.
      EXPECT_EQ(padded, set == WordingSet::French && key == 11) << WordingTable::setName(set) << " key " << key;
    }
  }
}

// The game's own keys form a second block outside the range that keyCount reports, which is why
// this loop runs from First to Last instead. Every number between the two must have a text in
// every set.
TEST(WordingTable, EverySetHoldsTheGamesOwnKeysAndNothingJustPastThem) {
  for (WordingSet set : kAllSets) {
    for (int key = WordingKey::First; key <= WordingKey::Last; ++key) {
      const auto text = WordingTable::find(set, key);
      ASSERT_TRUE(text.has_value()) << WordingTable::setName(set) << " key " << key;
      EXPECT_FALSE(text->empty()) << WordingTable::setName(set) << " key " << key;
      EXPECT_NE(text->front(), ' ') << WordingTable::setName(set) << " key " << key;
      EXPECT_NE(text->back(), ' ') << WordingTable::setName(set) << " key " << key;
    }
    // The seconds are put in place of the "{}", so a translation that dropped it would show no
    // countdown.
    EXPECT_NE(WordingTable::at(set, WordingKey::RewardIn).find("{}"), std::string_view::npos)
        << WordingTable::setName(set) << ": the countdown has no place for its seconds";
    // An empty neighbour on both sides pins the block's ends: a text added past Last without
    // moving Last fails here.
    EXPECT_FALSE(WordingTable::find(set, WordingKey::First - 1).has_value());
    EXPECT_FALSE(WordingTable::find(set, WordingKey::Last + 1).has_value());
  }
  // A few exact words, since the loop above would also pass if two sets or two keys were swapped.
  EXPECT_EQ(WordingTable::at(WordingSet::English, WordingKey::Music), "Music");
  EXPECT_EQ(WordingTable::at(WordingSet::French, WordingKey::Sound), "Son");
  EXPECT_EQ(WordingTable::at(WordingSet::Japanese, WordingKey::Music), "\xE9\x9F\xB3\xE6\xA5\xBD");
}

// Checks that each text has a place for a number exactly when its key takes one.
TEST(WordingTable, TheHintsAndCollectionsWordsAreInEverySetAndKeepTheirNumbersPlace) {
  struct Key {
    int key;
    bool number;  // the text takes a number in its "{}"
  };
  // The flag has to agree with how the game fills the text. A new key is covered here only once it
  // is added to this list.
  constexpr std::array kKeys{
      Key{WordingKey::OutOfReach, false},       Key{WordingKey::HintWaiting, false},
      Key{WordingKey::MovesLeft, true},         Key{WordingKey::BoardSolved, false},
      Key{WordingKey::UndoToSolve, true},       Key{WordingKey::CannotBeSolved, false},
      Key{WordingKey::NoHintNow, false},        Key{WordingKey::SolutionCopied, true},
      Key{WordingKey::SolutionNotSaved, false}, Key{WordingKey::SkippedLevels, true},
      Key{WordingKey::BestNotProved, false},    Key{WordingKey::BestOwnOnly, true},
  };
  for (WordingSet set : kAllSets) {
    for (const Key& k : kKeys) {
      const auto text = WordingTable::find(set, k.key);
      ASSERT_TRUE(text.has_value()) << WordingTable::setName(set) << " key " << k.key;
      const auto at = text->find("{}");
      // Fails in both directions: a missing "{}" would lose the number, and one in a text that
      // takes none would be shown to the player as it stands.
      EXPECT_EQ(at != std::string_view::npos, k.number) << WordingTable::setName(set) << " key " << k.key;
      if (at != std::string_view::npos) {
        // The search resumes two characters on, just past the first "{}". With the first at
        // position 5 it starts at 7, so it can find only a second one.
        EXPECT_EQ(text->find("{}", at + 2), std::string_view::npos) << "two places for one number";
      }
    }
    // A translation, not the English words copied: every set but English says "moves left" its own way.
    if (set != WordingSet::English) {
      // One key serves as a sample for the whole group; the other texts are not compared with
      // English.
      EXPECT_NE(WordingTable::at(set, WordingKey::MovesLeft),
                WordingTable::at(WordingSet::English, WordingKey::MovesLeft))
          << WordingTable::setName(set);
    }
  }
}

}  // namespace
}  // namespace quillon
