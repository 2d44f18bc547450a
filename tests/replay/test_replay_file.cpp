// The replay file: what is written reads back the same, and a bad, foreign-version,
// truncated, altered or oversized file is refused with a reason.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Crypto.h"
#include "gameplay/replay/ReplayFile.h"

namespace {

replay::Replay Sample() {
  replay::Replay r;
  r.gameVersion = "0.1.0";
  r.seed = 77;
  r.start.level = 4;
  r.start.character = 2;
  r.start.theme = 3;
  r.start.checkpoint = 1;
  r.start.checkpointStart = true;
  r.start.falls = 2;
  r.start.powersLevel = 4;
  r.start.shieldOwned = r.start.shieldUsed = true;
  r.start.continueStart = true;
  r.start.checkpointClock = 80;
  r.start.continuesUsed = 1;
  r.start.runFlips = 3;
  r.start.runLandings = 5;
  r.start.runPerfect = 2;
  r.start.cameraKnown = true;
  r.start.cameraX = -12.5f, r.start.cameraY = 4.25f, r.start.cameraZ = 30;
  r.clock = {12.5, 13.25, 0.0133, 1.0f / 60, 1.0f / 60, 1, 750};
  r.frameTimes.assign(100, 1.0 / 60);
  r.frameTimes[40] = 0.05;  // a slow frame in the middle: runs on both sides
  r.events = {{3, 1, replay::Input::Jump, true},
              {9, 5, replay::Input::Jump, false},
              {20, 12, replay::Input::RotateBack, true},
              {30, 18, replay::Input::PauseOpened, true},
              {31, 18, replay::Input::PauseClosed, true},
              {60, 40, replay::Input::RotateBack, false}};
  r.outcome = replay::Outcome::Won;
  r.grades = {{50, true}, {99, false}};
  r.stars = 2;
  r.playTime = 1.75;
  for (size_t i = 0; i < r.finalHash.size(); ++i) r.finalHash[i] = static_cast<std::uint8_t>(i * 7);
  return r;
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
  const replay::Replay r = Sample();
  std::string error;
  const auto back = replay::Decode(replay::Encode(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
  // A steady frame rate takes a few bytes however long the try.
  replay::Replay longTry = r;
  longTry.frameTimes.assign(60 * 600, 1.0 / 60);
  EXPECT_LT(replay::Encode(longTry).size(), 400u);
}

// The first version of the format kept no store powers: such a file still reads, as a try
// played without them, so the best runs kept before stay ghosts.
// Older versions wrote less of the try's start: version 1 had no store powers (an int and
// four flags), version 2 no continue from a checkpoint (a flag, two ints, the run's three
// figures, a flag and the camera's three floats). Their files read as tries without them.
TEST(ReplayFile, FilesOfEarlierVersionsReadAsTriesWithoutWhatTheyLacked) {
  constexpr std::size_t kHead = 8 + 2 + 4, kPowersAt = 1 + 5 + 8 + 16 + 2 + 16 + 1, kPowers = 4 + 4;
  constexpr std::size_t kContinue = 1 + 4 + 4 + 12 + 1 + 12;
  for (const std::uint8_t version : {1, 2}) {
    SCOPED_TRACE("version " + std::to_string(version));
    replay::Replay r = Sample();
    const replay::TryStart plain;
    r.start.continueStart = plain.continueStart;
    r.start.checkpointClock = plain.checkpointClock;
    r.start.continuesUsed = plain.continuesUsed;
    r.start.runFlips = plain.runFlips, r.start.runLandings = plain.runLandings, r.start.runPerfect = plain.runPerfect;
    r.start.cameraKnown = plain.cameraKnown;
    r.start.cameraX = plain.cameraX, r.start.cameraY = plain.cameraY, r.start.cameraZ = plain.cameraZ;
    if (version < 2) {
      r.start.powersLevel = -1;
      r.start.shieldOwned = r.start.shieldUsed = false;
    }
    const std::string now = replay::Encode(r);
    std::string body = now.substr(kHead, now.size() - kHead - 32);
    body.erase(version < 2 ? kPowersAt : kPowersAt + kPowers, version < 2 ? kPowers + kContinue : kContinue);
    std::string old = now.substr(0, 8) + std::string(1, static_cast<char>(version)) + std::string(1, '\0');
    for (int i = 0; i < 4; ++i) old.push_back(static_cast<char>((body.size() >> (8 * i)) & 0xff));
    old += body;
    const std::string hex = engine::Crypto::Sha256Hex(body);
    for (std::size_t i = 0; i < 32; ++i) old.push_back(static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16)));
    std::string error;
    const auto back = replay::Decode(old, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, r);
  }
}

TEST(ReplayFile, BadFilesAreRefusedWithAReason) {
  const std::string good = replay::Encode(Sample());
  auto with = [&](std::function<void(std::string&)> change) {
    std::string b = good;
    change(b);
    return b;
  };
  // Re-signs a changed body, so that the check behind the checksum is the one tried.
  auto resigned = [&](std::function<void(replay::Replay&)> change) {
    replay::Replay r = Sample();
    change(r);
    return replay::Encode(r);
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "not a replay file"},
      {"another file", "{\"Levels\":[]}", "not a replay file"},
      {"foreign version", with([](std::string& b) { b[8] = replay::kFormatVersion + 1; }), "is not this game's"},
      {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
      {"cut before the checksum", good.substr(0, good.size() - 1), "truncated"},
      {"bytes after the end", good + "x", "truncated or has bytes after its end"},
      {"a byte changed", with([](std::string& b) { b[30] ^= 0x40; }), "checksum does not match"},
      {"over 1 MiB", std::string(replay::kMaxBytes + 1, 'x'), "larger than 1 MiB"},
      {"inputs out of order", resigned([](replay::Replay& r) { std::swap(r.events[0], r.events[1]); }),
       "out of order"},
      {"an input past the last frame", resigned([](replay::Replay& r) { r.events.back().frame = 100; }),
       "out of order"},
      {"no frames", resigned([](replay::Replay& r) { r.frameTimes.clear(); }), "no frames"},
      {"a frame time out of range", resigned([](replay::Replay& r) { r.frameTimes[5] = -1; }), "out of range"},
      {"no level", resigned([](replay::Replay& r) { r.start.level = 0; }), "names no level"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(replay::Decode(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ReplayFile, TheBestWinHasMoreStarsThenLessTime) {
  replay::Replay a = Sample(), b = Sample();
  struct Case {
    replay::Outcome outcomeA, outcomeB;
    int starsA, starsB;
    double timeA, timeB;
    bool better;
  };
  using replay::Outcome;
  const Case cases[] = {
      {Outcome::Won, Outcome::Won, 3, 2, 50, 30, true},
      {Outcome::Won, Outcome::Won, 2, 3, 10, 30, false},
      {Outcome::Won, Outcome::Won, 2, 2, 29, 30, true},
      {Outcome::Won, Outcome::Won, 2, 2, 30, 30, false},
      {Outcome::Lost, Outcome::Won, 3, 1, 1, 30, false},
      {Outcome::Won, Outcome::Lost, 1, 3, 90, 1, true},
  };
  for (const Case& c : cases) {
    a.outcome = c.outcomeA;
    b.outcome = c.outcomeB;
    a.stars = c.starsA;
    b.stars = c.starsB;
    a.playTime = c.timeA;
    b.playTime = c.timeB;
    EXPECT_EQ(replay::Better(a, b), c.better) << c.starsA << " " << c.starsB << " " << c.timeA << " " << c.timeB;
  }
}

TEST(ReplayFile, TheSlowMotionWindowIsTheLastSecondsOfRealTime) {
  replay::Replay r = Sample();
  // Frame times a binary fraction holds exactly, so the sums are exact too.
  r.frameTimes.assign(600, 1.0 / 64);  // 9.4 s at 64 frames a second: the last 192 frames
  EXPECT_EQ(r.FrameBeforeEnd(3.0), 600u - 192u);
  r.frameTimes.assign(120, 1.0 / 16);  // 7.5 s at 16: the last 48
  EXPECT_EQ(r.FrameBeforeEnd(3.0), 120u - 48u);
  r.frameTimes.assign(100, 1.0 / 64);  // shorter than the window: all of it
  EXPECT_EQ(r.FrameBeforeEnd(3.0), 0u);
}

}  // namespace
