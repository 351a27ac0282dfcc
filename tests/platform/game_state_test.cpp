// A game's state: pieces made once per state, a scope that makes a state current and gives the
// one before back, and engines that each play in their own state however their frames alternate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/base/game_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace netcord {
namespace {

struct Tally {
  int value = 0;
};

TEST(GameState, EachStateMakesItsOwnPieceOnceAndRemakesItAfterForget) {
  GameState a;
  GameState b;
  EXPECT_EQ(a.Find<Tally>(), nullptr);
  a.Get<Tally>().value = 3;
  EXPECT_EQ(&a.Get<Tally>(), a.Find<Tally>());
  EXPECT_EQ(a.Get<Tally>().value, 3);
  // The other state has none until it asks, and then a fresh one.
  EXPECT_EQ(b.Find<Tally>(), nullptr);
  EXPECT_EQ(b.Get<Tally>().value, 0);
  a.Forget<Tally>();
  EXPECT_EQ(a.Find<Tally>(), nullptr);
  EXPECT_EQ(a.Get<Tally>().value, 0);
  EXPECT_EQ(b.Get<Tally>().value, 0);
}

TEST(GameState, ScopesNestAndPutTheStateBeforeThemBack) {
  GameState& process = GameState::Current();
  GameState outer;
  GameState inner;
  {
    GameState::Scope in(outer);
    EXPECT_EQ(&GameState::Current(), &outer);
    {
      GameState::Scope deeper(inner);
      EXPECT_EQ(&GameState::Current(), &inner);
    }
    EXPECT_EQ(&GameState::Current(), &outer);
  }
  EXPECT_EQ(&GameState::Current(), &process);
}

// Notes when it ends and which state was current then.
struct Ending {
  static inline std::vector<std::string>* journal = nullptr;
  static inline GameState* expected = nullptr;
  std::string name;
  ~Ending() {
    if (journal) journal->push_back(name + (&GameState::Current() == expected ? " in its state" : " elsewhere"));
  }
};
struct First : Ending {};
struct Second : Ending {};

TEST(GameState, PiecesEndLastMadeFirstWithTheirStateCurrent) {
  std::vector<std::string> journal;
  Ending::journal = &journal;
  {
    GameState state;
    Ending::expected = &state;
    state.Get<First>().name = "first";
    state.Get<Second>().name = "second";
  }
  Ending::journal = nullptr;
  EXPECT_EQ(journal, (std::vector<std::string>{"second in its state", "first in its state"}));
}

// Draws from the game's generator in every fixed step and keeps what it drew.
class Drawer : public Component {
 public:
  explicit Drawer(std::vector<uint32_t>& out) : out_(out) {}
  void FixedUpdate() override { out_.push_back(Random::NextU32()); }
  void Update() override { sawOwnState = &GameState::Current() == &engine().gameState(); }
  bool sawOwnState = false;

 private:
  std::vector<uint32_t>& out_;
};

// An engine in a game state of its own, its generator seeded.
struct SeededEngine {
  explicit SeededEngine(uint64_t seed) {
    GameState::Scope in(state);
    Random::Seed(seed);
    engine.RegisterScene("Draws", [this](Engine& e) { drawer = &e.CreateObject("drawer").AddComponent<Drawer>(draws); });
    engine.LoadSceneNow("Draws");
  }
  GameState state;
  Engine engine{state};
  HeadlessBackend backend{engine};
  std::vector<uint32_t> draws;
  Drawer* drawer = nullptr;
};

TEST(GameState, TwoEnginesSideBySideDrawAsEachWouldAlone) {
  std::vector<uint32_t> aloneA, aloneB;
  {
    SeededEngine a(7);
    a.backend.RunFrames(30);
    aloneA = a.draws;
  }
  {
    SeededEngine b(8);
    b.backend.RunFrames(30);
    aloneB = b.draws;
  }
  ASSERT_FALSE(aloneA.empty());
  ASSERT_NE(aloneA, aloneB);

  const Random::State process = Random::GetState();
  SeededEngine a(7);
  SeededEngine b(8);
  for (int frame = 0; frame < 30; ++frame) {
    a.backend.RunFrame();
    b.backend.RunFrame();
  }
  EXPECT_EQ(a.draws, aloneA);
  EXPECT_EQ(b.draws, aloneB);
  EXPECT_TRUE(a.drawer->sawOwnState);
  EXPECT_TRUE(b.drawer->sawOwnState);
  // Outside their calls the process's own game is current, its generator untouched.
  const Random::State after = Random::GetState();
  EXPECT_EQ(after.state, process.state);
  EXPECT_EQ(after.inc, process.inc);
}

}  // namespace
}  // namespace netcord
