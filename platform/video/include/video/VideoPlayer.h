// A video player on a scene object: plays a local video file into a picture that the
// interface shows, with its sound through a mixer group.
//
// Scene files (type "VideoPlayer"):
//   {"url": "/path/clip.mp4", "playOnAwake": false, "targetImage": "Canvas/Ad/Picture",
//    "mute": false, "volume": 1, "mixer": "Audio/MainMixer", "outputGroup": "SFX"}
//
// Prepare() opens the file on a decoding thread of its own; `prepareCompleted` follows on
// a later frame, with the first picture already in `texture()` (and in `targetImage`).
// Play() plays (preparing first when needed), Pause() holds, Stop() lets go of the file
// and goes back to the start. Playback runs in real time, unaffected by the time scale;
// the frame loop only takes the picture that is due and hands it to the renderer, which
// uploads it. At the end `endReached` is raised once, the last picture stays and time()
// stays at the length; Play() then starts again from the beginning. There is no looping.
//
// A file that cannot be opened or decoded (see VideoLimits.h) raises `errorReceived` on
// a later frame with a message (also logged as an error); the player is then stopped and
// nothing else happens. Events arrive on the frame thread, at the start of a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Methods.h"
#include "render/Image.h"
#include "sound/AudioMixer.h"
#include "ui/Image.h"
#include "video/VideoLimits.h"

namespace sound {
class AudioSource;
}

namespace video {

namespace detail {
class DecodeWorker;
}

class VideoPlayer : public engine::Component {
  ENGINE_COMPONENT(VideoPlayer)

 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // The file's address: a local path or a file:// address. Changing it stops the video.
  const std::string& url() const { return url_; }
  void SetUrl(std::string url);

  bool playOnAwake = false;                 // plays when the component becomes enabled
  engine::Ref<ui::Image> targetImage;       // shows the video's picture once prepared
  sound::AudioMixerPtr mixer;               // the sound's routing (none: straight out)
  std::string outputGroup = "SFX";          // the mixer group, normally the effects
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  float volume() const { return volume_; }
  void SetVolume(float volume);

  // Raised on the frame thread, at the start of a later frame than the call that led there.
  engine::Event<VideoPlayer*> prepareCompleted;
  engine::Event<VideoPlayer*> endReached;
  engine::Event<VideoPlayer*, const std::string&> errorReceived;

  void Prepare();
  void Play();
  void Pause();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return state_ == State::Playing || (state_ == State::Preparing && playWanted_); }
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the video.
  double time() const { return time_; }
  // The video's length in seconds; 0 until prepared.
  double length() const { return length_; }
  int width() const;
  int height() const;
  // The last error's message; empty when there was none since the last start.
  const std::string& error() const { return error_; }

  // The picture the video is drawn into; null until the first preparation.
  const render::TexturePtr& texture() const { return texture_; }
  // Lets go of the picture (the target image's too); the next preparation makes a new one.
  void ReleaseTexture();

  struct Stats {
    std::uint64_t picturesDecoded = 0;  // by the worker, the first one included
    std::uint64_t picturesShown = 0;    // handed to the picture
    std::uint64_t picturesSkipped = 0;  // decoded but overtaken before they were shown
    double workerCpuSeconds = 0;        // the current worker thread's processor time
  };
  Stats stats() const;

  // The video system's per-frame call: `seconds` of real time have passed.
  void Advance(double seconds, bool lockstep);
  // Stopped or failed: nothing to move on.
  bool idle() const { return state_ == State::Idle || state_ == State::Failed; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void VisitFields(V& v) {
    v("url", url_);
    v("playOnAwake", playOnAwake);
    v("targetImage", targetImage);
    v("mute", mute_);
    v("volume", volume_);
    v("mixer", mixer);
    v("outputGroup", outputGroup);
  }
  static void VisitMethods(engine::MethodTable<VideoPlayer>& m) {
    m("Play", &VideoPlayer::Play);
    m("Pause", &VideoPlayer::Pause);
    m("Stop", &VideoPlayer::Stop);
    m("Prepare", &VideoPlayer::Prepare);
  }

 private:
  enum class State { Idle, Preparing, Prepared, Playing, Paused, Ended, Failed };
  void Open();
  void FinishPreparing(bool lockstep);
  void Present(bool lockstep);
  void Fail(const std::string& message);
  void LetGo();
  void Raise(engine::Event<VideoPlayer*>& event, const char* what);
  sound::AudioSource* Sound() const;

  std::string url_;
  bool mute_ = false;
  float volume_ = 1;
  State state_ = State::Idle;
  bool playWanted_ = false;
  bool prepared_ = false;
  int openedFrame_ = -1;  // the frame of the call that began the preparation
  double time_ = 0;
  double length_ = 0;
  std::string error_;
  std::string pendingError_;  // found at the call; raised on the next frame
  render::TexturePtr texture_;
  std::unique_ptr<detail::DecodeWorker> worker_;
  std::vector<std::uint8_t> heldBuffer_;  // the texture's previous picture, back to the worker next take
  engine::Ref<sound::AudioSource> sound_;
  Stats stats_;
  std::uint64_t decodedBefore_ = 0;
};

}  // namespace video
