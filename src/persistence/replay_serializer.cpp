/*
 * Converts a recorded match to and from a single protobuf message whose frames are stored as four
 * parallel columns. Serialize turns the time and pointer columns into differences between
 * successive float bit patterns, and Deserialize adds them up again from the same starting values.
 * Both run Digest over the in-memory record, so reading can compare it only once the record is
 * rebuilt. Deserialize fills a local record and moves it to the caller after the last check, so a
 * refused file leaves the caller's record as it was.
 */
#include "persistence/replay_serializer.h"

#include <cstring>

#include "persistence/protobuf_log.h"
#include "replay_records.pb.h"

namespace netcord {

namespace {

// The raw bit pattern, not a numeric conversion: 1.0f gives 0x3F800000. Together with FromBits it
// brings a float back bit for bit.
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

// FNV-1a over the frames: a file whose columns were cut or changed does not match it.
uint64_t Digest(const ReplayRecord& r) {
  uint64_t h = 0xcbf29ce484222325ULL;
  // Takes all eight bytes of the value, lowest first by shifting, so the digest is the same
  // whatever the machine's byte order.
  auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xffu;
      h *= 0x100000001b3ULL;
    }
  };
  mix(r.frames.size());
  for (const ReplayFrame& f : r.frames) {
    mix(Bits(f.seconds));
    // Both coordinates share one 64-bit word, x in the upper half, so swapping them changes the
    // digest.
    mix((static_cast<uint64_t>(Bits(f.pointerX)) << 32) | Bits(f.pointerY));
    mix(f.buttons);
  }
  // The three event lists enter by length. Changing what is mixed, or its order, makes files
  // already written fail the comparison in Deserialize, so it calls for a new format version.
  mix(r.touches.size());
  mix(r.screens.size());
  mix(r.pauses.size());
  mix(r.randomState);
  return h;
}

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Equal frame numbers pass, as several events may fall in one frame. The frame count itself is
// allowed too: with 100 frames, an event at 100 passes and one at 101 does not.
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
  // Format and build version come from the record, not from the constants; Deserialize accepts the
  // file only if the caller filled both with this build's values.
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
  // The opening screen's frame number is not written; reading sets it to 0.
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
  // Deserialize must start from these same values. With an initial x of 1.0f (0x3F800000) and a
  // first frame at 2.0f (0x40000000), the stored difference is 8388608; a pointer at rest stores
  // 0. Differences need 64 bits, since two 32-bit patterns can lie further apart than a signed
  // 32-bit number holds.
  int64_t lastSeconds = 0, lastX = Bits(r.initialPointerX), lastY = Bits(r.initialPointerY);
  for (const ReplayFrame& f : r.frames) {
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
  m.set_digest(Digest(r));
  if (!m.SerializeToString(&out)) return Fail(error, "the recording could not be encoded");
  return true;
}

bool ReplaySerializer::Deserialize(std::string_view bytes, ReplayRecord& record, std::string* error) {
  // Comes before parsing, and also keeps the size within the int that ParseFromArray takes.
  if (bytes.size() > kMaxRecordBytes) return Fail(error, "larger than a recording may be");
  QuietProtobufLog();
  wire::ReplayModel m;
  // Protobuf can accept bytes that are no recording, so the magic number has to match as well.
  if (!m.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())) || m.magic() != kMagic) {
    return Fail(error, "not a recording (cut short or not this game's)");
  }
  if (m.formatversion() != kFormatVersion || m.buildversion() != BuildVersion()) {
    return Fail(error, "made by build " + m.buildversion() + " (format " + std::to_string(m.formatversion()) +
                           "); this is build " + BuildVersion() + " (format " + std::to_string(kFormatVersion) +
                           ") and plays only its own recordings");
  }
  const size_t frames = m.framecount();
  // Checked before the frames are allocated, so a count in the file cannot ask for more than the
  // limit.
  if (frames > kMaxFrames || static_cast<size_t>(m.framesecondsbits_size()) > kMaxFrames) {
    return Fail(error, "holds " + std::to_string(std::max<size_t>(frames, m.framesecondsbits_size())) +
                           " frames, more than the " + std::to_string(kMaxFrames) + " a recording may hold");
  }
  // The frame loop reads all four columns with one index, so their lengths must agree before it
  // runs.
  if (static_cast<size_t>(m.framesecondsbits_size()) != frames || static_cast<size_t>(m.pointerxbits_size()) != frames ||
      static_cast<size_t>(m.pointerybits_size()) != frames || static_cast<size_t>(m.buttons_size()) != frames) {
    return Fail(error, "cut short: its frame columns do not hold the " + std::to_string(frames) + " frames it names");
  }
  // One limit for the three lists together: 300,000 touches and 100,000 screen changes just fit,
  // and one pause more is refused.
  if (static_cast<size_t>(m.touches_size()) + m.screens_size() + m.pauses_size() > kMaxSparseEvents) {
    return Fail(error, "holds more touches, screen changes or pauses than a recording may");
  }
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
  r.screen = {0, m.screen().width(), m.screen().height(), m.screen().dpi()};
  r.initialPointerX = m.initialpointerx();
  r.initialPointerY = m.initialpointery();
  r.initialPointerDown = m.initialpointerdown();
  r.frames.resize(frames);
  int64_t s = 0, x = Bits(r.initialPointerX), y = Bits(r.initialPointerY);
  for (size_t i = 0; i < frames; ++i) {
    const int idx = static_cast<int>(i);
    // Unsigned sums: a forged difference wraps instead of overflowing; a float is 32 bits.
    s = static_cast<int64_t>(static_cast<uint64_t>(s) + static_cast<uint64_t>(m.framesecondsbits(idx)));
    x = static_cast<int64_t>(static_cast<uint64_t>(x) + static_cast<uint64_t>(m.pointerxbits(idx)));
    y = static_cast<int64_t>(static_cast<uint64_t>(y) + static_cast<uint64_t>(m.pointerybits(idx)));
    // The low 32 bits of each running sum are the float's pattern: 0x3F800000 plus 8388608 gives
    // 0x40000000, which is 2.0f again.
    r.frames[i] = {FromBits(static_cast<uint32_t>(s)), FromBits(static_cast<uint32_t>(x)),
                   FromBits(static_cast<uint32_t>(y)), m.buttons(idx)};
  }
  for (const auto& t : m.touches()) {
    if (t.phase() < 0 || t.phase() > 4) return Fail(error, "holds a touch of an unknown phase");
  }
  for (const auto& w : m.screens()) {
    // Both sides may be 1 to 16384 inclusive; the opening screen below is held to the same bounds.
    if (w.width() < 1 || w.height() < 1 || w.width() > 16384 || w.height() > 16384) return Fail(error, "holds an impossible screen size");
  }
  if (m.screen().width() < 1 || m.screen().height() < 1 || m.screen().width() > 16384 || m.screen().height() > 16384) {
    return Fail(error, "holds an impossible screen size");
  }
  for (const auto& t : m.touches()) r.touches.push_back({t.frame(), t.fingerid(), t.phase(), t.x(), t.y(), t.dx(), t.dy()});
  for (const auto& w : m.screens()) r.screens.push_back({w.frame(), w.width(), w.height(), w.dpi()});
  for (const auto& p : m.pauses()) r.pauses.push_back({p.frame(), p.paused()});
  if (!FrameOrdered(r.touches, frames) || !FrameOrdered(r.screens, frames) || !FrameOrdered(r.pauses, frames)) {
    return Fail(error, "its touches, screen changes or pauses are out of order");
  }
  // Needs the frames, the random state and all three lists in place, since Digest reads them from
  // the rebuilt record.
  if (m.digest() != Digest(r)) return Fail(error, "cut short or damaged: its frames do not match their digest");
  record = std::move(r);
  return true;
}

}  // namespace netcord
