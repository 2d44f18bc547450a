/*
 * Turns a Replay into bytes and back with two small helpers: Writer appends fields to a string,
 * Reader takes them off a view and remembers a failed read. Encode builds the body first, since
 * the header needs its length and the tail its digest. Decode works from the outside in: size,
 * magic, version, length and digest, then the body field by field, with checks on values that
 * playback relies on. EncodeBody and Decode must go through the same fields in the same order, as
 * nothing in the bytes says which field comes next.
 */
#include "gameplay/replay/ReplayFile.h"

#include <cmath>
#include <cstring>

#include "engine/Application.h"
#include "engine/BitCast.h"
#include "engine/Crypto.h"
#include "engine/Files.h"

namespace replay {

namespace {

constexpr char kMagic[8] = {'T', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Magic, U16 version and U32 body length: 8 + 2 + 4 = 14 bytes. With the 32 bytes of digest behind
// the body, a file under 46 bytes cannot be whole.
constexpr std::size_t kHeader = sizeof(kMagic) + 2 + 4;
constexpr std::size_t kDigest = 32;
// Both Text methods keep to this. The length is stored in one byte, so a limit above 255 would
// need a wider length field.
constexpr std::size_t kMaxVersionText = 64;

// The byte order is the same on any machine, as Le takes the bytes out by shifts. Signed and
// floating values pass through an unsigned integer of their own width, so their exact bits are
// kept.
class Writer {
 public:
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Le(v, 2); }
  void U32(std::uint32_t v) { Le(v, 4); }
  void U64(std::uint64_t v) { Le(v, 8); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) { U32(engine::BitCast<std::uint32_t>(v)); }
  void F64(double v) { U64(engine::BitCast<std::uint64_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  // Text over the limit is cut to its first 64 bytes, so a longer one does not come back whole
  // from Decode.
  void Text(const std::string& s) {
    const std::size_t n = std::min(s.size(), kMaxVersionText);
    U8(static_cast<std::uint8_t>(n));
    out_.append(s, 0, n);
  }
  void Raw(std::string_view b) { out_.append(b); }
  std::string& bytes() { return out_; }

 private:
  // Lowest byte first: 300 as a U16 is 0x012c and goes out as 2c 01.
  void Le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string out_;
};

// Reads little-endian values; any read past the end marks the whole read as failed.
class Reader {
 public:
  // Keeps a view and no copy: the bytes must outlive the Reader and any view that Raw hands out.
  explicit Reader(std::string_view b) : b_(b) {}
  bool ok() const { return ok_; }
  std::size_t left() const { return b_.size() - pos_; }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
  std::uint64_t U64() { return Le(8); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() { return engine::BitCast<float>(U32()); }
  double F64() { return engine::BitCast<double>(U64()); }
  // A byte other than 0 or 1 fails the whole read, just as running out of bytes does.
  bool Bool() {
    const std::uint8_t v = U8();
    if (v > 1) ok_ = false;
    return v == 1;
  }
  std::string Text() {
    const std::size_t n = U8();
    if (n > kMaxVersionText || n > left()) return ok_ = false, std::string();
    std::string s(b_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  std::string_view Raw(std::size_t n) {
    if (n > left()) return ok_ = false, std::string_view();
    auto s = b_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  // Once a read has failed, the later number reads give 0 and do not move on. That lets a caller
  // read a group of fields and ask ok() once after it.
  std::uint64_t Le(int n) {
    if (!ok_ || left() < static_cast<std::size_t>(n)) return ok_ = false, 0;
    std::uint64_t v = 0;
    // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign over the
    // higher bytes, and widening before the shift leaves room for shifts up to 56. The bytes 2c 01
    // give 0x2c + 0x0100 = 300.
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  }
  std::string_view b_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Packs the hex text of the SHA-256 two digits to a byte, so "ff" becomes 255 and 64 digits fill
// the 32 bytes. Places that the text does not reach stay zero.
std::string DigestBytes(std::string_view bytes) {
  const std::string hex = engine::Crypto::Sha256Hex(bytes);
  std::string out(kDigest, '\0');
  for (std::size_t i = 0; i < kDigest && 2 * i + 1 < hex.size(); ++i)
    out[i] = static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return out;
}

// Writes the current format only. A field added or moved here needs a higher kFormatVersion and a
// matching version test in Decode, or older files would be read out of step.
std::string EncodeBody(const Replay& r) {
  Writer w;
  w.Text(r.gameVersion);
  w.U64(r.seed);
  const TryStart& s = r.start;
  for (std::int32_t v : {s.level, s.character, s.theme, s.checkpoint}) w.I32(v);
  w.Bool(s.checkpointStart);
  w.Bool(s.quickRetry);
  for (std::int32_t v : {s.sessionStartScene, s.gameMode, s.falls, s.runLevel}) w.I32(v);
  w.Bool(s.runWon);
  w.I32(s.powersLevel);
  for (bool v : {s.shieldOwned, s.parachuteOwned, s.shieldUsed, s.parachuteUsed}) w.Bool(v);
  w.Bool(s.continueStart);
  w.I32(s.checkpointClock);
  w.I32(s.continuesUsed);
  for (std::int32_t v : {s.runFlips, s.runLandings, s.runPerfect}) w.I32(v);
  w.Bool(s.cameraKnown);
  for (float v : {s.cameraX, s.cameraY, s.cameraZ}) w.F32(v);
  const Clock& c = r.clock;
  w.F64(c.time);
  w.F64(c.unscaledTime);
  w.F64(c.fixedAccumulator);
  w.F32(c.deltaTime);
  w.F32(c.unscaledDeltaTime);
  w.F32(c.timeScale);
  w.I32(c.frameCount);
  // Frame times as runs of equal values: a steady frame rate is one run.
  std::vector<std::pair<double, std::uint32_t>> runs;
  for (double t : r.frameTimes) {
    // Compares bits, not values, so 0.0 and -0.0 start separate runs and each time comes back
    // exactly as recorded. An unbroken 3600 frames of one time take 12 bytes here instead of
    // 28800.
    if (!runs.empty() && engine::BitCast<std::uint64_t>(runs.back().first) == engine::BitCast<std::uint64_t>(t))
      ++runs.back().second;
    else
      runs.push_back({t, 1});
  }
  w.U32(static_cast<std::uint32_t>(runs.size()));
  for (const auto& [t, n] : runs) {
    w.F64(t);
    w.U32(n);
  }
  w.U32(static_cast<std::uint32_t>(r.events.size()));
  for (const InputEvent& e : r.events) {
    w.U32(e.frame);
    w.U32(e.step);
    w.U8(static_cast<std::uint8_t>(e.input));
    w.Bool(e.down);
  }
  w.U8(static_cast<std::uint8_t>(r.outcome));
  w.U32(static_cast<std::uint32_t>(r.grades.size()));
  for (const Grade& g : r.grades) {
    w.U32(g.frame);
    w.Bool(g.perfect);
  }
  w.U32(static_cast<std::uint32_t>(r.poses.size()));
  for (const Pose& p : r.poses) {
    w.F32(p.time);
    for (float v : p.position) w.F32(v);
    for (float v : p.rotation) w.F32(v);
  }
  w.I32(r.stars);
  w.F64(r.playTime);
  // Written without a length, since the array's size is fixed at 32 and Decode asks for the same
  // number.
  w.Raw(std::string_view(reinterpret_cast<const char*>(r.finalHash.data()), r.finalHash.size()));
  return std::move(w.bytes());
}

}  // namespace

// Without a default label, a compiler's switch warnings can point at an Input that has no name
// here. The "?" is for a value outside the enum.
const char* InputName(Input input) {
  switch (input) {
    case Input::Jump: return "Jump";
    case Input::RotateBack: return "RotateBack";
    case Input::RotateFront: return "RotateFront";
    case Input::PauseOpened: return "PauseOpened";
    case Input::PauseClosed: return "PauseClosed";
    case Input::BriefClosed: return "BriefClosed";
  }
  return "?";
}

// Adds up frame times from the end until they exceed `seconds`, and gives the frame after the one
// that did so. With ten frames of 0.5 s and 1.0 asked for, the sum reaches 1.5 at frame 7, so the
// answer is 8. A try no longer than `seconds` gives 0; a last frame longer than that alone gives
// frames(), one past the end.
std::uint32_t Replay::FrameBeforeEnd(double seconds) const {
  double t = 0;
  for (std::size_t i = frameTimes.size(); i-- > 0;) {
    t += frameTimes[i];
    if (t > seconds) return static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}

std::string Encode(const Replay& r) {
  const std::string body = EncodeBody(r);
  Writer w;
  // The size is passed along because kMagic has no closing zero.
  w.Raw(std::string_view(kMagic, sizeof(kMagic)));
  w.U16(kFormatVersion);
  w.U32(static_cast<std::uint32_t>(body.size()));
  w.Raw(body);
  w.Raw(DigestBytes(body));
  return std::move(w.bytes());
}

// Each refusal uses the comma operator: it sets `error`, then returns the empty optional. On
// success `error` is left as it was.
std::optional<Replay> Decode(std::string_view bytes, std::string& error) {
  if (bytes.size() > kMaxBytes) return error = "replay is larger than 1 MiB", std::nullopt;
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0)
    return error = "not a replay file", std::nullopt;
  // Needs no ok() test for its two reads, as the size test above has made sure of all 14 header
  // bytes.
  Reader head(bytes.substr(sizeof(kMagic)));
  const std::uint16_t version = head.U16();
  // Version 1 lacked the store's powers, version 2 the continue from a checkpoint: their
  // tries read as played without them.
  if (version < 1 || version > kFormatVersion)
    return error = "replay format version " + std::to_string(version) + " is not this game's (" +
                   std::to_string(kFormatVersion) + ")",
           std::nullopt;
  const std::uint32_t length = head.U32();
  // For a file under 46 bytes the unsigned subtraction wraps round to a huge number; the second
  // test refuses such a file whatever the first one gave. Past this line the body and exactly 32
  // digest bytes are there.
  if (length != bytes.size() - kHeader - kDigest || bytes.size() < kHeader + kDigest)
    return error = "replay is truncated or has bytes after its end", std::nullopt;
  const std::string_view body = bytes.substr(kHeader, length);
  // A matching digest shows that the body is as it was written, not that its values make sense, so
  // the fields still get their own checks below.
  if (DigestBytes(body) != bytes.substr(kHeader + length)) return error = "replay checksum does not match", std::nullopt;

  Reader in(body);
  Replay r;
  r.gameVersion = in.Text();
  r.seed = in.U64();
  TryStart& s = r.start;
  s.level = in.I32();
  s.character = in.I32();
  s.theme = in.I32();
  s.checkpoint = in.I32();
  s.checkpointStart = in.Bool();
  s.quickRetry = in.Bool();
  s.sessionStartScene = in.I32();
  s.gameMode = in.I32();
  s.falls = in.I32();
  s.runLevel = in.I32();
  s.runWon = in.Bool();
  // Fields an older version lacks keep the defaults of TryStart: a version 1 file ends up with
  // powersLevel -1 and no shield or parachute.
  if (version >= 2) {
    s.powersLevel = in.I32();
    for (bool* v : {&s.shieldOwned, &s.parachuteOwned, &s.shieldUsed, &s.parachuteUsed}) *v = in.Bool();
  }
  if (version >= 3) {
    s.continueStart = in.Bool();
    s.checkpointClock = in.I32();
    s.continuesUsed = in.I32();
    for (std::int32_t* v : {&s.runFlips, &s.runLandings, &s.runPerfect}) *v = in.I32();
    s.cameraKnown = in.Bool();
    for (float* v : {&s.cameraX, &s.cameraY, &s.cameraZ}) *v = in.F32();
    if (!std::isfinite(s.cameraX) || !std::isfinite(s.cameraY) || !std::isfinite(s.cameraZ))
      return error = "replay's camera holds a bad value", std::nullopt;
  }
  Clock& c = r.clock;
  c.time = in.F64();
  c.unscaledTime = in.F64();
  c.fixedAccumulator = in.F64();
  c.deltaTime = in.F32();
  c.unscaledDeltaTime = in.F32();
  c.timeScale = in.F32();
  c.frameCount = in.I32();
  if (!in.ok()) return error = "replay is truncated (start)", std::nullopt;
  // NaN, infinity and negative values are refused here, as playback puts this clock into the world
  // as it stands.
  for (double v : {c.time, c.unscaledTime, c.fixedAccumulator, double(c.deltaTime), double(c.unscaledDeltaTime),
                   double(c.timeScale)})
    if (!std::isfinite(v) || v < 0) return error = "replay's clock holds a bad value", std::nullopt;
  if (s.level < 1 || s.level > 1000) return error = "replay names no level", std::nullopt;

  // Counts are checked against the bytes left before anything is reserved.
  const std::uint32_t runs = in.U32();
  // A run takes 12 bytes (F64 and U32), so 30 bytes left allow at most 2 runs. Dividing what is
  // left avoids the overflow that multiplying the count could bring.
  if (!in.ok() || runs > in.left() / 12) return error = "replay's frame times are truncated", std::nullopt;
  for (std::uint32_t i = 0; i < runs; ++i) {
    const double t = in.F64();
    const std::uint32_t n = in.U32();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(t >= 0 && t <= 10)) return error = "replay holds a frame time out of range", std::nullopt;
    // Ten minutes of 1000 frames a second is more than any try.
    if (n == 0 || n > 600000 - r.frameTimes.size()) return error = "replay holds too many frames", std::nullopt;
    // The limit is tested before the insert, since one run of 12 bytes can name up to four billion
    // frames. The total never passes 600000, so the subtraction in that test cannot wrap.
    r.frameTimes.insert(r.frameTimes.end(), n, t);
  }
  // Playback compares its results while it plays the last recorded frame, which a replay without
  // frames would never reach.
  if (r.frameTimes.empty()) return error = "replay holds no frames", std::nullopt;

  const std::uint32_t events = in.U32();
  // An event takes 10 bytes: two U32, the input's byte and the Bool.
  if (!in.ok() || events > in.left() / 10) return error = "replay's inputs are truncated", std::nullopt;
  r.events.reserve(events);
  for (std::uint32_t i = 0; i < events; ++i) {
    InputEvent e;
    e.frame = in.U32();
    e.step = in.U32();
    const std::uint8_t kind = in.U8();
    e.down = in.Bool();
    if (kind > static_cast<std::uint8_t>(Input::BriefClosed)) return error = "replay holds an unknown input", std::nullopt;
    e.input = static_cast<Input>(kind);
    // Several events may share a frame or a step, but neither may go back: playback's cursors stop
    // at the first event of a later frame and would leave an earlier one behind it waiting.
    if (e.frame >= r.frames() || (!r.events.empty() && (e.frame < r.events.back().frame || e.step < r.events.back().step)))
      return error = "replay's inputs are out of order", std::nullopt;
    r.events.push_back(e);
  }
  const std::uint8_t outcome = in.U8();
  // Tested before the cast, so the enum only ever holds Won or Lost.
  if (outcome != 1 && outcome != 2) return error = "replay holds no outcome", std::nullopt;
  r.outcome = static_cast<Outcome>(outcome);
  const std::uint32_t grades = in.U32();
  // A grade takes 5 bytes, a U32 and a Bool.
  if (!in.ok() || grades > in.left() / 5) return error = "replay's grades are truncated", std::nullopt;
  for (std::uint32_t i = 0; i < grades; ++i) {
    Grade g;
    g.frame = in.U32();
    g.perfect = in.Bool();
    if (g.frame >= r.frames()) return error = "replay's grades are out of range", std::nullopt;
    r.grades.push_back(g);
  }
  const std::uint32_t poses = in.U32();
  // A pose takes 32 bytes: eight floats, for the time, three of position and four of rotation.
  if (!in.ok() || poses > in.left() / 32) return error = "replay's poses are truncated", std::nullopt;
  r.poses.reserve(poses);
  for (std::uint32_t i = 0; i < poses; ++i) {
    Pose p;
    p.time = in.F32();
    for (float& v : p.position) v = in.F32();
    for (float& v : p.rotation) v = in.F32();
    bool finite = std::isfinite(p.time);
    for (float v : p.position) finite = finite && std::isfinite(v);
    for (float v : p.rotation) finite = finite && std::isfinite(v);
    // Equal times are let through; only a step back in time is refused.
    if (!finite || (!r.poses.empty() && p.time < r.poses.back().time))
      return error = "replay's poses are out of order", std::nullopt;
    r.poses.push_back(p);
  }
  r.stars = in.I32();
  r.playTime = in.F64();
  if (!std::isfinite(r.playTime)) return error = "replay's time holds a bad value", std::nullopt;
  const std::string_view hash = in.Raw(r.finalHash.size());
  // Catches a failed read or bad Bool that the earlier tests let by. It has to come before the
  // copy below, because a failed Raw gives an empty view with no bytes behind it.
  if (!in.ok()) return error = "replay is truncated (end)", std::nullopt;
  if (in.left() != 0) return error = "replay has bytes after its end", std::nullopt;
  std::memcpy(r.finalHash.data(), hash.data(), r.finalHash.size());
  if (!in.ok()) return error = "replay holds a bad value", std::nullopt;
  return r;
}

std::string LastPath(int level) {
  return engine::Files::Join(engine::Files::Join(engine::Application::persistentDataPath(), "Replays"),
                             std::to_string(level) + "-last.replay");
}

std::string BestPath(int level) {
  return engine::Files::Join(engine::Files::Join(engine::Application::persistentDataPath(), "Replays"),
                             std::to_string(level) + "-best.replay");
}

// Only a win can beat anything, and any win beats a loss. Three stars in 50 s beat two stars in 30
// s; with equal stars and equal time the answer is false both ways round.
bool Better(const Replay& a, const Replay& b) {
  if (a.outcome != Outcome::Won) return false;
  if (b.outcome != Outcome::Won) return true;
  if (a.stars != b.stars) return a.stars > b.stars;
  return a.playTime < b.playTime;
}

}  // namespace replay
