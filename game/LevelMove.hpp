/** @file The player figure: walk, push or blocked, the step history, gliding, animation flags, undo. */
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Math.hpp"
#include "engine/ParticleSystem.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "game/core/Board.hpp"

namespace quillon {

/**
 * One per level scene, reachable as `LevelMove::Instance`. The four Go operations decide walk,
 * push or blocked with the rules core (rules::Board, the occupancy grid of the board that
 * LevelControl built), append the step's letter to LevelControl's StepsHistory and set the
 * destination points; the per-frame step then glides the figure and the pushed box there at
 * `speed` units per second. Scene objects follow the grid: a push moves the box object that
 * stands on the grid cell, never the other way round.
 *
 * A step is only started while the figure is at rest (its position equals `pos`); callers
 * check it (isAtRest) before every Go call.
 */
class LevelMove : public engine::Component {
 public:
  /// The live figure; empty before one wakes and once its scene is gone.
  static engine::Ref<LevelMove> Instance;

  engine::Ref<engine::Animator> _animator;
  /// Height of the move probes relative to the pivot. The grid decides moves, so it is kept
  /// for scenes that read it (it does not change the rules).
  float modelOffset = -0.9f;
  engine::Vec3 pos{};                         ///< destination of the figure
  engine::Vec3 boxpos{};                      ///< destination of the box moved last
  engine::Ref<engine::GameObject> boxobject;  ///< the box moved last
  bool boxmove = false;                       ///< the step under way moves `boxobject`
  float speed = 6;                            ///< world units per second, figure and box alike
  bool RunCompleted = true;                   ///< this board's completion has not been handled yet
  engine::Ref<engine::AudioSource> SoundMoveBox, SoundLevelCompleted, SoundEnterLevel, LevelMusic;
  /// The celebration's confetti and its firework sounds (any may be absent).
  engine::Ref<engine::ParticleSystem> Confetti;
  engine::Ref<engine::AudioSource> SoundFireworkBang, SoundFireworkCrackle;

  void Awake() override;
  void Start() override;
  void Update() override;

  void GoRight();
  void GoLeft();
  void GoUp();
  void GoDown();
  /// Takes back the last step (LevelControl::Undo checks the input lock first). Right after a
  /// restart, with no step taken since, it brings back the board as it stood before it.
  void Undo();
  /// Plays the step taken back last once more; false when there is none or the figure glides.
  bool Redo();
  /// Steps taken back that Redo can play again, newest last (history letters).
  [[nodiscard]] const std::string& redoSteps() const noexcept { return redo_; }
  /// A restart kept the history it ended: one undo brings it back (until the next step).
  void RememberRestart(std::string history) { restarted_ = std::move(history); }
  [[nodiscard]] bool restartUndoable() const noexcept { return !restarted_.empty(); }
  /// The history a restart ended while one undo brings it back (empty otherwise).
  [[nodiscard]] const std::string& restartedHistory() const noexcept { return restarted_; }
  /// Brings back a board in play on the board that stands at its start: the history letters
  /// are played at once, each counted as the step it is, and redo and a restart's undo keep
  /// what they held. The caller has checked that the letters replay on this board as recorded.
  void Restore(const std::string& history, std::string redo, std::string restarted);
  /// Walks the path (solution letters), one pressed step at a time at the glide's pace; any
  /// new press stops it.
  void Follow(const std::string& letters);
  /// Drops the rest of a path being walked.
  void StopFollowing() { queued_.clear(); }
  /// A path is being walked.
  [[nodiscard]] bool following() const noexcept { return !queued_.empty(); }
  /// Before a level is read: destination (0, -100, 0), "walk" off, no press remembered.
  void Reset();
  /// A direction pressed while the figure glides: played when the glide ends, unless a newer
  /// one replaces it first or the input is locked by then.
  void Remember(rules::Direction d) { remembered_ = d; }
  /// One step asked for once (a swipe): played at the figure's next step when it is at rest,
  /// at the end of the glide otherwise; nothing while input is locked or no board stands.
  void RequestStep(rules::Direction d);
  /// The direction remembered for the end of the glide, if any.
  [[nodiscard]] std::optional<rules::Direction> remembered() const noexcept { return remembered_; }

  /// Starts the celebration routine (after a completion).
  void StartDancing();
  /// The celebration runs (from the completion until its popup opens).
  [[nodiscard]] bool celebrating() const noexcept { return celebrating_; }
  /// A tap during the celebration: the camera goes to its close-up and the popup opens now.
  void SkipCelebration() { skipCelebration_ = celebrating_; }
  /// Sets the input lock and starts the playback of the stored solution.
  void AutoSolving();
  /// The stored solution is being played back.
  [[nodiscard]] bool playingBack() const noexcept { return playbackPace_ > 0; }
  /// The playback's pace: 0 when none runs, 1 (a letter a second), 4, or kStraightToSolved.
  [[nodiscard]] int playbackPace() const noexcept { return playbackPace_; }
  /// A tap during the playback: 1x goes to 4x, 4x straight to the solved board.
  void SpeedUpPlayback();
  /// The pace at which the rest of a playback is applied in one frame.
  static constexpr int kStraightToSolved = 1000;

  // ---- The grid the moves are decided on -----------------------------------------------------
  /// A box piece and the cell it stands on.
  struct BoxPiece {
    rules::Cell cell;
    engine::Ref<engine::GameObject> object;
  };
  /// The board that now stands: its map rows and its box objects. Called by LevelControl
  /// after every build and restart.
  void SetBoard(const std::vector<std::string>& rows, std::vector<BoxPiece> boxes);
  /// No board stands (the old pieces were removed, the new ones are not built yet): every
  /// attempt is blocked and only turns the figure, and the box moved last reads empty.
  void ClearBoard();
  [[nodiscard]] const rules::Board& board() const noexcept { return board_; }
  [[nodiscard]] const std::vector<BoxPiece>& boxes() const noexcept { return boxes_; }

  /// The figure stands on `pos` (squared distance below 1e-10).
  [[nodiscard]] bool isAtRest() const;
  /// The box moved last stands on `boxpos`, or no box is moving.
  [[nodiscard]] bool isBoxAtRest() const;

 private:
  /// A step the player asked for: a new step drops what redo and a restart's undo kept.
  void go(rules::Direction d);
  /// The step itself, walk, push or blocked; true when the figure moves.
  bool move(rules::Direction d);
  void readMoveInput();
  /// A tap or click on the board (not on the display): the level controller's tap on its cell.
  void readTap();
  void setFacing(float degrees);
  [[nodiscard]] engine::GameObject* boxAt(rules::Cell cell) const;
  void moveBoxObject(rules::Cell from, rules::Cell to);

  rules::Board board_;
  std::vector<BoxPiece> boxes_;
  std::optional<rules::Direction> remembered_;
  std::string redo_;                     // history letters taken back, newest last
  std::string restarted_;                // the history a restart ended, while undoable
  std::deque<rules::Direction> queued_;  // the rest of a path being walked
  std::optional<engine::Vec2> pressAt_;  // where the press that may become a tap began
  // Per arrow key (right, left, up, down): it went down while input was accepted and is still
  // held, so it keeps walking; a key held since before a lock or a level start does not.
  std::array<bool, 4> armed_{};
  engine::RoutineHandle playbackRoutine_ = 0;  // the auto-solver's playback, when one runs
  int playbackPace_ = 0;
  bool celebrating_ = false;
  bool skipCelebration_ = false;
  engine::Routine celebrate();
  /// Plays the stored solution through the figure's own moves at the playback's pace.
  engine::Routine playSolution();
  /// Applies the rest of the stored solution from `index` at once, every piece on its cell.
  void finishPlayback(const std::string& solution, std::size_t index);
  void snapToDestinations();
  /// Plays history letters at once, each step counted, the figure and the boxes at rest after each.
  void playAtOnce(const std::string& history);
  /// One letter of a stored solution played as the player's step.
  void playLetter(char letter);
};

/// Scene step of a direction (2 units in x or z) and the figure's facing angle for it.
[[nodiscard]] engine::Vec3 sceneStep(rules::Direction d) noexcept;
[[nodiscard]] float facingAngle(rules::Direction d) noexcept;

}  // namespace quillon
