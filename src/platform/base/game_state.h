#pragma once
// Everything one game keeps from scene to scene: the random generator, the next match's
// parameters, the profile, the league, the running tournament, where the files go. The game's
// parts still reach their own piece by its usual name (Random::Range, PlayerSettings::instance(),
// MatchController::InitParameters(), DeviceSettings::Current()); each of those looks it up in the
// current game state, where it is made on first use.
//
// One process plays one game in the process's own state. A second game beside it (the last
// point played again while the match waits, a test) has a GameState of its own and makes it
// current while it runs:
//
//   GameState replayState;
//   GameState::Scope in(replayState);   // until the end of the block
//
// An Engine is given the game state it plays in and makes it current in every call into it,
// so frames of two engines can alternate freely. Main thread only, as the game is.

#include <cstddef>
#include <memory>
#include <vector>

namespace netcord {

class GameState {
 public:
  GameState() = default;
  // The pieces end in the reverse order of their making, with this state current.
  ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // The innermost Scope's state, else the process's own (made on first use, never ended).
  static GameState& Current();

  // This state's piece of type T, made with T() on first use.
  template <typename T>
  T& Get() {
    const size_t index = IndexOf<T>();
    if (Piece* piece = At(index)) return static_cast<Held<T>*>(piece)->value;
    auto made = std::make_unique<Held<T>>();
    T& value = made->value;
    Keep(index, std::move(made));
    return value;
  }
  // The piece if it was made (and not forgotten), else nullptr; makes nothing.
  template <typename T>
  T* Find() {
    Piece* piece = At(IndexOf<T>());
    return piece ? &static_cast<Held<T>*>(piece)->value : nullptr;
  }
  // Ends the piece; the next Get makes a new one.
  template <typename T>
  void Forget() {
    Drop(IndexOf<T>());
  }

  // Makes a state current until the scope ends, then puts the one before back.
  class Scope {
   public:
    explicit Scope(GameState& state);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GameState* previous_;
  };

 private:
  struct Piece {
    virtual ~Piece() = default;
  };
  template <typename T>
  struct Held final : Piece {
    T value{};
  };

  // One small number per piece type, the same in every state.
  static size_t NextIndex();
  template <typename T>
  static size_t IndexOf() {
    static const size_t index = NextIndex();
    return index;
  }
  Piece* At(size_t index) const { return index < pieces_.size() ? pieces_[index].get() : nullptr; }
  void Keep(size_t index, std::unique_ptr<Piece> piece);
  void Drop(size_t index);

  std::vector<std::unique_ptr<Piece>> pieces_;  // by type number
  std::vector<size_t> made_;                    // type numbers in the order of making
};

}  // namespace netcord
