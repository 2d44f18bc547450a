// Audio costs. Targets: moving 64 playing channels on by one frame (positions, endings,
// volumes through a mixer) takes at most 20 microseconds; decoding the 16-second menu loop
// takes at most 20 ms, so a scene can load its clips without a visible stall.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "sound/AudioClip.h"
#include "sound/AudioMixer.h"
#include "sound/AudioSource.h"
#include "sound/AudioSystem.h"

namespace {

void BM_AudioFrame64Channels(benchmark::State& state) {
  engine::ManualClock clock;
  engine::WorldConfig cfg;
  cfg.clock = &clock;
  cfg.headless = true;
  auto world = std::make_unique<engine::World>(cfg);
  auto mixer = sound::AudioMixer::Load("Audio/MainMixer");
  auto loop = sound::AudioClip::FromSamples("Loop", std::vector<int16_t>(44100), 1, 44100);
  auto shot = sound::AudioClip::FromSamples("Shot", std::vector<int16_t>(4410), 1, 44100);
  std::vector<sound::AudioSource*> sources;
  for (int i = 0; i < 64; ++i) {
    auto* s = world->CreateObject("Speaker")->AddComponent<sound::AudioSource>();
    s->SetOutput(mixer, i % 2 ? "Music" : "SFX");
    s->SetClip(loop);
    s->SetLoop(true);
    s->Play();
    sources.push_back(s);
  }
  auto& system = sound::AudioSystem::Get();
  int frame = 0;
  for (auto _ : state) {
    // A one-shot now and then and a volume change every frame, as a game scene does.
    if (++frame % 8 == 0) sources[frame % 64]->PlayOneShot(shot);
    if (mixer) mixer->SetFloat("MusicVolume", (frame % 100) / 100.0f);
    system.Advance(1.0 / 60.0);
  }
  benchmark::DoNotOptimize(system.activeChannelCount());
}
BENCHMARK(BM_AudioFrame64Channels);

void BM_DecodeMenuMusic(benchmark::State& state) {
  engine::WorldConfig cfg;
  cfg.headless = true;
  auto world = std::make_unique<engine::World>(cfg);
  for (auto _ : state) {
    sound::AudioClip::ClearCache();
    auto clip = sound::AudioClip::Load("Sounds/MenuMusic");
    benchmark::DoNotOptimize(clip.get());
  }
}
BENCHMARK(BM_DecodeMenuMusic)->Unit(benchmark::kMillisecond);

}  // namespace
