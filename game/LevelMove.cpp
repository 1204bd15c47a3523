/** @file The figure's moves, glide, animation flags, completion test, undo and the replay at once of a board in play,
 * decided on the rules core's grid. */
#include "game/LevelMove.hpp"

#include <algorithm>
#include <utility>

#include "engine/Input.hpp"
#include "engine/ScreenQuery.hpp"
#include "engine/Time.hpp"
#include "engine/World.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/LevelControl.hpp"
#include "settings/Settings.hpp"

namespace quillon {

using engine::Vec3;
using rules::Direction;

engine::Ref<LevelMove> LevelMove::Instance;

namespace {
// "At rest" is a squared distance below 1e-10 (a distance below 0.00001).
constexpr float kRestSquared = 1e-10f;

bool soundOn() {
  const auto* s = Settings::control.get();
  return s && s->IsSoundEnable;
}
}  // namespace

Vec3 sceneStep(Direction d) noexcept {
  switch (d) {
    case Direction::Right:
      return {2, 0, 0};
    case Direction::Left:
      return {-2, 0, 0};
    case Direction::Up:
      return {0, 0, 2};
    case Direction::Down:
      return {0, 0, -2};
  }
  return {};
}

float facingAngle(Direction d) noexcept {
  switch (d) {
    case Direction::Right:
      return 90;
    case Direction::Left:
      return 270;
    case Direction::Up:
      return 0;
    case Direction::Down:
      return 180;
  }
  return 0;
}

void LevelMove::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (&Instance->gameObject() != &gameObject()) {
    gameObject().world().Destroy(gameObject());
  }
}

void LevelMove::Start() {
  _animator = gameObject().GetComponentInChildren<engine::Animator>();
  if (auto* a = _animator.get()) a->SetBool("walk", false);
}

void LevelMove::Reset() {
  pos = {0, -100, 0};
  remembered_.reset();
  armed_.fill(false);
  // A playback belongs to the board it was bought for.
  if (playbackRoutine_) StopRoutine(playbackRoutine_);
  playbackRoutine_ = 0;
  playbackPace_ = 0;
  if (auto* a = _animator.get()) a->SetBool("walk", false);
}

bool LevelMove::isAtRest() const { return (transform().position() - pos).sqrMagnitude() < kRestSquared; }

bool LevelMove::isBoxAtRest() const {
  const auto* box = boxobject.get();
  return !box || (box->transform().position() - boxpos).sqrMagnitude() < kRestSquared;
}

void LevelMove::SetBoard(const std::vector<std::string>& rows, std::vector<BoxPiece> boxes) {
  board_ = rules::Board::parse(rows);
  boxes_ = std::move(boxes);
}

void LevelMove::ClearBoard() {
  board_ = rules::Board{};
  boxes_.clear();
  remembered_.reset();
  redo_.clear();
  restarted_.clear();
  queued_.clear();
  pressAt_.reset();
  armed_.fill(false);
  // The old boxes go only at the end of this frame; a completion test later in the same
  // frame must not see one of them as the box moved last.
  boxobject.reset();
}

void LevelMove::setFacing(float degrees) { transform().setEulerAngles({0, degrees, 0}); }

engine::GameObject* LevelMove::boxAt(rules::Cell cell) const {
  for (const auto& b : boxes_)
    if (b.cell == cell) return b.object.get();
  return nullptr;
}

void LevelMove::moveBoxObject(rules::Cell from, rules::Cell to) {
  for (auto& b : boxes_)
    if (b.cell == from) {
      b.cell = to;
      return;
    }
}

void LevelMove::GoRight() { go(Direction::Right); }
void LevelMove::GoLeft() { go(Direction::Left); }
void LevelMove::GoUp() { go(Direction::Up); }
void LevelMove::GoDown() { go(Direction::Down); }

void LevelMove::go(Direction d) {
  if (!move(d)) return;
  redo_.clear();
  restarted_.clear();
}

bool LevelMove::move(Direction d) {
  boxmove = false;
  LevelControl* control = LevelControl::control.get();
  const rules::Cell from = board_.player();
  const rules::Cell boxCell = from.moved(d);
  const rules::StepKind kind = board_.classify(d);
  if (kind != rules::StepKind::Blocked && control) {
    if (kind == rules::StepKind::Push && soundOn())
      if (auto* s = SoundMoveBox.get()) s->Play();
    engine::GameObject* box = kind == rules::StepKind::Push ? boxAt(boxCell) : nullptr;
    const auto step = board_.apply(d);
    pos += sceneStep(d);
    control->Steps += 1;
    control->StepsHistory += rules::historyLetter(*step);
    if (step->push) {
      moveBoxObject(boxCell, boxCell.moved(d));
      if (box) {
        boxobject = box;
        boxmove = true;
        boxpos = box->transform().position() + sceneStep(d);
      }
    }
  }
  // Last of all, in every case: a blocked attempt only turns the figure.
  setFacing(facingAngle(d));
  const bool moved = kind != rules::StepKind::Blocked && control;
  if (moved) control->BoardChanged();
  return moved;
}

bool LevelMove::Redo() {
  if (redo_.empty() || !isAtRest()) return false;
  queued_.clear();
  const auto step = rules::stepFromHistoryLetter(redo_.back());
  redo_.pop_back();
  return step && move(step->direction);
}

void LevelMove::Follow(const std::string& letters) {
  queued_.clear();
  for (char letter : letters)
    if (const auto d = rules::directionFromSolutionLetter(letter)) queued_.push_back(*d);
}

void LevelMove::Undo() {
  LevelControl* control = LevelControl::control.get();
  if (!control) return;
  // A request during a step is dropped, not queued.
  if (!isAtRest()) return;
  queued_.clear();
  if (control->Steps < 1) {
    // The board stands as the restart left it: the steps before it come back at once,
    // counted as they were.
    playAtOnce(std::exchange(restarted_, std::string{}));
    redo_.clear();
    return;
  }
  boxmove = false;
  const auto last = static_cast<std::size_t>(control->Steps - 1);
  const char letter = last < control->StepsHistory.size() ? control->StepsHistory[last] : '\0';
  if (const auto step = rules::stepFromHistoryLetter(letter)) {
    const Direction d = step->direction;
    pos -= sceneStep(d);
    if (step->push) {
      // The box stands in front of the figure, in the push direction; it follows the figure
      // back into the cell the figure is leaving.
      const rules::Cell boxCell = board_.player().moved(d);
      if (board_.hasBox(boxCell)) {
        if (engine::GameObject* box = boxAt(boxCell)) {
          boxobject = box;
          boxmove = true;
          boxpos = box->transform().position() - sceneStep(d);
        }
        moveBoxObject(boxCell, board_.player());
      }
    }
    board_.undo(*step);
    setFacing(facingAngle(d));
    redo_ += letter;
  }
  control->Steps -= 1;
  control->StepsHistory.resize(static_cast<std::size_t>(std::max(control->Steps, 0)));
  control->BoardChanged();
}

void LevelMove::playAtOnce(const std::string& history) {
  for (char letter : history)
    if (const auto step = rules::stepFromHistoryLetter(letter)) {
      move(step->direction);
      snapToDestinations();
    }
}

void LevelMove::Restore(const std::string& history, std::string redo, std::string restarted) {
  playAtOnce(history);
  // An undo left the figure facing the way of the step it took back.
  if (!redo.empty())
    if (const auto step = rules::stepFromHistoryLetter(redo.back())) setFacing(facingAngle(step->direction));
  redo_ = std::move(redo);
  restarted_ = std::move(restarted);
}

void LevelMove::readTap() {
  using engine::Input;
  LevelControl& control = *LevelControl::control;
  // A press on the display is the display's; one on the board may become a tap when it ends
  // where it began (a swipe travels).
  for (const engine::Vec2 at : engine::ScreenQuery::PressesThisFrame())
    pressAt_ = engine::EventSystem::hit(gameObject().world(), at) ? std::nullopt : std::optional<engine::Vec2>(at);
  std::optional<engine::Vec2> releasedAt;
  for (const engine::Touch& t : Input::touches())
    if (t.phase == engine::TouchPhase::Ended) releasedAt = t.position;
  if (!releasedAt && Input::GetMouseButtonUp(0)) releasedAt = Input::mousePosition();
  if (!releasedAt || !pressAt_) return;
  const engine::Vec2 from = *std::exchange(pressAt_, std::nullopt);
  const float slack = std::max(12.0f, 0.02f * static_cast<float>(Input::screenHeight()));
  const engine::Vec2 travel{releasedAt->x - from.x, releasedAt->y - from.y};
  if (travel.x * travel.x + travel.y * travel.y > slack * slack) return;
  if (celebrating_ || playingBack()) return;
  control.TapScreen(*releasedAt);
}

void LevelMove::RequestStep(Direction d) {
  LevelControl* control = LevelControl::control.get();
  if (!control || !control->IsGameMode || !control->boardBuilt() || control->inputLocked()) return;
  remembered_ = d;  // the oldest candidate of the figure's next step, at rest or after the glide
}

void LevelMove::readMoveInput() {
  using engine::Input;
  using engine::Key;
  struct Arrow {
    Key key;
    Direction direction;
  };
  static constexpr Arrow kArrows[] = {{Key::Right, Direction::Right},
                                      {Key::Left, Direction::Left},
                                      {Key::Up, Direction::Up},
                                      {Key::Down, Direction::Down}};
  LevelControl& control = *LevelControl::control;
  const bool locked = control.inputLocked();
  for (std::size_t i = 0; i < armed_.size(); ++i) {
    if (!Input::GetKey(kArrows[i].key))
      armed_[i] = false;
    else if (Input::GetKeyDown(kArrows[i].key) && !locked)
      armed_[i] = true;
  }
  if (locked) {
    remembered_.reset();
    queued_.clear();
  }
  // Any new press stops a path being walked.
  const bool pressed =
      std::any_of(std::begin(kArrows), std::end(kArrows), [](const Arrow& a) { return Input::GetKeyDown(a.key); }) ||
      control.rightButtonPress || control.leftButtonPress || control.upButtonPress || control.downButtonPress ||
      remembered_;
  if (pressed) queued_.clear();

  // Every candidate runs only while the figure is at rest, so a step started by one of them
  // silences the rest of the frame, while a blocked one lets the next candidate try. The
  // press remembered during the last glide comes first: it is the oldest.
  std::optional<Direction> started;
  const auto attempt = [&](Direction d) {
    if (!isAtRest()) return;
    go(d);
    if (!isAtRest()) started = d;
  };
  if (!locked && !queued_.empty() && isAtRest()) {
    const Direction next = queued_.front();
    queued_.pop_front();
    attempt(next);
    // The board is not what the path was found on any more: the rest of it is dropped.
    if (!started) queued_.clear();
  }
  if (!locked) {
    if (remembered_ && isAtRest()) attempt(*std::exchange(remembered_, std::nullopt));
    for (std::size_t i = 0; i < armed_.size(); ++i)
      if (armed_[i]) attempt(kArrows[i].direction);
  }
  if (Input::GetKeyDown(Key::U) && isAtRest()) control.Undo();
  if (Input::GetKeyDown(Key::Y) && isAtRest()) control.Redo();
  if (Input::GetKeyDown(Key::H)) control.RequestHint();
  if (Input::GetKeyDown(Key::N) && isAtRest()) {
    engine::GameObject* popup = gameObject().world().Find("Msg_LevelCompleted");
    if (popup && popup->activeInHierarchy()) {
      popup->SetActive(false);
      control.NextLevel();
      return;  // a new level start has reset the figure; this frame moves nothing more
    }
  }
  if (!locked) {
    if (control.rightButtonPress) attempt(Direction::Right);
    if (control.leftButtonPress) attempt(Direction::Left);
    if (control.upButtonPress) attempt(Direction::Up);
    if (control.downButtonPress) attempt(Direction::Down);
    // A key that went down while the figure glides waits for the end of the glide; the
    // newest press wins.
    for (const Arrow& a : kArrows)
      if (Input::GetKeyDown(a.key) && !isAtRest() && started != a.direction) remembered_ = a.direction;
  }
}

void LevelMove::Update() {
  LevelControl* control = LevelControl::control.get();
  if (!control || !control->IsGameMode) return;

  if (celebrating_) {
    using engine::Input;
    const bool touched = std::any_of(Input::touches().begin(), Input::touches().end(),
                                     [](const engine::Touch& t) { return t.phase == engine::TouchPhase::Began; });
    if (touched || Input::GetMouseButtonDown(0) || Input::GetKeyDown(engine::Key::Space) ||
        Input::GetKeyDown(engine::Key::Return))
      SkipCelebration();
  }
  readMoveInput();
  readTap();

  // A playback sped up by a tap glides faster too, so its steps keep their order and rest.
  const float pace = playbackPace_ > 1 && playbackPace_ < kStraightToSolved ? static_cast<float>(playbackPace_) : 1.0f;
  const float maxDelta = speed * pace * engine::Time::deltaTime();
  if (boxmove)
    if (auto* box = boxobject.get())
      box->transform().setPosition(Vec3::moveTowards(box->transform().position(), boxpos, maxDelta));
  transform().setPosition(Vec3::moveTowards(transform().position(), pos, maxDelta));

  if (auto* a = _animator.get()) {
    if (isAtRest())
      a->SetBool("walk", false);
    else if (boxmove)
      a->SetBool("push", true);
    else
      a->SetBool("walk", true);
    if (boxmove && isBoxAtRest()) a->SetBool("push", false);
  }

  // A box must have moved and a step been taken: a board whose boxes all start on targets
  // is not solved before the first push, and a box of an earlier board (gone) cannot fire it.
  if (boxobject && control->Targets == control->Completed && isAtRest() && isBoxAtRest() && RunCompleted &&
      control->Steps >= 1)
    control->HandleCompletion();
}

}  // namespace quillon
