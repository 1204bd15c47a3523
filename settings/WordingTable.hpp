/** @file The built-in texts of every screen in eleven language sets, looked up by a small integer key. */
#pragma once

#include <optional>
#include <string_view>

namespace quillon {

/// One language set of the wording table.
enum class WordingSet {
  English,
  French,
  German,
  Italian,
  Spanish,
  Portuguese,
  Russian,
  Japanese,
  Korean,
  SimplifiedChinese,
  TraditionalChinese,
};

/// Keys of the game's own texts, from 100 on so that they never meet the numbered keys
/// above; every set holds all of them.
namespace WordingKey {
inline constexpr int Music = 100;         ///< the music switch's label
inline constexpr int Sound = 101;         ///< the sound switch's label
inline constexpr int AutoSolving = 102;   ///< the playback's banner
inline constexpr int TapToSpeedUp = 103;  ///< the banner's second line
inline constexpr int Moves = 104;         ///< counter captions
inline constexpr int Pushes = 105;
inline constexpr int Best = 106;
inline constexpr int OnTargets = 107;
inline constexpr int View3D = 108;  ///< the view switch's label
// The consent form and the house advertisements (the advertising layer shows them).
inline constexpr int ConsentTitle = 109;
inline constexpr int ConsentAbout = 110;
inline constexpr int ConsentDeclineMeans = 111;  ///< what declining does
inline constexpr int ConsentNothingKept = 112;
inline constexpr int Decline = 113;
inline constexpr int Accept = 114;
inline constexpr int AdTag = 115;
inline constexpr int RewardTag = 116;
inline constexpr int HouseAd = 117;
inline constexpr int Close = 118;
inline constexpr int RewardIn = 119;  ///< "{}" stands for the seconds left
inline constexpr int RewardEarned = 120;
inline constexpr int HouseAdFirst = 121;  ///< four house advertisements: headline, body, headline, ...
inline constexpr int HouseAdCount = 4;
// The hint's answers and the board's signs; "{}" stands for a number.
inline constexpr int OutOfReach = 129;        ///< the sign of a tap on a cell out of reach
inline constexpr int HintWaiting = 130;       ///< a hint was asked and its answer is on its way
inline constexpr int MovesLeft = 131;         ///< "{} moves left", after the arrow of the next move
inline constexpr int BoardSolved = 132;       ///< the hint on a solved board
inline constexpr int UndoToSolve = 133;       ///< "Cannot be solved: undo {}x"
inline constexpr int CannotBeSolved = 134;    ///< no solvable position is known by undoing
inline constexpr int NoHintNow = 135;         ///< the search ran out of memory
inline constexpr int SolutionCopied = 136;    ///< "{} moves copied", after an export
inline constexpr int SolutionNotSaved = 137;  ///< the export's file could not be written
// The own collections' words.
inline constexpr int SkippedLevels = 138;  ///< "{} skipped, see log", after a collection level's title
inline constexpr int BestNotProved = 139;  ///< the best of an own level before its proof
inline constexpr int BestOwnOnly = 140;    ///< "{} (your best, not proved)": no proof within the budget
// The browser page's message when the browser takes the graphics away for good.
inline constexpr int NoPictureTitle = 141;
inline constexpr int NoPictureText = 142;
inline constexpr int Reload = 143;  ///< its button, which reloads the page
inline constexpr int First = Music;
inline constexpr int Last = Reload;
}  // namespace WordingKey

/**
 * The wording table: every fixed text a screen shows, and the names of the few pictures that
 * contain words, per language set. The texts are part of the program; no file lies behind them.
 *
 * Keys 0 to 28 exist in every set; the Italian set has one more, key 29. Keys 14, 17 and 28 are
 * resource names (the auto-solve picture, a world picture, the level-complete picture), not
 * display text. The game's own texts (WordingKey, 100 on) exist in every set.
 *
 *     WordingTable::at(WordingSet::French, 11)    // "Vous avez gagné " (trailing space kept)
 *     WordingTable::find(WordingSet::German, 29)  // std::nullopt: German has keys 0 to 28
 *     WordingTable::setForLanguage("zh_TW.UTF-8") // WordingSet::TraditionalChinese
 */
class WordingTable {
 public:
  /// The text of `key` in `set`, or nothing when the set has no such key.
  [[nodiscard]] static std::optional<std::string_view> find(WordingSet set, int key) noexcept;

  /// The text of `key` in `set`; throws std::out_of_range naming the key and the set's range
  /// when the set has no such key, so a bad key in a scene is a reported error, never a read
  /// past the end of the table.
  [[nodiscard]] static std::string_view at(WordingSet set, int key);

  /// How many numbered keys `set` holds (29, or 30 for Italian): 0 to keyCount - 1, besides
  /// the WordingKey range.
  [[nodiscard]] static int keyCount(WordingSet set) noexcept;

  /// The set's English name, for messages ("English", "Simplified Chinese", ...).
  [[nodiscard]] static std::string_view setName(WordingSet set) noexcept;

  /**
   * The set for a language code as the locale or a `--lang` flag gives it: a POSIX locale
   * ("fr_FR.UTF-8", "zh_TW", "de_DE@euro"), a BCP 47 tag ("zh-Hant-HK", "pt-BR") or an English
   * language name ("French", "ChineseTraditional"), case ignored. Chinese goes to Traditional
   * Chinese with the Hant script or a Taiwan, Hong Kong or Macau region, to Simplified Chinese
   * otherwise (no script, Hans, any other region). Anything not in the table, the "C" and
   * "POSIX" locales and an empty code give English.
   */
  [[nodiscard]] static WordingSet setForLanguage(std::string_view language) noexcept;
};

}  // namespace quillon
