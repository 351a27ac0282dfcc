#include "platform/base/game_state.h"

#include <algorithm>
#include <utility>

namespace netcord {

namespace {
GameState* current = nullptr;
}  // namespace

GameState::~GameState() {
  Scope in(*this);
  while (!made_.empty()) Drop(made_.back());
}

GameState& GameState::Current() {
  if (current) return *current;
  // Never ended: pieces stay usable while the process's statics go.
  static GameState* const process = new GameState();
  return *process;
}

size_t GameState::NextIndex() {
  static size_t next = 0;
  return next++;
}

void GameState::Keep(size_t index, std::unique_ptr<Piece> piece) {
  // A piece made while another was being made may have grown the table meanwhile.
  if (index >= pieces_.size()) pieces_.resize(index + 1);
  pieces_[index] = std::move(piece);
  made_.push_back(index);
}

void GameState::Drop(size_t index) {
  if (!At(index)) return;
  // Out of the table first: a piece ending may look up (and so remake) others, never itself.
  std::unique_ptr<Piece> ending = std::move(pieces_[index]);
  made_.erase(std::find(made_.begin(), made_.end(), index));
  ending.reset();
}

GameState::Scope::Scope(GameState& state) : previous_(current) { current = &state; }

GameState::Scope::~Scope() { current = previous_; }

}  // namespace netcord
