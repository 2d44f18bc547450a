/*
 * Checks how a mixer described in JSON turns parameters into group gains, and how those gains
 * reach the audio sources. The fixture writes a small mixer file and loads it, and most expected
 * numbers follow from its master volume of 0.5. Other tests load the shipped mixer or parse a
 * faulty description directly. A parameter keeps the value it was given, in its own unit, while a
 * group's gain also includes its parents.
 */
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/Fields.h"
#include "sound/AudioMixer.h"

using namespace sound;
using testing_support::SoundTest;

namespace {

class MixerTest : public SoundTest {
 protected:
  // The file has to exist before Load. A group's gain is its own volume times those of its
  // parents: Music and SFX start at 0.5, and UI at 0.5 * 1 * 0.5 = 0.25.
  MixerTest() {
    WriteResource("Audio/Mixer.json", R"({
      "groups": [
        {"name": "Master", "volume": 0.5},
        {"name": "Music", "parent": "Master"},
        {"name": "SFX", "parent": "Master"},
        {"name": "UI", "parent": "SFX", "volume": 0.5}
      ],
      "exposedParameters": [
        {"name": "MusicVolume", "group": "Music"},
        {"name": "SFXVolume", "group": "SFX", "unit": "dB"}
      ]
    })");
    mixer = AudioMixer::Load("Audio/Mixer");
  }
  AudioMixerPtr mixer;
};

}  // namespace

TEST_F(MixerTest, ExposedParametersAreSetAndReadUnchanged) {
  ASSERT_NE(mixer, nullptr);
  EXPECT_TRUE(engine::Log::Captured().empty());
  float v = -1;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, 1.0f);
  EXPECT_TRUE(mixer->GetFloat("SFXVolume", v));
  EXPECT_FLOAT_EQ(v, 0.0f) << "a dB parameter starts at its group's gain in dB";

  EXPECT_TRUE(mixer->SetFloat("MusicVolume", 0.25f));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, 0.25f);
  // The parameter still reads 0.25, while the gain includes the master: 0.25 * 0.5.
  EXPECT_FLOAT_EQ(mixer->GroupGain("Music"), 0.125f);

  // Clearing brings back the starting value of 1, not zero.
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(MixerTest, UnknownParameterChangesNothing) {
  unsigned version = mixer->version();
  // Names are matched with their case, so this one is unknown.
  EXPECT_FALSE(mixer->SetFloat("musicvolume", 0.0f));
  EXPECT_FALSE(mixer->ClearFloat("Nope"));
  float v = 7;
  EXPECT_FALSE(mixer->GetFloat("Nope", v));
  EXPECT_EQ(v, 7.0f);
  EXPECT_EQ(mixer->version(), version);
  EXPECT_FLOAT_EQ(mixer->GroupGain("Music"), 0.5f);
}

TEST_F(MixerTest, UnitsTurnValuesIntoGains) {
  const struct {
    const char* parameter;
    float value;
    const char* group;
    float gain;  // before the master's 0.5
  } cases[] = {
      {"MusicVolume", 0.4f, "Music", 0.4f},   {"MusicVolume", 0.0f, "Music", 0.0f},
      {"MusicVolume", -2.0f, "Music", 0.0f},  {"SFXVolume", -6.0206f, "SFX", 0.5f},
      {"SFXVolume", 0.0f, "SFX", 1.0f},       {"SFXVolume", -80.0f, "SFX", 0.0f},
      {"SFXVolume", -6.0206f, "UI", 0.25f},   // a child group hears its parent's gain
  };
  // The rows share one mixer, but each first sets the parameter its group depends on. -6.0206 dB
  // is 10^(-6.0206/20), about 0.5. Plain conversion of -80 dB would give 0.0001, or 0.00005 after
  // the master, and miss the 1e-5 tolerance, so that level has to count as silence.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " = " + std::to_string(c.value));
    ASSERT_TRUE(mixer->SetFloat(c.parameter, c.value));
    EXPECT_NEAR(mixer->GroupGain(c.group), 0.5f * c.gain, 1e-5);
  }
  EXPECT_FLOAT_EQ(mixer->GroupGain(""), 0.5f) << "no group: the master";
  EXPECT_FLOAT_EQ(mixer->GroupGain("Nope"), 0.5f);
}

TEST_F(MixerTest, GainsReachTheChannelsRoutedThroughThem) {
  AudioSource* music = NewSource("Music");
  AudioSource* sfx = NewSource("SFX");
  AudioSource* direct = NewSource("Direct");
  music->SetOutput(mixer, "Music");
  sfx->SetOutput(mixer, "SFX");
  for (AudioSource* s : {music, sfx, direct}) s->SetVolume(0.8f);

  EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.4f);
  EXPECT_FLOAT_EQ(direct->effectiveVolume(), 0.8f);
  // Loading the path again yields the mixer the sources already use, so Music falls to 0.8 * 0.5 *
  // 0.5 = 0.2 and SFX stays at 0.4.
  ASSERT_TRUE(AudioMixer::Load("Audio/Mixer")->SetFloat("MusicVolume", 0.5f)) << "one mixer per path";
  EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.2f);
  EXPECT_FLOAT_EQ(sfx->effectiveVolume(), 0.4f);

  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.1f);
  EXPECT_FLOAT_EQ(direct->effectiveVolume(), 0.4f);
  music->SetMute(true);
  EXPECT_EQ(music->effectiveVolume(), 0.0f);
}

TEST_F(MixerTest, TheShippedMainMixerExposesBothVolumesAndTheMusicDucking) {
  AudioMixerPtr main = AudioMixer::Load("Audio/MainMixer");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->groupNames(), (std::vector<std::string>{"Master", "MusicDucking", "Music", "SFX"}));
  EXPECT_EQ(main->parameterNames(), (std::vector<std::string>{"MusicVolume", "SFXVolume", "MusicDucking"}));
  ASSERT_TRUE(main->SetFloat("SFXVolume", 0.3f));
  // Equal to the parameter itself, so the shipped master adds no attenuation.
  EXPECT_FLOAT_EQ(main->GroupGain("SFX"), 0.3f);
  EXPECT_FLOAT_EQ(main->GroupGain("Music"), 1.0f);
  // The ducking multiplies the player's music volume and leaves the effects alone.
  ASSERT_TRUE(main->SetFloat("MusicVolume", 0.5f));
  ASSERT_TRUE(main->SetFloat("MusicDucking", 0.2f));
  EXPECT_FLOAT_EQ(main->GroupGain("Music"), 0.1f);
  EXPECT_FLOAT_EQ(main->GroupGain("SFX"), 0.3f);
}

TEST_F(MixerTest, FaultyEntriesAreReportedAndLeftOut) {
  std::vector<std::string> errors;
  auto m = AudioMixer::FromJson(engine::Json::parse(R"({
      "groups": [{"name": "Master"}, {"name": "Loop", "parent": "Nowhere"}, {"name": "Music", "parent": "Master"},
                 {"name": "Music", "parent": "Master"}, {"name": "Other"}],
      "exposedParameters": [{"name": "A", "group": "Loop"}, {"name": "B", "group": "Music"}, {"name": "B", "group": "Music"}],
      "colour": "blue"
    })"),
                                "Broken", &errors);
  ASSERT_NE(m, nullptr);
  // Loop falls out for its missing parent, Other as a second group without one, and the repeated
  // Music as a duplicate. Parameter A then fails because its group is gone, and the second B
  // because the name is taken.
  EXPECT_EQ(m->groupNames(), (std::vector<std::string>{"Master", "Music"}));
  EXPECT_EQ(m->parameterNames(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(errors.size(), 6u);  // unknown member, second master, taken name, missing parent, two parameters
  EXPECT_TRUE(m->SetFloat("B", 0.5f));

  // A root that is not an object gives no mixer at all, unlike single faulty entries.
  EXPECT_EQ(AudioMixer::FromJson(engine::Json::array(), "NotAMixer", &errors), nullptr);
}

TEST_F(MixerTest, MissingMixerIsNothing) {
  EXPECT_EQ(AudioMixer::Load("Audio/Nope"), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "Audio mixer 'Audio/Nope' was not found"));

  using IO = engine::FieldIO<AudioMixerPtr>;
  engine::ReadContext ctx;
  engine::WriteContext wctx;
  AudioMixerPtr v = mixer;
  EXPECT_FALSE(IO::Read("Audio/Nope", v, ctx));
  // A failed read keeps the old value, whereas the null below is accepted and empties the field.
  EXPECT_EQ(v, mixer);
  EXPECT_EQ(IO::Write(v, wctx), "Audio/Mixer");
  EXPECT_TRUE(IO::Read(nullptr, v, ctx));
  EXPECT_EQ(v, nullptr);
}
