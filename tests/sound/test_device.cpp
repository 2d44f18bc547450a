// The SDL2_mixer output, driven through SDL's "dummy" driver (no sound card needed),
// and the fall-back to the silent device when no driver can be opened.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>

#include "SoundFixture.h"

using namespace sound;
using testing_support::SoundTest;

namespace {

class DeviceTest : public SoundTest {
 protected:
  void OpenWithDriver(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    MakeWorld(false);
    system = &world->GetOrAddSystem<AudioSystem>();
  }
  ~DeviceTest() override {
    world.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  AudioSystem* system = nullptr;
};

}  // namespace

TEST_F(DeviceTest, ChannelsPlayPauseAndStopOnTheDevice) {
  OpenWithDriver("dummy");
  ASSERT_TRUE(system->hasDevice());
  AudioSource* music = NewSource("Music");
  music->SetClip(AudioClip::Load("Sounds/MenuMusic"));
  music->SetLoop(true);
  music->Play();
  // Clips of a few seconds, so that the device cannot finish them between two checks.
  NewSource("Effects")->PlayOneShot(AudioClip::Load("Sounds/LevelComplete"));
  EXPECT_EQ(Mix_Playing(-1), 2);

  music->Pause();
  EXPECT_EQ(Mix_Paused(-1), 1);
  AudioListener::SetPause(true);
  EXPECT_EQ(Mix_Paused(-1), 2);
  NewSource("Late")->PlayOneShot(AudioClip::Load("Sounds/Splash"));
  EXPECT_EQ(Mix_Paused(-1), 3) << "a channel started during the global pause waits";
  AudioListener::SetPause(false);
  EXPECT_EQ(Mix_Paused(-1), 1) << "lifting the global pause leaves the paused channel paused";
  music->UnPause();
  EXPECT_EQ(Mix_Paused(-1), 0);

  music->Stop();
  RunFor(3.5);  // longer than the one-shot's clip
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(DeviceTest, NoDriverFallsBackToTheSilentDevice) {
  OpenWithDriver("no-such-driver");
  EXPECT_FALSE(system->hasDevice());
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Warning);
  EXPECT_NE(engine::Log::Captured()[0].text.find("Audio device couldn't be opened"), std::string::npos);

  AudioSource* s = NewSource();
  s->SetClip(Clip("Short", 0.2));
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  RunFor(0.25);
  EXPECT_FALSE(s->isPlaying());
}
