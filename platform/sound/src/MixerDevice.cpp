// The SDL2_mixer output: one mixer channel per voice, clips converted once to the
// device's format and kept while the clip lives.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "AudioDevice.h"
#include "Decode.h"

namespace sound {
namespace {

class MixerDevice final : public AudioDevice {
 public:
  MixerDevice(int frequency, Uint16 format, int channels) : frequency_(frequency), format_(format), channels_(channels) {}
  // Order matters: channels stop before their chunks are freed, and chunks go before the converted
  // bytes they point to and before the mixer closes.
  ~MixerDevice() override {
    Mix_HaltChannel(-1);
    for (auto& [key, e] : chunks_) Mix_FreeChunk(e.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool real() const override { return true; }

  void Start(int voice, const AudioClipPtr& clip, bool loop, float volume, bool paused) override {
    if (!clip) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    if (voice >= allocated_) {
      // Grows by doubling: with 8 channels, voice 8 gives max(9, 16) = 16.
      allocated_ = std::max(voice + 1, allocated_ * 2);
      Mix_AllocateChannels(allocated_);
    }
    // Set before playing so the sound doesn't begin at the channel's previous volume.
    Mix_Volume(voice, ToMix(volume));
    if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) return;
    if (paused) Mix_Pause(voice);
  }

  void Halt(int voice) override {
    // A voice whose Start found no playable clip may lie beyond the allocated channels. Negative
    // numbers must not get here, since -1 means every channel to SDL_mixer.
    if (voice < allocated_) Mix_HaltChannel(voice);
  }

  void SetPaused(int voice, bool paused) override {
    if (voice >= allocated_) return;
    if (paused) Mix_Pause(voice);
    else Mix_Resume(voice);
  }

  void SetVolume(int voice, float volume) override {
    if (voice < allocated_) Mix_Volume(voice, ToMix(volume));
  }

 private:
  struct Entry {
    std::weak_ptr<const AudioClip> clip;
    std::vector<uint8_t> data;
    Mix_Chunk* chunk = nullptr;
  };

  // With SDL_mixer's maximum of 128, 0.5 becomes 64.
  static int ToMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    // Clips that are gone free their converted data (freeing a chunk halts its channels).
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      if (it->second.clip.expired()) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
      } else {
        ++it;
      }
    }
    // Looked up only after the sweep: a new clip can sit at a freed clip's address and would
    // otherwise get the old sound.
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    Entry e;
    e.clip = clip;
    e.data = ConvertSamples(clip->samples(), clip->channels(), clip->frequency(), format_, channels_, frequency_);
    if (e.data.empty()) return nullptr;
    // The chunk borrows e.data without copying it. Moving the entry into the map keeps the
    // vector's buffer in place, so the pointer stays valid.
    e.chunk = Mix_QuickLoad_RAW(e.data.data(), static_cast<Uint32>(e.data.size()));
    if (!e.chunk) return nullptr;
    return chunks_.emplace(clip.get(), std::move(e)).first->second.chunk;
  }

  int frequency_;
  Uint16 format_;
  int channels_;
  int allocated_ = MIX_CHANNELS;
  std::map<const AudioClip*, Entry> chunks_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenMixerDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    // Undoes the init above; on success the MixerDevice destructor does it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with other values than those asked for, so clips are converted to what is
  // read back here.
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(MIX_CHANNELS);
  return std::make_unique<MixerDevice>(frequency, format, channels);
}

}  // namespace sound
