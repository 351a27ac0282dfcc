#pragma once
// A finger for tests and automation: it finds a button the way a player does (by what it shows)
// and taps it through the pointer, the same path a real finger takes: the pointer goes down at
// the button's centre on one frame and comes up there on a later frame. Nothing calls a
// handler directly, so a tap that a player could not make (a hidden, disabled, covered or
// off-screen button) cannot be made here either.
//
// Two ways to use it:
//   - headless tests, synchronously:  TapDriver finger(backend); finger.Tap({"arcade-button.png"});
//     (the driver becomes the backend's script and runs the frames of each tap);
//   - the window or a long simulation, frame by frame: Queue(...) taps and call Drive(engine,
//     input) from the backend's script every frame; a queued tap waits until its button is on
//     the screen and has stopped moving (a slide between screens has ended).

#include <glm/glm.hpp>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace netcord {

class Engine;
class HeadlessBackend;
class Input;
class UiButton;
class UiCanvas;
class UiObject;

// Which button: the sprite it shows (its normal frame's file name) and, where a screen has
// several of that sprite, its tag or the point it is nearest to.
struct ButtonQuery {
  std::string sprite;
  std::optional<int> tag;
  std::optional<glm::vec2> near;  // screen pixels, y down

  ButtonQuery(std::string spriteName) : sprite(std::move(spriteName)) {}  // NOLINT: a sprite name is a query
  ButtonQuery(const char* spriteName) : sprite(spriteName) {}             // NOLINT
  ButtonQuery(std::string spriteName, int buttonTag) : sprite(std::move(spriteName)), tag(buttonTag) {}
  ButtonQuery(std::string spriteName, glm::vec2 point) : sprite(std::move(spriteName)), near(point) {}

  std::string Describe() const;
};

class TapDriver {
 public:
  // Frames the pointer stays down during a tap (at least one: the release comes on a later frame).
  static constexpr int kHoldFrames = 1;
  // Frames a queued tap's button must keep its place before it is tapped.
  static constexpr int kSteadyFrames = 3;
  // The same for something only looked at: a point line lasts a second, which a slow machine
  // may draw in few frames.
  static constexpr int kSightSteadyFrames = 1;

  // Frame by frame, from the caller's script.
  TapDriver() = default;
  // Synchronous: becomes `backend`'s script.
  explicit TapDriver(HeadlessBackend& backend);
  TapDriver(const TapDriver&) = delete;
  TapDriver& operator=(const TapDriver&) = delete;

  // The buttons a finger could tap now that match the query: shown, enabled, not transparent,
  // their centre on the screen and not covered there by a nearer button. With `near`, the
  // nearest first; otherwise in creation order.
  static std::vector<UiButton*> FindAll(const UiCanvas& canvas, const ButtonQuery& query);
  // The first of FindAll, or nullptr.
  static UiButton* Find(const UiCanvas& canvas, const ButtonQuery& query);
  static UiButton* Find(Engine& engine, const ButtonQuery& query);

  // --- synchronous (headless backend)
  // Presses the button at its centre, runs a frame, releases, runs a frame. False (logged, and
  // no frame run) when no such button can be tapped now.
  bool Tap(const ButtonQuery& query);
  // Runs frames until the button can be tapped (at most maxFrames), then taps it.
  bool TapWhenReady(const ButtonQuery& query, long maxFrames);
  // The back key (Escape) goes down for one frame, which is run.
  void PressBack();

  // --- frame by frame
  void Queue(ButtonQuery query);
  void QueueBack();
  // Waits, without tapping, until the button can be tapped and stands still.
  void QueueWaitFor(ButtonQuery query);
  // Waits until a sprite of this name (a panel, a banner: not only buttons), or else a text that
  // reads so, is on the screen and stands still; the pointer meanwhile stays with whoever else
  // drives it.
  void QueueWaitForSight(std::string spriteOrText);
  // Asks the engine to quit (the end of a scripted walk).
  void QueueQuit();
  // Sets this frame's pointer and keys. Returns whether the driver had something to do (the
  // caller may then leave the pointer alone).
  bool Drive(Engine& engine, Input& input);
  bool idle() const { return steps_.empty() && phase_ == Phase::Up; }
  // Queued taps not yet made.
  size_t pending() const { return steps_.size(); }
  // Taps made so far, with the sprite of each.
  const std::vector<std::string>& tapped() const { return tapped_; }

 private:
  enum class Phase { Up, Down };
  enum class StepKind { Tap, Back, WaitFor, WaitForSight, Quit };
  struct Step {
    StepKind kind = StepKind::Tap;
    std::optional<ButtonQuery> button;  // for Tap and WaitFor; what WaitForSight waits for
  };
  // Whether the object (a button or a sprite waited for) has kept its place over the frames
  // before this one; counts this frame.
  bool StandsStill(const UiObject* object, glm::vec2 centre, int frames);
  // A wait is over: the next step, when it is quit, is taken at once, so that the frame a
  // screenshot is taken of is the one the wait ended on.
  void EndWait(Engine& engine);

  HeadlessBackend* backend_ = nullptr;
  std::deque<Step> steps_;
  Phase phase_ = Phase::Up;
  glm::vec2 point_{0.0f};
  int heldFrames_ = 0;
  bool backNow_ = false;
  const UiObject* candidate_ = nullptr;
  glm::vec2 candidatePoint_{0.0f};
  int steadyFrames_ = 0;
  std::vector<std::string> tapped_;
};

}  // namespace netcord
