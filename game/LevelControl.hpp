/** @file The level controller of the scene "Game": level start, board pieces, restart, view, progress and the level's
 * operations. */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/SlicedTask.hpp"
#include "engine/World.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/BoardBuilder.hpp"
#include "game/DeadlockWarning.hpp"
#include "game/LevelInPlay.hpp"
#include "game/LevelSource.hpp"
#include "game/OwnCollection.hpp"
#include "game/PackLevelSource.hpp"
#include "game/core/Board.hpp"
#include "game/search/Hint.hpp"
#include "game/search/HintTableBuild.hpp"
#include "progress/ChallengeData.hpp"

namespace quillon::search {
class HintAsk;
}  // namespace quillon::search

namespace quillon {

/**
 * One per level scene, reachable as `LevelControl::control`. It starts the level chosen in the
 * settings object, reads it from its pack (ReadLevelData), builds the walls, boxes and targets
 * from the templates `Wall`, `Box` and `Target` (the scene's first board in its first frame,
 * a later one two frames after its start), restarts and removes boards, sets the camera and
 * light for the 3D or 2D view, and loads and saves the progress record.
 *
 * The fields are public because the scene fills them (templates, labels, toggles) and the
 * figure, the display and the driver read them. Level numbers are 1 to 750; every per-level
 * array is indexed by level number - 1.
 *
 * The operations are spread over several files by theme: this class's own file holds the level
 * start, the board, the view and the progress record; completion and stars, auto-solving and
 * the pad have files of their own.
 */
class LevelControl : public engine::Component {
 public:
  using LevelArray = ChallengeData::LevelArray;

  /// Frames from a level start to its standing board once a board stood in the scene: the
  /// old pieces go at the end of the start's frame, and a key that goes down in the frame
  /// after it still belongs to the build. The scene's first board has none to wait for.
  static constexpr int kBuildFrames = 2;

  /// The live controller; empty before one wakes and once its scene is gone.
  static engine::Ref<LevelControl> control;
  /// The collection file being played instead of the built-in packs; empty for the packs.
  /// Set before the level scene starts (--open, a dropped file); the way to the menu clears it.
  static std::shared_ptr<OwnCollection> openCollection;

  // ---- Fields, in the order the level scene knows them ------------------------------------
  engine::Ref<engine::Text> CoinText;                            ///< shows `coins` while a level is in play
  engine::Ref<engine::GameObject> LevelCompletedCheck;           ///< shown when this level was solved before
  LevelArray levelBestSteps2 = ChallengeData{}.levelBestSteps2;  ///< progress per level
  LevelArray levelStars2 = ChallengeData{}.levelStars2;
  std::int32_t coins = ChallengeData::kFreshCoins;  ///< diamonds
  std::int32_t israte = 0;                          ///< rated flag, only carried through
  std::int32_t AutoSolvingNeedCoins = 0;            ///< price of auto-solving this level
  std::int32_t currentLevel = 0;                    ///< the level being played
  engine::Vec3 currentPosition{0, -100, 0};         ///< board offset during play
  engine::Prefab Box, Wall, Target;                 ///< templates of the board pieces
  engine::Prefab RoomTile;                          ///< the lighter floor on the room's cells
  std::int32_t Targets = 0;                         ///< target cells on the board (and the running target number)
  std::int32_t Completed = 0;                       ///< boxes standing on targets, kept by LevelTarget
  std::int32_t Steps = 0;                           ///< steps taken; always the length of StepsHistory
  std::string StepsHistory;                         ///< one letter per step: U D L R walk, V E M S push
  std::int32_t WallCount = 0, BoxCount = 0;         ///< running numbers of the wall and box pieces
  /// Bounds of the wall cells before the board offset; they start at 0 for every level.
  float maxPositionX = 0, minPositionX = 0, maxPositionZ = 0, minPositionZ = 0;
  engine::Ref<engine::Toggle> enable3DTog, enableMusicTog, enableSoundTog;

  // The level record, filled anew by every ReadLevelData.
  std::vector<std::string> leveldatabyline;         ///< every line of the pack text
  std::string CurrentLevelData;                     ///< map rows, each followed by a line feed
  std::vector<std::string> currentLeveldatabyline;  ///< map rows, top first
  std::string CurrentLevelAuthor;
  std::string CurrentLevelSolution;
  std::int32_t CurrentLevelBestMove = 0;  ///< characters of the stored solution
  std::int32_t DimensionX = 0;            ///< longest map row
  std::int32_t DimensionZ = 0;            ///< map rows
  std::int32_t StartPositionX = 0;        ///< world x of column 0 before the offset
  std::int32_t StartPositionZ = 0;        ///< world z of row 0 before the offset
  engine::Vec3 CurrentLevelPlayerOriginalPosition{};

  LevelArray OriginalLevelBestMove2{};  ///< built-in best move counts, copied when created

  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Light> lit;
  engine::Vec3 camPosition{};  ///< where the 3D camera stands for the current board
  /// The part of the screen the controls leave free; where the camera's own place would put a
  /// piece of the board outside it, the camera is moved to fit the board inside it.
  engine::Ref<engine::RectTransform> BoardArea;

  bool IsGetBonusDiamond = false;  ///< this completion earns the bonus diamond
  bool IsAutoSolving = false;      ///< the stored solution is being played back

  std::int32_t WorldStartLevel = 1, WorldEndLevel = 750;  ///< range of the pack totals

  bool upButtonPress = false, downButtonPress = false, rightButtonPress = false, leftButtonPress = false;
  bool lockControlPad = false;  ///< input lock: pad, undo, restart and the auto-solve offer
  bool IsGameMode = false;      ///< a level is in play; gates the per-frame steps

  // ---- Lifecycle --------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  /// Writes `coins` into CoinText while a level is in play.
  void Update() override;

  // ---- Level start, board and restart -----------------------------------------------------
  /// Starts the level chosen in the settings object (level 1 without one).
  void StartSelectLevel();
  /// Replaces the board by the board of `currentLevel`.
  void CreateLevel();
  /// Removes the pieces of every level ("box", "target", "wall" objects named "Level...").
  void CleanObjects();
  /// Clears the record's texts, the dimensions, the bounds and the step and piece counters.
  void ObjectReset();
  /// Reads `currentLevel` from its pack into the level record and places the figure.
  void ReadLevelData();
  /// Waits `waitFrames` frames (0: until the routines of this frame run, after its input was
  /// read), builds every piece, sets the view and clears the input lock.
  engine::Routine StartCreateLevel(int waitFrames);
  /// Rebuilds the current board in its start state from the rows already read.
  void RestartLevel();
  /// The restart control: RestartLevel unless the input lock is set.
  void RestartLevelCheck();
  /// Leaves the level for the scene "Start".
  void menu();
  /// Applies the music toggle (to the settings object and the level music).
  void CheckMusicEnable();
  /// Copies the sound toggle into the settings object.
  void CheckSoundEnable();
  /// Waits 1 s, then plays the level music.
  engine::Routine PlayLevelMusic();

  // ---- Progress record --------------------------------------------------------------------
  /// Reads the save file (the defaults, saved at once, when there is none).
  void Load();
  /// Writes the controller's progress to the save file.
  void Save();

  // ---- Camera, light and view -------------------------------------------------------------
  /// Looks up the camera and works out `camPosition` for the board (3D projection only).
  void setupCamera();
  /// Looks up the light and applies the view the 3D toggle chooses.
  void CheckIs3DMode();
  /// Applies the 3D view whatever the toggle says.
  void SwitchTo3D();

  // ---- Input -------------------------------------------------------------------------------
  /// Nothing the player presses may move the figure now: the input lock is set (a board being
  /// built, a playback, a completion) or a popup of the display is open.
  [[nodiscard]] bool inputLocked() const;

  // ---- Undo ---------------------------------------------------------------------------------
  /// The undo control and the "U" key: takes back one step unless the input lock is set.
  void Undo();

  /// The redo control and the "Y" key: plays the step taken back last once more.
  void Redo();

  // ---- Taps on the board ----------------------------------------------------------------------
  std::optional<rules::Cell> selectedBox;  ///< the box a tap chose; the next tap names its goal
  bool tapRefused = false;                 ///< the "can't" sign shows: the last tap's cell is out of reach
  std::vector<rules::Cell> deadlockBoxes;  ///< the boxes that leave the board unsolvable, row-major
  /// A tap or click at a screen point: the board cell under it through the camera, as TapCell.
  void TapScreen(engine::Vec2 screen);
  /// A tap on a map cell: a box is chosen (or, chosen already, let go); with a box chosen the
  /// figure pushes it there by the fewest moves; else it walks there by a shortest walk. A
  /// cell out of reach shows the "can't" sign.
  void TapCell(int row, int column);
  /// The map cell a screen point shows on the board plane, if the ray meets it.
  [[nodiscard]] std::optional<std::pair<int, int>> cellOnScreen(engine::Vec2 screen) const;
  /// After every step, undo and redo: the deadlock warning and the box marks follow the board.
  void BoardChanged();
  /// The undo button pulses to offer the undo of a deadlock.
  [[nodiscard]] bool undoOffered() const noexcept { return undoPulse_ != 0; }
  /// Work for the warning goes on beside the frames: the level's pair and triple tables, or
  /// the search that may prove the board lost where no quick check can tell.
  [[nodiscard]] bool warningPending() const noexcept { return warning_.pending(); }
  /// Blocks until that work is done and shows what it found: the driver's answers then do not
  /// depend on the machine's speed.
  void settleWarning();

  // ---- The hint -------------------------------------------------------------------------------
  engine::Ref<engine::Text> HintText;         ///< the hint's answer (or the "can't" sign) on the display
  engine::Ref<engine::GameObject> HintArrow;  ///< the arrow on the board pointing the hint's way
  /// The answer for the position on the board now; empty while none was asked or it is pending.
  std::optional<search::HintAnswer> hintAnswer;
  /// With an unsolvable answer: the undos back to a solvable position, when one is known.
  std::optional<int> hintUndos;
  /// The hint control and the "H" key: asks for the next move of a shortest solution. The
  /// answer comes from work beside the frames and shows once it is there; asked while the
  /// level's table is built, it is answered from the part built so far (the build pauses
  /// meanwhile), and only when that leaves its search too little memory once the table is there.
  /// An answer a look-up gives shows at once. Returns false when the board takes no question
  /// now (no board, or input locked).
  bool RequestHint();
  /// A hint was asked and its answer is not there yet.
  [[nodiscard]] bool hintPending() const noexcept { return hintWaits_ || hintAsk_.running(); }
  /// The level's hint table is still being built.
  [[nodiscard]] bool hintTableBuilding() const noexcept { return tableBuild_.running(); }
  /// Blocks until the table build and the hint under way are done (their results are taken
  /// by the next frame): the driver's answers then do not depend on the machine's speed.
  void waitForHintWork() {
    // The hint first: one asked during the build pauses it until it is answered.
    hintAsk_.wait();
    tableBuild_.wait();
  }
  /// Starts the hint table of the built-in level the menu has just chosen, where threads
  /// exist: the level scene's load takes frames (seconds of a phone's browser), and the scene
  /// takes the build over when its first board is that level's start. Any other start drops it.
  static void startTableEarly(std::int32_t level);
  /// The menu's frames meanwhile: the build started early gets the shared team once it asks.
  static void pollTableEarly();
  /// Makes the program's team for wide tables now (where there is one to make), before a level
  /// asks for it: in a browser its workers then load while the player chooses.
  static void makeTeamAhead();
  /// The level's hint table is built and in use.
  [[nodiscard]] bool hintTableReady() const noexcept { return hint_.table() && hint_.table()->ready(); }
  /// The next level's table, built ahead, is whole and waits for the player to go on.
  [[nodiscard]] bool nextTableReady() const noexcept { return nextTable_ != nullptr; }
  /// The bytes a question may take, the table in use included (less while a table built
  /// ahead holds part of the budget).
  [[nodiscard]] std::size_t hintBudget() const noexcept { return hint_.budget(); }
  /// The solver is proving the shortest count of an own level beside the frames.
  [[nodiscard]] bool bestProofRunning() const noexcept { return bestProof_.running(); }
  /// The proof's budget: bytes and states of the solver's auto mode on an own level. A level it
  /// cannot prove within them keeps the player's own best.
  static constexpr std::size_t kProofBytes = std::size_t{128} << 20;
  // Without a thread of its own the proof takes a slice a frame: a shorter one, so it ends
  // within a few hundred frames.
  static constexpr std::uint64_t kProofStates = engine::SlicedTask<int>::kSideThreads ? 3'000'000 : 200'000;

  // ---- Completion, stars and next level ----------------------------------------------------
  /// Called by the figure's per-frame step in the frame its completion test passes: locks
  /// input, records steps and stars, opens the next level, saves and starts the celebration.
  void HandleCompletion();
  /// Moves on to the next level in the same scene (750 goes to 1).
  void NextLevel();
  /// Sums steps and stars over WorldStartLevel..WorldEndLevel into the display's labels.
  void CaculateChallengeStars();

  // ---- Auto-solving ------------------------------------------------------------------------
  /// Sets AutoSolvingNeedCoins from the level's pack and logs it.
  void CheckAutoSolvingNeedCoins();
  /// The auto-solve control: offers the playback or says diamonds are missing.
  void CheckCoin();
  /// The offer's accept control: pays, restarts and starts the playback.
  void AutoSolving();

  // ---- On-screen pad -------------------------------------------------------------------------
  void UpButtonPress();
  void UpButtonRelease();
  void DownButtonPress();
  void DownButtonRelease();
  void LeftButtonPress();
  void LeftButtonRelease();
  void RightButtonPress();
  void RightButtonRelease();

  // ---- Diamonds and rating ------------------------------------------------------------------
  /// The watch-a-video control: shows a rewarded video when one is ready.
  void ShowGoogleRewardedAd();
  /// After a rewarded video paid: shows the message for 2 s and saves at once.
  void ShowEarnedCoinMessage();
  engine::Routine ShowEarnedCoinMessage2();
  /// Open the game's store page.
  void CheckRate();
  void Rate();

  // ---- Where the levels come from: the built-in packs or an opened collection -----------------
  /// The collection in play, or null when the built-in packs are.
  [[nodiscard]] OwnCollection* collection() const noexcept { return openCollection.get(); }
  /// The source of the levels in play: the built-in packs, or the collection open when the
  /// level started. Chosen at a level start, and anew only when a collection was opened or
  /// closed since: the board on screen always comes from the source in use.
  [[nodiscard]] LevelSource& levelSource() noexcept { return *source_; }
  [[nodiscard]] const LevelSource& levelSource() const noexcept { return *source_; }
  /// Writes the steps taken so far in the standard move text to the clipboard and to
  /// "solutions/<level file name>.txt" in the data folder, says so under the board, and
  /// returns the text.
  std::string ExportSolution();
  /// Reads a collection file and makes it the one in play from the next level start on; its
  /// skipped levels go to the log. False, with `error` saying why, when it has nothing to play.
  static bool OpenCollection(const std::string& file, std::string& error);

  // ---- The level in play, kept across a reload or a new start ---------------------------------
  /// The level being played and its moves are kept in the data folder (LevelInPlay) from
  /// frame to frame, for the game's next start; the window and the browser page keep them, the
  /// headless driver and the tests do not unless they ask.
  static bool keepsLevelInPlay;
  /// A record taken at the game's start: the level it names, once its board stands, gets its
  /// moves back when the record fits it (else the log says why and the level starts afresh).
  static std::optional<LevelInPlay> resume;
  /// The level set in play as the record names it: "packs", or "collection <name>".
  [[nodiscard]] std::string levelSetName() const;

  // ---- For the driver, tests and benchmarks -------------------------------------------------
  /// True once the pieces of the last level start stand (its build routine has run).
  [[nodiscard]] bool boardBuilt() const noexcept { return boardBuilt_; }
  /// World position of a map cell on the current board (offset included).
  [[nodiscard]] engine::Vec3 cellPosition(int row, int column) const;
  /// The map cell under a world position on the current board (nearest cell).
  [[nodiscard]] std::pair<int, int> cellAt(engine::Vec3 world) const;

 private:
  /// Creates every piece of `currentLeveldatabyline`; `widenBounds` for the first build only.
  void buildPieces(bool widenBounds);
  /// Where the current board stands, for its builder.
  [[nodiscard]] BoardBuilder::Place boardPlace() const;
  void applyView(bool threeD);
  /// Moves the camera (the top-down view also widens it) until the whole board's screen box lies
  /// inside BoardArea; leaves it alone when it already does.
  void fitBoardIntoArea(engine::Camera& camera);
  /// Fits the standing board again when the screen changed shape since it was last fitted (a
  /// resized window, a turned phone). Only the camera moves; a solved board keeps the
  /// celebration's camera, and the next board is fitted to the new shape anyway.
  void refitOnResize();

  // The display's share of a level start (closing its popups, its title).
  void ResetHud();
  void SetHudTitle(const std::string& title);
  // The ad placements' share of the level scene's start.
  void HideBannerAd();
  void RequestInterstitialAd();
  // Moving on to the next level shows an interstitial when one is ready, else asks for one.
  void ShowInterstitialAd();

  /// Tints the chosen box and the boxes of a deadlock; the others take their own colour.
  void markBoxes();
  engine::Routine hideRefusal();
  /// Pulses the undo button while the board is in a deadlock.
  engine::Routine pulseUndo();
  /// Takes the warning's tables and its proof once they are there (every frame).
  void pollWarning();
  void tintUndo(bool lit);
  /// Starts building the current level's hint table beside the frames.
  void startHintTable();
  /// Takes the table and a hint's answer once they are there (every frame).
  void pollHint();
  struct HintResult {
    search::HintAnswer answer;
    std::optional<int> undos;
    bool partial = false;  // asked of the table while it was still building
  };
  /// Starts the answer for the board as it stands.
  void askHint();
  /// Shows an answer for the position it was asked on (or asks again when it came too early).
  void takeHint(HintResult result);
  /// The level's table is there: questions, the warning and an own level's proof use it, and
  /// the next level's table is built ahead.
  void takeTable(std::shared_ptr<const search::HintTable> table);
  /// Beside a whole table, on a thread: builds the table of the level after this one within
  /// what the budget leaves, so that its first hints are look-ups too.
  void buildNextTable();
  /// Drops the table built ahead (and its build), giving the questions the whole budget again.
  void forgetNextTable();
  void showHint();
  /// Once the table is there: an own level whose best is not proved yet takes the table's
  /// distance of its start, or has the solver prove it when the table cannot tell.
  void proveBest(const search::HintTable& table);
  /// Keeps the end of an own level's proof in the collection's record.
  void keepProof(std::int32_t level, std::optional<std::int32_t> moves, const std::string& how);

  /// Writes the record of the level in play when its moves changed since the last frame.
  void keepLevelInPlay();
  /// The level in play is over (solved, or left for the menu): its record goes.
  void forgetLevelInPlay();
  /// Gives the board that just stood the moves of `resume`, when it names this level.
  void restoreLevelInPlay();

  /// Makes the source of `openCollection` (the packs without one) unless it is in use already.
  void chooseSource();

  bool boardBuilt_ = false;
  bool firstBoard_ = true;                  ///< no board has stood in this scene yet
  std::pair<int, int> fittedScreen_{0, 0};  ///< the screen size the camera was last fitted for
  std::unique_ptr<LevelSource> source_ =
      std::make_unique<PackLevelSource>(levelBestSteps2, levelStars2, OriginalLevelBestMove2);
  const OwnCollection* sourceFor_ = nullptr;  ///< the collection source_ plays; null for the packs
  engine::RoutineHandle buildRoutine_ = 0;
  engine::RoutineHandle refusalRoutine_ = 0;
  engine::RoutineHandle undoPulse_ = 0;
  std::optional<engine::Color> undoColor_;           // the undo button's own colour
  DeadlockWarning warning_;                          // the current level's deadlock checks
  std::optional<engine::Color> boxColor_;            // a box's own colour, before any mark
  std::vector<const engine::GameObject*> glowHeld_;  // named boxes on targets whose glow is held back
  search::Hint hint_;
  std::shared_ptr<search::HintTableBuild> building_;  // the table tableBuild_ builds
  engine::SlicedTask<std::shared_ptr<const search::HintTable>> tableBuild_;
  engine::SlicedTask<HintResult> hintAsk_;
  std::shared_ptr<const search::HintAsk> asking_;  // the question hintAsk_ works on, between frames
  std::string hintAskedOn_;                        // the step history the pending hint was asked on
  bool hintWaits_ = false;  // a hint's search had too little memory beside the build: it waits for the table
  std::optional<rules::Board> levelStart_;  // the board the table was built from
  std::int32_t tableLevel_ = 0;             // and its level
  // The next level's table, built ahead on a thread once this level's is whole.
  engine::SlicedTask<std::shared_ptr<const search::HintTable>> nextBuild_;
  std::optional<rules::Board> nextBoard_;               // the board nextBuild_ builds for
  std::shared_ptr<const search::HintTable> nextTable_;  // its table, once whole
  /// A table built ahead gets at least this much of the budget, else none is built.
  static constexpr std::size_t kNextTableMinBytes = std::size_t{32} << 20;
  struct ProofResult {
    std::optional<std::int32_t> moves;  // nothing: no proof within the budget
    std::string message;
  };
  engine::SlicedTask<ProofResult> bestProof_{engine::SlicedTask<ProofResult>::kSideThreads};
  std::int32_t proofLevel_ = 0;  // the level bestProof_ proves
  LevelInPlay kept_;             // what the record of the level in play holds now (level 0: nothing yet)
};

}  // namespace quillon
