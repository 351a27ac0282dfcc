/*
 * Finds buttons on the UI canvas and turns taps, key presses and waits into pointer and key input,
 * one frame at a time. With a backend, Tap() sets the phase and point, then runs frames whose
 * script calls Drive() to pass them on; queued steps are not reached in that mode. Without one,
 * Drive() works through the step queue from the front, and a press in progress is finished before
 * the next step is looked at. The steadiness count is shared by the waiting steps, so it is
 * cleared whenever the target is lost or a wait succeeds.
 */
#include "sim/tap_driver.h"

#include <algorithm>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_button.h"
#include "platform/toolkit/ui_canvas.h"

namespace netcord {

namespace {

// The far edges are excluded: on a screen 100 wide, x = 99.5 is on it and x = 100 is not.
bool OnScreen(const UiCanvas& canvas, glm::vec2 p) {
  return p.x >= 0.0f && p.y >= 0.0f && p.x < canvas.screenWidth() && p.y < canvas.screenHeight();
}

float Distance2(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

std::string ButtonQuery::Describe() const {
  std::string text = "\"" + sprite + "\"";
  if (tag) text += " tag " + std::to_string(*tag);
  if (near) text += " near (" + std::to_string(int(near->x)) + ", " + std::to_string(int(near->y)) + ")";
  return text;
}

TapDriver::TapDriver(HeadlessBackend& backend) : backend_(&backend) {
  // The script holds this driver's address, so the driver must outlive the frames the backend runs
  // with it.
  backend.script = [this](Engine& engine, Input& input) { Drive(engine, input); };
}

std::vector<UiButton*> TapDriver::FindAll(const UiCanvas& canvas, const ButtonQuery& query) {
  std::vector<UiButton*> found;
  for (UiButton* button : canvas.buttons()) {
    const AtlasFrame* frame = button->normalFrame();
    if (!frame || frame->name != query.sprite) continue;
    if (query.tag && button->tag != *query.tag) continue;
    if (!button->acceptsTouches() || button->alpha() <= 0.0f) continue;
    const glm::vec2 centre = button->screenRect().center();
    // What a finger at the centre would reach: another button in front wins the touch.
    if (!OnScreen(canvas, centre) || canvas.ButtonAt(centre) != button) continue;
    found.push_back(button);
  }
  if (query.near) {
    const glm::vec2 p = *query.near;
    // Stable, so buttons equally far from the point keep the canvas order.
    std::stable_sort(found.begin(), found.end(), [p](const UiButton* a, const UiButton* b) {
      return Distance2(a->screenRect().center(), p) < Distance2(b->screenRect().center(), p);
    });
  }
  return found;
}

UiButton* TapDriver::Find(const UiCanvas& canvas, const ButtonQuery& query) {
  std::vector<UiButton*> found = FindAll(canvas, query);
  return found.empty() ? nullptr : found.front();
}

UiButton* TapDriver::Find(Engine& engine, const ButtonQuery& query) {
  UiCanvas* canvas = engine.FindSystem<UiCanvas>();
  return canvas ? Find(*canvas, query) : nullptr;
}

bool TapDriver::Tap(const ButtonQuery& query) {
  if (!backend_) {
    Log::Error("Tap driver: a synchronous tap needs a headless backend");
    return false;
  }
  UiButton* button = Find(backend_->engine(), query);
  if (!button) {
    Log::Warning("Tap driver: no button {} can be tapped now", query.Describe());
    return false;
  }
  // Read once before any frame runs: press and release then share one place, and the button is not
  // touched again after its handler may have run.
  point_ = button->screenRect().center();
  phase_ = Phase::Down;
  heldFrames_ = 0;
  // Down for kHoldFrames frames, then up on the next.
  for (int i = 0; i < kHoldFrames; ++i) backend_->RunFrame();
  phase_ = Phase::Up;
  backend_->RunFrame();
  tapped_.push_back(query.sprite);
  return true;
}

bool TapDriver::TapWhenReady(const ButtonQuery& query, long maxFrames) {
  if (!backend_) return false;
  Engine& engine = backend_->engine();
  // With maxFrames 0 no frame is run here, and Tap() still makes its one attempt, logging if the
  // button is absent.
  for (long i = 0; i < maxFrames && !Find(engine, query); ++i) backend_->RunFrame();
  return Tap(query);
}

void TapDriver::PressBack() {
  // The flag lasts until the next Drive(), which turns it into one Escape press; with a backend
  // that is the frame run here.
  backNow_ = true;
  if (backend_) backend_->RunFrame();
}

void TapDriver::Queue(ButtonQuery query) { steps_.push_back({StepKind::Tap, std::move(query)}); }

void TapDriver::QueueBack() { steps_.push_back({StepKind::Back, std::nullopt}); }

void TapDriver::QueueWaitFor(ButtonQuery query) { steps_.push_back({StepKind::WaitFor, std::move(query)}); }

void TapDriver::QueueWaitForSight(std::string spriteOrText) {
  steps_.push_back({StepKind::WaitForSight, ButtonQuery(std::move(spriteOrText))});
}

bool TapDriver::StandsStill(const UiObject* object, glm::vec2 centre, int frames) {
  // The limit is a squared distance, so half a pixel. The place is compared with where the count
  // began, not with the last frame, so a slow drift still restarts the count once it adds up.
  if (object != candidate_ || Distance2(centre, candidatePoint_) > 0.25f) {
    candidate_ = object;
    candidatePoint_ = centre;
    steadyFrames_ = 0;
  } else {
    ++steadyFrames_;
  }
  // The first sighting counts as 0: with frames = 3 the answer is true on the fourth frame in a
  // row.
  if (steadyFrames_ < frames) return false;
  // Forgotten on success, so a following step on the same object has to count afresh.
  candidate_ = nullptr;
  steadyFrames_ = 0;
  return true;
}

void TapDriver::EndWait(Engine& engine) {
  steps_.pop_front();
  if (!steps_.empty() && steps_.front().kind == StepKind::Quit) {
    steps_.pop_front();
    engine.Quit();
  }
}

void TapDriver::QueueQuit() { steps_.push_back({StepKind::Quit, std::nullopt}); }

bool TapDriver::Drive(Engine& engine, Input& input) {
  if (backNow_) {
    input.PressKey(Key::Escape);
    backNow_ = false;
  }
  if (backend_) {
    // Synchronous: Tap() sets the phase around the frames it runs.
    input.SetPointer(point_, phase_ == Phase::Down);
    return true;
  }

  if (phase_ == Phase::Down) {
    // The pressing frame already counted as 1, so with kHoldFrames = 1 this call makes it 2 and
    // releases.
    if (++heldFrames_ <= kHoldFrames) {
      input.SetPointer(point_, true);
    } else {
      phase_ = Phase::Up;
      input.SetPointer(point_, false);
    }
    return true;
  }
  if (steps_.empty()) return false;

  Step& step = steps_.front();
  // Needs no target, so it is taken on the first frame it reaches the front.
  if (step.kind == StepKind::Back) {
    input.PressKey(Key::Escape);
    steps_.pop_front();
    tapped_.push_back("back key");
    input.SetPointer(point_, false);
    return true;
  }
  if (step.kind == StepKind::Quit) {
    steps_.pop_front();
    engine.Quit();
    return false;
  }
  UiCanvas* canvas = engine.FindSystem<UiCanvas>();
  if (step.kind == StepKind::WaitForSight) {
    // Only looked at: the pointer stays with whoever else drives it.
    const UiObject* seen = canvas ? canvas->OnScreen(step.button->sprite) : nullptr;
    if (!seen) {
      candidate_ = nullptr;
      steadyFrames_ = 0;
    } else if (StandsStill(seen, seen->screenRect().center(), kSightSteadyFrames)) {
      EndWait(engine);
    }
    return false;
  }
  UiButton* button = canvas ? Find(*canvas, *step.button) : nullptr;
  if (!button) {
    // Not on the screen yet: the pointer stays with whoever else drives it.
    candidate_ = nullptr;
    steadyFrames_ = 0;
    return false;
  }
  const glm::vec2 centre = button->screenRect().center();
  if (!StandsStill(button, centre, kSteadyFrames)) {
    // Up while waiting, so that the press is a fresh one.
    input.SetPointer(centre, false);
    return true;
  }
  if (step.kind == StepKind::WaitFor) {
    EndWait(engine);
    input.SetPointer(centre, false);
    return true;
  }
  point_ = centre;
  phase_ = Phase::Down;
  heldFrames_ = 1;
  // Copied before the pop, because step refers to the queue's front element and dies with it.
  tapped_.push_back(step.button->sprite);
  steps_.pop_front();
  input.SetPointer(point_, true);
  return true;
}

}  // namespace netcord
