/*
 * Drives the sound controller through whole frames and checks what reaches its two channels:
 * looping music on one, effects on the other, both routed through one mixer. A case gets its
 * controller from a loaded scene or from NewController, calls an operation, and advances time with
 * Frame, Frames or RunFor before reading music() and effects(). Checks placed straight after a
 * call see its immediate effect, while those after RunFor see where a fade or clip ended up. The
 * Initialized flag ties many cases together: starting the menu loop sets it, stopping or
 * cross-fading clears it, and while it is set another request for the menu loop changes nothing.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AudioFixture.h"
#include "engine/Time.h"
#include "persistence/SaveData.h"
#include "sound/AudioClip.h"

using namespace audio_test;
using TolvarInteractive::Ludora::SaveData;
using TolvarInteractive::Shared::SoundType;

namespace {

class SFXControllerTest : public AudioTest {};

TEST_F(SFXControllerTest, ShippedTemplateHasEveryClipTwoQuietChannelsAndTheSharedMixer) {
  WriteScene("MainMenu", SceneWithController());
  Load("MainMenu");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  // The fatal form is needed here, since the next line dereferences the pointer.
  ASSERT_TRUE(sfx());
  LUD_SFXController& c = *sfx();
  for (const auto* clip : {&c.SplashScreen, &c.MenusMusic, &c.GamePlayMusic, &c.LevelComplete, &c.LevelFailed,
                           &c.CountDown, &c.ButtonPress, &c.VirtualItemPurchase})
    EXPECT_TRUE(*clip);
  ASSERT_TRUE(music() && effects());
  EXPECT_NE(music(), effects());
  EXPECT_TRUE(music()->loop());
  EXPECT_FALSE(effects()->loop());
  // Nothing sounds until a screen asks for it.
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_FALSE(effects()->isPlaying());
  // This compares pointers, not contents: loading the same path has to give back the very mixer
  // the template refers to, or volumes set through one would not be heard through the other.
  EXPECT_EQ(c.SoundMixer, sound::AudioMixer::Load("Audio/MainMixer"));
  EXPECT_EQ(music()->mixer(), c.SoundMixer);
  EXPECT_EQ(effects()->mixer(), c.SoundMixer);
  EXPECT_EQ(music()->outputGroup(), "Music");
  EXPECT_EQ(effects()->outputGroup(), "SFX");
  EXPECT_FALSE(c.Initialized);
  // Living in the persistent scene is what lets the controller and its music outlast a scene
  // change.
  EXPECT_EQ(c.gameObject().scene(), &world->persistentScene());
}

TEST_F(SFXControllerTest, ALaterSceneCopyIsDestroyedAtCreation) {
  WriteScene("MainMenu", SceneWithController());
  WriteScene("LevelSelection", SceneWithController());
  Load("MainMenu");
  LUD_SFXController* first = sfx();
  ASSERT_TRUE(first);
  // Music is started before the second scene loads so that the check on BGAudioSource below can
  // show the survivor was not disturbed by the copy's removal.
  first->PlayMusicLoop(SoundType::MenusMusic);
  Load("LevelSelection");
  EXPECT_EQ(sfx(), first);
  EXPECT_EQ(engine::FindObjectsOfType<LUD_SFXController>(true).size(), 1u);
  // The copy took its channels with it.
  EXPECT_EQ(engine::FindObjectsOfType<sound::AudioSource>(true).size(), 2u);
  EXPECT_TRUE(first->BGAudioSource->isPlaying());

  // "At once": gone before anything else of it runs, not at the end of the frame.
  engine::GameObject* copy = engine::Instantiate(engine::TemplateRef{"Audio/SFXController"});
  // Instantiate still returns a non-null pointer for the rejected copy, so the result alone does
  // not tell a caller that the controller was refused; alive() does.
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->alive());
  EXPECT_EQ(engine::FindObjectsOfType<LUD_SFXController>(true).size(), 1u);
  EXPECT_EQ(sfx(), first);
}

TEST_F(SFXControllerTest, MenuMusicRunsOnFromMenuToMenu) {
  WriteScene("MainMenu", SceneWithController());
  WriteScene("LevelSelection", SceneWithController());
  Load("MainMenu");
  // A value other than 1 shows that the first start copies MenusMusicVolume to the channel.
  sfx()->MenusMusicVolume = 0.7f;
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  EXPECT_TRUE(sfx()->Initialized);
  EXPECT_EQ(music()->clip(), sfx()->MenusMusic);
  EXPECT_FLOAT_EQ(music()->volume(), 0.7f);
  RunFor(3.0);
  const float before = music()->time();
  // Guards the comparison further down: a position well into the clip makes a restart, which would
  // put the time back near zero, impossible to miss.
  ASSERT_GT(before, 2.5f);

  Load("LevelSelection");
  // Had the second request restarted the loop, the volume would be back at 0.7, as after the first
  // start; staying at 0.5 proves the request was ignored.
  music()->SetVolume(0.5f);  // a channel volume set meanwhile is not reset either
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  Frame();
  EXPECT_EQ(music()->clip(), sfx()->MenusMusic);
  EXPECT_EQ(music()->state(), sound::PlayState::Playing);
  EXPECT_GE(music()->time(), before);
  EXPECT_FLOAT_EQ(music()->volume(), 0.5f);
}

TEST_F(SFXControllerTest, MenuMusicStartsAgainAfterItWasStoppedOrFadedOut) {
  NewController();
  // Each row is one way of ending the menu loop. The lambdas capture nothing, so they convert to
  // plain function pointers. Both rows run on the same controller, so the second begins with the
  // menu loop the first one restarted.
  const std::vector<std::pair<const char*, void (*)(LUD_SFXController&)>> endings = {
      {"StopMusicLoop", [](LUD_SFXController& c) { c.StopMusicLoop(); }},
      {"cross-fade to gameplay", [](LUD_SFXController& c) { c.CrossFadeMusicLoop(SoundType::GamePlayMusic); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    sfx()->PlayMusicLoop(SoundType::MenusMusic);
    RunFor(3.0);
    end(*sfx());
    // Checked before any frame runs: the flag drops as soon as the ending is requested, not when
    // the fade finishes.
    EXPECT_FALSE(sfx()->Initialized);
    RunFor(3.0);  // past any fade
    sfx()->PlayMusicLoop(SoundType::MenusMusic);
    EXPECT_TRUE(sfx()->Initialized);
    EXPECT_EQ(music()->clip(), sfx()->MenusMusic);
    EXPECT_EQ(music()->state(), sound::PlayState::Playing);
    EXPECT_LT(music()->time(), 0.05f);
    // After the cross-fade row the channel was left at the gameplay level, so a fresh start has to
    // set the menu volume again.
    EXPECT_FLOAT_EQ(music()->volume(), sfx()->MenusMusicVolume);
  }
}

TEST_F(SFXControllerTest, StopMusicLoopStopsTheChannel) {
  NewController();
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  Frame();
  sfx()->StopMusicLoop();
  EXPECT_EQ(music()->state(), sound::PlayState::Stopped);
  RunFor(1.0);
  EXPECT_FALSE(music()->isPlaying());
}

TEST_F(SFXControllerTest, GameplayLoopKeepsTheVolumeAndOtherTypesLeaveTheMusicAlone) {
  NewController();
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  // Unlike a fresh start of the menu loop, starting the gameplay loop leaves the channel volume as
  // it finds it, so this 0.3 must still be there afterwards.
  music()->SetVolume(0.3f);
  sfx()->PlayMusicLoop(SoundType::GamePlayMusic);
  EXPECT_EQ(music()->clip(), sfx()->GamePlayMusic);
  EXPECT_EQ(music()->state(), sound::PlayState::Playing);
  EXPECT_FLOAT_EQ(music()->volume(), 0.3f);
  RunFor(1.0);
  const float t = music()->time();
  for (SoundType other : {SoundType::GameSplash, SoundType::LevelComplete, SoundType::LevelFailed,
                          SoundType::ButtonPressed, SoundType::CountDown, SoundType::VirtualItemPurchased}) {
    sfx()->PlayMusicLoop(other);
    EXPECT_EQ(music()->clip(), sfx()->GamePlayMusic) << engine::ToName(other);
  }
  // No frame runs during the loop above, so the position must be exactly the one read before it; a
  // restart by one of the six types would show as zero.
  EXPECT_FLOAT_EQ(music()->time(), t);
}

TEST_F(SFXControllerTest, PauseHoldsTheMusicWhereItIsAndResumeGoesOn) {
  NewController();
  sfx()->PlayMusicLoop(SoundType::GamePlayMusic);
  RunFor(1.0);
  sfx()->PauseMusicLoop();
  const float held = music()->time();
  RunFor(1.0);
  EXPECT_EQ(music()->state(), sound::PlayState::Paused);
  EXPECT_FLOAT_EQ(music()->time(), held);
  sfx()->ResumMusicLoop();
  RunFor(0.5);
  EXPECT_EQ(music()->state(), sound::PlayState::Playing);
  EXPECT_GT(music()->time(), held + 0.4f);
}

// Each frame's music clip and channel volume while a cross-fade runs.
struct FadeFrame {
  sound::AudioClipPtr clip;
  float volume;
};

TEST_F(SFXControllerTest, CrossFadeToGameplayRunsInRealTimeDownToTheTargetThenUpFromSilence) {
  NewController();
  sfx()->GamePlayVolume = 0.4f;
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  Frame();
  // Nearly stops scaled time, as in a paused game. Two real seconds of frames add only about
  // 0.00002 scaled seconds, well under the 0.001 allowed below, so a fade counting scaled time
  // could not finish.
  engine::Time::SetTimeScale(0.00001f);
  const double scaledBefore = engine::Time::time();

  sfx()->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  EXPECT_FALSE(sfx()->Initialized);
  std::vector<FadeFrame> frames;
  // The bound of 600 frames turns a fade that never ends into a failed assertion instead of a hung
  // test.
  for (int n = 0; n < 600 && sfx()->isCrossFading(); ++n) {
    Frame();
    frames.push_back({music()->clip(), music()->volume()});
  }
  ASSERT_FALSE(sfx()->isCrossFading()) << "the fade never ended under a time scale of 0.00001";
  EXPECT_LT(engine::Time::time() - scaledBefore, 0.001);
  EXPECT_LT(frames.size(), 200u);  // about two seconds of frames

  // k ends as the index of the first frame with another clip, splitting the record in two: frames
  // 0 to k - 1 are the fade-out, k onwards the fade-in.
  size_t k = 0;
  float last = 1.0f;
  for (; k < frames.size() && frames[k].clip == sfx()->MenusMusic; ++k) {
    EXPECT_LE(frames[k].volume, last) << "fade-out frame " << k;
    EXPECT_GE(frames[k].volume, 0.4f - 1e-6f) << "fade-out frame " << k;
    last = frames[k].volume;
  }
  // Being fatal, this also keeps frames.front() and frames[k - 1] below within the vector.
  ASSERT_GT(k, 10u) << "the fade-out took no time";
  EXPECT_GT(frames.front().volume, 0.9f);
  EXPECT_FLOAT_EQ(frames[k - 1].volume, 0.4f);  // ends at the target, not at silence

  ASSERT_LT(k, frames.size()) << "the clip never switched";
  EXPECT_LT(frames[k].volume, 0.05f);  // the new clip starts from near silence
  last = 0;
  for (size_t j = k; j < frames.size(); ++j) {
    EXPECT_EQ(frames[j].clip, sfx()->GamePlayMusic) << "fade-in frame " << j;
    EXPECT_GE(frames[j].volume, last) << "fade-in frame " << j;
    last = frames[j].volume;
  }
  EXPECT_GT(frames.size() - k, 10u) << "the fade-in took no time";
  EXPECT_FLOAT_EQ(music()->volume(), 0.4f);
  EXPECT_EQ(music()->state(), sound::PlayState::Playing);
  EXPECT_GT(music()->time(), 0.5f);  // playing since the switch, in real time
}

TEST_F(SFXControllerTest, StoppingTheMusicMidFadeKeepsItStopped) {
  NewController();
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  sfx()->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  // Stops while the fade-out is still running, before the clip has switched; the menu clip still
  // being set at the end shows the fade did not carry on to its switch.
  RunFor(0.3);
  sfx()->StopMusicLoop();
  RunFor(3.0);
  EXPECT_FALSE(sfx()->isCrossFading());
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_EQ(music()->clip(), sfx()->MenusMusic);
}

TEST_F(SFXControllerTest, ANewerCrossFadeReplacesTheRunningOne) {
  NewController();
  sfx()->GamePlayVolume = 0.5f;
  sfx()->PlayMusicLoop(SoundType::GamePlayMusic);
  // Fading from the gameplay loop to itself means the clip cannot reveal the older fade's switch;
  // only the playing position falling back would, which is what the loop below watches.
  sfx()->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  RunFor(0.5);
  sfx()->CrossFadeMusicLoop(SoundType::MenusMusic);
  // The older fade would have restarted the gameplay loop at the end of its fade-out.
  float lastTime = music()->time();
  for (int n = 0; n < 240; ++n) {
    Frame();
    if (music()->clip() != sfx()->GamePlayMusic) break;
    EXPECT_GE(music()->time(), lastTime) << "frame " << n;
    lastTime = music()->time();
  }
  RunFor(3.0);
  EXPECT_FALSE(sfx()->isCrossFading());
  EXPECT_EQ(music()->clip(), sfx()->MenusMusic);
  // The level reached is GamePlayVolume, although the fade led to the menu loop.
  EXPECT_FLOAT_EQ(music()->volume(), 0.5f);
  // A cross-fade to the menu loop does not count as the menu music having been started.
  EXPECT_FALSE(sfx()->Initialized);
}

TEST_F(SFXControllerTest, ZeroFadeLengthSwitchesWithoutWaiting) {
  NewController();
  sfx()->SoundFadeDuration = 0;
  sfx()->GamePlayVolume = 0.4f;
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  sfx()->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  Frames(4);
  EXPECT_FALSE(sfx()->isCrossFading());
  EXPECT_EQ(music()->clip(), sfx()->GamePlayMusic);
  EXPECT_FLOAT_EQ(music()->volume(), 0.4f);
}

TEST_F(SFXControllerTest, EachEffectPutsItsClipOnTheEffectsChannel) {
  NewController();
  LUD_SFXController& c = *sfx();
  const std::vector<std::pair<SoundType, sound::AudioClipPtr>> cases = {
      {SoundType::GameSplash, c.SplashScreen},     {SoundType::LevelComplete, c.LevelComplete},
      {SoundType::LevelFailed, c.LevelFailed},     {SoundType::ButtonPressed, c.ButtonPress},
      {SoundType::CountDown, c.CountDown},         {SoundType::VirtualItemPurchased, c.VirtualItemPurchase},
  };
  for (const auto& [type, clip] : cases) {
    c.PlaySingleSFX(type);
    EXPECT_EQ(effects()->clip(), clip) << engine::ToName(type);
    EXPECT_EQ(effects()->state(), sound::PlayState::Playing) << engine::ToName(type);
  }
  EXPECT_FALSE(music()->isPlaying());
}

TEST_F(SFXControllerTest, ANewerEffectCutsTheOneStillSounding) {
  NewController();
  sfx()->PlaySingleSFX(SoundType::LevelComplete);  // 3.2 s long
  RunFor(1.0);
  sfx()->PlaySingleSFX(SoundType::CountDown);
  EXPECT_EQ(effects()->clip(), sfx()->CountDown);
  // Effects play as the channel's own clip and not as layered one-shots, which is why a new one
  // silences the old. Of the 3.2 s clip 2.2 s were left, so it would still be sounding after the
  // 0.5 s below.
  EXPECT_EQ(effects()->oneShotCount(), 0);
  EXPECT_FLOAT_EQ(effects()->time(), 0);
  RunFor(0.5);  // longer than the count-down clip: nothing of the older effect is left
  EXPECT_FALSE(effects()->isPlaying());

  // The same effect again starts over.
  sfx()->PlaySingleSFX(SoundType::LevelFailed);
  RunFor(1.0);
  sfx()->PlaySingleSFX(SoundType::LevelFailed);
  EXPECT_FLOAT_EQ(effects()->time(), 0);
}

TEST_F(SFXControllerTest, MusicTypesReplayTheCurrentEffect) {
  NewController();
  sfx()->PlaySingleSFX(SoundType::LevelFailed);
  RunFor(1.0);
  for (SoundType t : {SoundType::MenusMusic, SoundType::GamePlayMusic}) {
    // A music type has no effect clip of its own: the channel keeps its clip and plays it from the
    // start.
    sfx()->PlaySingleSFX(t);
    EXPECT_EQ(effects()->clip(), sfx()->LevelFailed) << engine::ToName(t);
    EXPECT_FLOAT_EQ(effects()->time(), 0) << engine::ToName(t);
    EXPECT_EQ(effects()->state(), sound::PlayState::Playing);
    // Moves the position off zero so that the next type's check for a restart means something.
    RunFor(0.5);
  }
  EXPECT_FALSE(music()->isPlaying());
}

TEST_F(SFXControllerTest, VolumesGoToTheMixerParametersUnchanged) {
  NewController();
  sfx()->PlayMusicLoop(SoundType::MenusMusic);
  sfx()->PlaySingleSFX(SoundType::LevelComplete);
  sfx()->SetMusicVolume(0.25f);
  sfx()->SetSFXVolume(0.5f);
  EXPECT_FLOAT_EQ(Parameter(sfx()->SoundMixer, "MusicVolume"), 0.25f);
  EXPECT_FLOAT_EQ(Parameter(sfx()->SoundMixer, "SFXVolume"), 0.5f);
  // The parameter acts as a plain linear factor on top of the channel's volume, with no conversion
  // to decibels.
  EXPECT_FLOAT_EQ(music()->effectiveVolume(), 0.25f * music()->volume());
  EXPECT_FLOAT_EQ(effects()->effectiveVolume(), 0.5f);
  // Every copy of the mixer loaded by path is the same one.
  EXPECT_FLOAT_EQ(Parameter(sound::AudioMixer::Load("Audio/MainMixer"), "MusicVolume"), 0.25f);
}

TEST_F(SFXControllerTest, StoredVolumesAreLoadedByBothOperations) {
  NewController();
  using Load = void (LUD_SFXController::*)();
  for (Load op : {&LUD_SFXController::LoadDefaultVolumes, &LUD_SFXController::Initialize}) {
    SaveData::Instance()->MusicVolume = 0.3f;
    SaveData::Instance()->SFXVolume = 0.6f;
    (sfx()->*op)();
    EXPECT_FLOAT_EQ(Parameter(sfx()->SoundMixer, "MusicVolume"), 0.3f);
    EXPECT_FLOAT_EQ(Parameter(sfx()->SoundMixer, "SFXVolume"), 0.6f);
    // Resets both parameters so the second operation cannot pass on the 0.3 and 0.6 left by the
    // first.
    sfx()->SetMusicVolume(1);
    sfx()->SetSFXVolume(1);
  }
}

TEST_F(SFXControllerTest, AMixerWithoutAParameterKeepsItsVolumes) {
  WriteResource("Audio/MusicOnly", R"({"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}],
    "exposedParameters": [{"name": "MusicVolume", "group": "Music"}]})");
  NewController();
  auto mixer = sound::AudioMixer::Load("Audio/MusicOnly");
  ASSERT_TRUE(mixer);
  sfx()->SoundMixer = mixer;
  // The version serves as a change detector: if it is the same after SetSFXVolume, the missing
  // parameter caused no write at all.
  const unsigned version = mixer->version();
  sfx()->SetSFXVolume(0.2f);
  EXPECT_EQ(mixer->version(), version);
  EXPECT_FLOAT_EQ(mixer->GroupGain("Master"), 1.0f);
  sfx()->SetMusicVolume(0.4f);
  EXPECT_FLOAT_EQ(mixer->GroupGain("Music"), 0.4f);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SFXControllerTest, WithoutChannelsOrMixerEveryOperationIsSkipped) {
  // A bare component has no sources, clips or mixer assigned, so each call below meets empty
  // references.
  auto* c = engine::CreateObject("Bare")->AddComponent<LUD_SFXController>();
  ASSERT_EQ(sfx(), c);
  c->PlayMusicLoop(SoundType::GamePlayMusic);
  c->PlayMusicLoop(SoundType::MenusMusic);
  c->PlaySingleSFX(SoundType::ButtonPressed);
  c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  // Gives a fade that had wrongly started on the missing channel time to run its steps and report
  // an error.
  RunFor(3.0);
  c->PauseMusicLoop();
  c->ResumMusicLoop();
  c->StopMusicLoop();
  c->SetMusicVolume(0.5f);
  c->LoadDefaultVolumes();
  EXPECT_FALSE(c->isCrossFading());
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
