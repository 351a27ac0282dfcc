/*
 * Writes a recorded match as one protobuf message and reads it back under strict checks. Frames
 * travel as four parallel columns, with times and pointer positions stored as differences between
 * the bit patterns of successive floats, so they return bit for bit. Serialize fills the message
 * and adds the digest last. Deserialize tests size, parse, build, counts and digest before it
 * rebuilds the frames, then event order and plausible values, and hands the record over once all
 * of these pass.
 */
#include "persistence/replay_serializer.h"

#include <cmath>
#include <cstring>

#include "match/records/game_constants.h"
#include "match/records/match_records.h"
#include "match/records/player_inventory.h"
#include "persistence/protobuf_log.h"
#include "platform/engine/game_clock.h"
#include "replay_records.pb.h"

namespace netcord {

namespace {

// Copies the bit pattern rather than converting the value, so 1.0f gives 0x3F800000. memcpy does
// this without the undefined behaviour of reading a float through an integer pointer.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FromBits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// FNV-1a over the encoded recording without its digest: any byte changed, cut or forged (a
// clock, a seed, a frame) no longer matches it.
uint64_t Digest(wire::ReplayModel m) {
  // m is a copy, so clearing its digest leaves the caller's message intact. The reader can arrive
  // at the same hash because it encodes the parsed message again with the digest cleared, as the
  // writer did before there was one.
  m.clear_digest();
  const std::string bytes = m.SerializeAsString();
  uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // Without the cast a byte such as 0x80 would be sign-extended where char is signed and would
    // flip the upper 56 bits of h too.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

bool Finite(double v, double min, double max) { return std::isfinite(v) && v >= min && v <= max; }

// Empty when a match of this game could start from the record; else what could not.
std::string Implausible(const ReplayRecord& r) {
  const auto screenOk = [](int width, int height, float dpi) {
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384 && Finite(dpi, 0.0, 2000.0);
  };
  if (r.difficulty < PlayerInventory::EasyModeItem || r.difficulty > PlayerInventory::HardModeItem) {
    return "holds an unknown difficulty " + std::to_string(r.difficulty);
  }
  if (r.gameMode < GameModeArcade || r.gameMode > GameModeTournament) {
    return "holds an unknown game mode " + std::to_string(r.gameMode);
  }
  if (r.player1Flag < 0 || r.player1Flag >= GameConstants::kFlagCount || r.player2Flag < 0 ||
      r.player2Flag >= GameConstants::kFlagCount) {
    return "holds an unknown country flag";
  }
  constexpr double kMaxClock = 1e9;  // game seconds: some thirty years
  if (!Finite(r.clockTime, 0.0, kMaxClock) || !Finite(r.clockFixedTime, 0.0, kMaxClock) ||
      !Finite(r.clockRealTime, 0.0, kMaxClock) || r.clockFrameCount < 0 || r.clockFixedStepCount < 0) {
    return "holds a game clock out of range";
  }
  if (!Finite(r.clockAccumulator, 0.0, GameClock::kFixedDeltaTime)) return "holds a clock accumulator out of range";
  // The scenes set theirs (0 while paused); a clock nobody set runs at 1.
  if (r.clockTimeScale != 0.0f && r.clockTimeScale != 1.0f && r.clockTimeScale != GameConstants::kTimeScale) {
    // The comparisons are exact, which suits a float that is stored and returned unchanged; NaN
    // differs from all three values and ends up here.
    return "holds a time scale the game never sets";
  }
  if (!screenOk(r.screen.width, r.screen.height, r.screen.dpi)) return "holds an impossible screen size";
  for (const ReplayScreen& s : r.screens) {
    if (!screenOk(s.width, s.height, s.dpi)) return "holds an impossible screen size";
  }
  // Pointers may lie outside the window, even at negative positions; what is kept out is NaN,
  // infinity and values beyond a million pixels. Frame positions are rebuilt from raw bit
  // patterns, so any of these can turn up.
  constexpr double kMaxPixel = 1e6;
  const auto pointOk = [](float x, float y) { return Finite(x, -kMaxPixel, kMaxPixel) && Finite(y, -kMaxPixel, kMaxPixel); };
  if (!pointOk(r.initialPointerX, r.initialPointerY)) return "holds a pointer off any screen";
  for (const ReplayFrame& f : r.frames) {
    if (!Finite(f.seconds, 0.0, 3600.0)) return "holds a frame of an impossible length";
    if (!pointOk(f.pointerX, f.pointerY)) return "holds a pointer off any screen";
  }
  for (const ReplayTouch& t : r.touches) {
    if (t.phase < 0 || t.phase > 4) return "holds a touch of an unknown phase";
    if (!pointOk(t.x, t.y) || !pointOk(t.dx, t.dy)) return "holds a touch off any screen";
  }
  for (const ReplayPointerSample& p : r.pointerSamples) {
    if (!pointOk(p.x, p.y)) return "holds a pointer off any screen";
  }
  return {};
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Several events may share a frame, and an event may name the position just after the last frame.
// With 10 frames, the sequence 3, 3, 10 passes; a 2 after a 3 fails, and so does an 11. An empty
// list passes.
template <typename List>
bool FrameOrdered(const List& list, size_t frames) {
  uint32_t last = 0;
  for (const auto& e : list) {
    if (e.frame < last || e.frame > frames) return false;
    last = e.frame;
  }
  return true;
}

}  // namespace

std::string ReplaySerializer::BuildVersion() { return NETCORD_VERSION; }

bool ReplaySerializer::Serialize(const ReplayRecord& r, std::string& out, std::string* error) {
  if (r.frames.size() > kMaxFrames) return Fail(error, "more frames than a recording may hold");
  wire::ReplayModel m;
  m.set_magic(kMagic);
  // Version and build come from the record, not from this class. The caller has to set them to
  // kFormatVersion and BuildVersion(), since Deserialize accepts nothing else.
  m.set_formatversion(r.formatVersion);
  m.set_buildversion(r.buildVersion);
  m.set_player1flag(r.player1Flag);
  m.set_player2flag(r.player2Flag);
  m.set_difficulty(r.difficulty);
  m.set_gamemode(r.gameMode);
  m.set_tutorial(r.tutorial);
  m.set_rateoffered(r.rateOffered);
  m.set_randomstate(r.randomState);
  m.set_randominc(r.randomInc);
  wire::ReplayClockModel* clock = m.mutable_clock();
  clock->set_time(r.clockTime);
  clock->set_fixedtime(r.clockFixedTime);
  clock->set_realtime(r.clockRealTime);
  clock->set_accumulator(r.clockAccumulator);
  clock->set_framecount(r.clockFrameCount);
  clock->set_fixedstepcount(r.clockFixedStepCount);
  clock->set_timescale(r.clockTimeScale);
  wire::ReplayScreenModel* screen = m.mutable_screen();
  screen->set_width(r.screen.width);
  screen->set_height(r.screen.height);
  screen->set_dpi(r.screen.dpi);
  m.set_initialpointerx(r.initialPointerX);
  m.set_initialpointery(r.initialPointerY);
  m.set_initialpointerdown(r.initialPointerDown);
  m.set_framecount(static_cast<uint32_t>(r.frames.size()));
  const int n = static_cast<int>(r.frames.size());
  m.mutable_framesecondsbits()->Reserve(n);
  m.mutable_pointerxbits()->Reserve(n);
  m.mutable_pointerybits()->Reserve(n);
  m.mutable_buttons()->Reserve(n);
  // Seconds start from 0, so the first frame stores its full pattern; the pointer starts from its
  // initial position, so a pointer that has not moved stores 0. The variables are 64 bits wide
  // because the difference of two 32-bit patterns can be negative.
  int64_t lastSeconds = 0, lastX = Bits(r.initialPointerX), lastY = Bits(r.initialPointerY);
  for (const ReplayFrame& f : r.frames) {
    // Example: 1.0f then 2.0f are 0x3F800000 and 0x40000000, so the second entry is 0x800000, or
    // 8388608. Equal neighbours give 0.
    const int64_t s = Bits(f.seconds), x = Bits(f.pointerX), y = Bits(f.pointerY);
    m.add_framesecondsbits(s - lastSeconds);
    m.add_pointerxbits(x - lastX);
    m.add_pointerybits(y - lastY);
    m.add_buttons(f.buttons);
    lastSeconds = s;
    lastX = x;
    lastY = y;
  }
  for (const ReplayTouch& t : r.touches) {
    wire::ReplayTouchModel* w = m.add_touches();
    w->set_frame(t.frame);
    w->set_fingerid(t.fingerId);
    w->set_phase(t.phase);
    w->set_x(t.x);
    w->set_y(t.y);
    w->set_dx(t.dx);
    w->set_dy(t.dy);
  }
  for (const ReplayScreen& s : r.screens) {
    wire::ReplayScreenModel* w = m.add_screens();
    w->set_frame(s.frame);
    w->set_width(s.width);
    w->set_height(s.height);
    w->set_dpi(s.dpi);
  }
  for (const ReplayPause& p : r.pauses) {
    wire::ReplayPauseModel* w = m.add_pauses();
    w->set_frame(p.frame);
    w->set_paused(p.paused);
  }
  for (const ReplayPointerSample& p : r.pointerSamples) {
    wire::ReplayPointerSampleModel* w = m.add_pointersamples();
    w->set_frame(p.frame);
    w->set_at(p.at);
    w->set_x(p.x);
    w->set_y(p.y);
  }
  // Has to stay the last field set: one set later would be missing from the hash, and Deserialize
  // would refuse the result.
  m.set_digest(Digest(m));
  // SerializeToString replaces what out held; it does not append as ProtoSerializer does.
  if (!m.SerializeToString(&out)) return Fail(error, "the recording could not be encoded");
  return true;
}

bool ReplaySerializer::Deserialize(std::string_view bytes, ReplayRecord& record, std::string* error) {
  if (bytes.size() > kMaxRecordBytes) return Fail(error, "larger than a recording may be");
  QuietProtobufLog();
  wire::ReplayModel m;
  if (!m.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())) || m.magic() != kMagic) {
    return Fail(error, "not a recording (cut short or not this game's)");
  }
  // Tested ahead of the counts and the digest, so a recording from another build is reported as
  // that and not as damaged.
  if (m.formatversion() != kFormatVersion || m.buildversion() != BuildVersion()) {
    return Fail(error, "made by build " + m.buildversion() + " (format " + std::to_string(m.formatversion()) +
                           "); this is build " + BuildVersion() + " (format " + std::to_string(kFormatVersion) +
                           ") and plays only its own recordings");
  }
  const size_t frames = m.framecount();
  if (frames > kMaxFrames || static_cast<size_t>(m.framesecondsbits_size()) > kMaxFrames) {
    return Fail(error, "holds " + std::to_string(std::max<size_t>(frames, m.framesecondsbits_size())) +
                           " frames, more than the " + std::to_string(kMaxFrames) + " a recording may hold");
  }
  // The loop further down reads all four columns by one index, so each has to hold exactly the
  // named number of entries.
  if (static_cast<size_t>(m.framesecondsbits_size()) != frames || static_cast<size_t>(m.pointerxbits_size()) != frames ||
      static_cast<size_t>(m.pointerybits_size()) != frames || static_cast<size_t>(m.buttons_size()) != frames) {
    return Fail(error, "cut short: its frame columns do not hold the " + std::to_string(frames) + " frames it names");
  }
  if (static_cast<size_t>(m.touches_size()) + m.screens_size() + m.pauses_size() + m.pointersamples_size() >
      kMaxSparseEvents) {
    return Fail(error, "holds more touches, pointer samples, screen changes or pauses than a recording may");
  }
  // Digest copies and encodes the whole message, so it runs after the cheaper count tests.
  if (m.digest() != Digest(m)) return Fail(error, "cut short or damaged: it does not match its digest");
  ReplayRecord r;
  r.formatVersion = m.formatversion();
  r.buildVersion = m.buildversion();
  r.player1Flag = m.player1flag();
  r.player2Flag = m.player2flag();
  r.difficulty = m.difficulty();
  r.gameMode = m.gamemode();
  r.tutorial = m.tutorial();
  r.rateOffered = m.rateoffered();
  r.randomState = m.randomstate();
  r.randomInc = m.randominc();
  r.clockTime = m.clock().time();
  r.clockFixedTime = m.clock().fixedtime();
  r.clockRealTime = m.clock().realtime();
  r.clockAccumulator = m.clock().accumulator();
  r.clockFrameCount = static_cast<long>(m.clock().framecount());
  r.clockFixedStepCount = static_cast<long>(m.clock().fixedstepcount());
  r.clockTimeScale = m.clock().timescale();
  // The starting screen gets frame 0 here, because Serialize does not write a frame number for it.
  r.screen = {0, m.screen().width(), m.screen().height(), m.screen().dpi()};
  r.initialPointerX = m.initialpointerx();
  r.initialPointerY = m.initialpointery();
  r.initialPointerDown = m.initialpointerdown();
  r.frames.resize(frames);
  // The starting values have to match those in Serialize, and the initial pointer has to be in r
  // already.
  int64_t s = 0, x = Bits(r.initialPointerX), y = Bits(r.initialPointerY);
  for (size_t i = 0; i < frames; ++i) {
    const int idx = static_cast<int>(i);
    // Unsigned sums: a forged difference wraps instead of overflowing; a float is 32 bits.
    s = static_cast<int64_t>(static_cast<uint64_t>(s) + static_cast<uint64_t>(m.framesecondsbits(idx)));
    x = static_cast<int64_t>(static_cast<uint64_t>(x) + static_cast<uint64_t>(m.pointerxbits(idx)));
    y = static_cast<int64_t>(static_cast<uint64_t>(y) + static_cast<uint64_t>(m.pointerybits(idx)));
    // The casts keep the low 32 bits: 0x3F800000 plus a stored 8388608 gives 0x40000000, which is
    // 2.0f again.
    r.frames[i] = {FromBits(static_cast<uint32_t>(s)), FromBits(static_cast<uint32_t>(x)),
                   FromBits(static_cast<uint32_t>(y)), m.buttons(idx)};
  }
  // The braces fill members by position, so the order of values has to follow the declarations in
  // the record structs.
  for (const auto& t : m.touches()) r.touches.push_back({t.frame(), t.fingerid(), t.phase(), t.x(), t.y(), t.dx(), t.dy()});
  for (const auto& w : m.screens()) r.screens.push_back({w.frame(), w.width(), w.height(), w.dpi()});
  for (const auto& p : m.pauses()) r.pauses.push_back({p.frame(), p.paused()});
  for (const auto& p : m.pointersamples()) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(p.at() >= 0.0f && p.at() <= 1.0f)) return Fail(error, "holds a pointer sample outside its frame");
    r.pointerSamples.push_back({p.frame(), p.at(), p.x(), p.y()});
  }
  if (!FrameOrdered(r.touches, frames) || !FrameOrdered(r.screens, frames) || !FrameOrdered(r.pauses, frames) ||
      !FrameOrdered(r.pointerSamples, frames)) {
    return Fail(error, "its touches, pointer samples, screen changes or pauses are out of order");
  }
  if (const std::string why = Implausible(r); !why.empty()) return Fail(error, why);
  record = std::move(r);
  return true;
}

}  // namespace netcord
