/*
 * Plays a local video file into a texture and an audio source, as a state machine moved along by
 * Advance. Open gives a DecodeWorker the path; Advance then waits in FinishPreparing for the first
 * picture and the sound, and afterwards adds to the clock and lets Present take whatever picture
 * is due. Play, Pause and Stop change the state and steer the sound, while pictures change in
 * Advance alone. LetGo is the shared teardown behind Open, Stop and Fail, so each new opening
 * starts without a worker, a wish to play or a pending error.
 */
#include "video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "DecodeWorker.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PageReport.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "sound/AudioClip.h"
#include "render/Textures.h"
#include "sound/AudioSource.h"
#include "video/VideoSystem.h"

namespace video {

namespace {

// A local path from the address: a plain path, or "file:" / "file://" in front of one.
bool LocalPath(const std::string& url, std::string& path, std::string& error) {
  if (url.empty()) {
    error = "no video address";
    return false;
  }
  std::string_view rest = url;
  if (rest.starts_with("file://"))
    rest.remove_prefix(7);
  else if (rest.starts_with("file:"))
    rest.remove_prefix(5);
  else if (const auto colon = rest.find("://"); colon != std::string_view::npos) {
    error = "only local files are played, not '" + url + "'";
    return false;
  }
  if (rest.empty()) {
    error = "no video address";
    return false;
  }
  path.assign(rest);
  return true;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() { detail::Retire(std::move(worker_)); }

void VideoPlayer::SetUrl(std::string url) {
  // The same address again leaves a running video alone; a new one stops it, and Play or Prepare
  // must be called to open it.
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::SetMute(bool mute) {
  mute_ = mute;
  if (auto* s = Sound()) s->SetMute(mute);
}

void VideoPlayer::SetVolume(float volume) {
  // NaN and infinities become full volume, since clamp cannot order a NaN; 1.7 becomes 1 and -0.2
  // becomes 0. The value is kept because the audio source may not exist until FinishPreparing.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (auto* s = Sound()) s->SetVolume(volume_);
}

sound::AudioSource* VideoPlayer::Sound() const { return sound_.get(); }

int VideoPlayer::width() const { return texture_ ? texture_->width() : 0; }
int VideoPlayer::height() const { return texture_ ? texture_->height() : 0; }

void VideoPlayer::Open() {
  LetGo();
  error_.clear();
  state_ = State::Preparing;
  // Advance compares this with the current frame, so the outcome is never given in the frame that
  // asked for it.
  openedFrame_ = engine::World::Get().frameCount();
  VideoSystem::Get().Track(*this);
  std::string path;
  if (!LocalPath(url_, path, pendingError_)) return;  // reported on the next frame, as any failure
  worker_ = std::make_unique<detail::DecodeWorker>(path, true);
}

void VideoPlayer::Prepare() {
  if (state_ == State::Idle || state_ == State::Failed) Open();
}

void VideoPlayer::Play() {
  switch (state_) {
    case State::Idle:
    case State::Failed:
      Open();
      // Set after Open, because the LetGo inside it clears the wish. FinishPreparing acts on it
      // once the file is ready.
      playWanted_ = true;
      break;
    case State::Preparing: playWanted_ = true; break;
    case State::Prepared:
      state_ = State::Playing;
      if (auto* s = Sound()) s->Play();
      break;
    case State::Paused:
      state_ = State::Playing;
      if (auto* s = Sound()) s->UnPause();
      break;
    case State::Ended:
      // Ended is entered only from Present, which needs a worker, so there is one to rewind here.
      // The clock goes back to 0 with it, or the end test would pass again at once.
      worker_->Rewind();
      time_ = 0;
      state_ = State::Playing;
      if (auto* s = Sound()) s->Play();
      VideoSystem::Get().Track(*this);
      break;
    case State::Playing: break;
  }
}

void VideoPlayer::Pause() {
  // Preparation itself goes on; only the wanted start is withdrawn, so the player comes to rest in
  // Prepared.
  if (state_ == State::Preparing) playWanted_ = false;
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (auto* s = Sound()) s->Pause();
}

void VideoPlayer::Stop() {
  LetGo();
  state_ = State::Idle;
}

// Leaves the state to the caller, and keeps the texture and length, so the last picture stays
// visible after a stop until ReleaseTexture.
void VideoPlayer::LetGo() {
  if (worker_) {
    // The count must be read before the worker is given away; stats() adds it to the next
    // worker's, so the total survives a reopening.
    decodedBefore_ += worker_->picturesDecoded();
    detail::Retire(std::move(worker_));
  }
  heldBuffer_ = {};
  if (auto* s = Sound()) s->Stop();
  pendingError_.clear();
  playWanted_ = false;
  prepared_ = false;
  time_ = 0;
}

void VideoPlayer::ReleaseTexture() {
  // The image is cleared only if it still shows this player's texture; one that has since been
  // given another keeps it.
  if (auto* img = targetImage.get(); img && img->texture == texture_) img->texture = nullptr;
  texture_.reset();
}

VideoPlayer::Stats VideoPlayer::stats() const {
  Stats s = stats_;
  s.picturesDecoded = decodedBefore_ + (worker_ ? worker_->picturesDecoded() : 0);
  // Unlike the picture count, this covers the present worker alone and falls back to 0 when it
  // goes.
  s.workerCpuSeconds = worker_ ? worker_->cpuSeconds() : 0;
  return s;
}

void VideoPlayer::Raise(engine::Event<VideoPlayer*>& event, const char* what) {
  // Exceptions from handlers end here, so they cannot cut short the frame's Advance.
  try {
    event.Invoke(this);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("A handler of a video's ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Log::Error(std::string("A handler of a video's ") + what + " failed");
  }
}

void VideoPlayer::Fail(const std::string& message) {
  // The teardown and the Failed state come before the event, so a handler may call Play to try
  // again: that takes the Failed branch and opens afresh.
  LetGo();
  state_ = State::Failed;
  error_ = message;
  engine::Log::Error("Video '" + url_ + "': " + message);
  try {
    errorReceived.Invoke(this, message);
  } catch (...) {
    engine::Log::Error("A handler of a video's error failed");
  }
}

void VideoPlayer::Advance(double seconds, bool lockstep) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Even when a call made earlier in this frame (another system's) already has its answer,
  // the answer waits for the next frame, as promised.
  if (state_ == State::Preparing && engine::World::Get().frameCount() == openedFrame_) return;
  if (!pendingError_.empty()) {
    // Moved into a local first: Fail takes a reference, and its LetGo clears pendingError_ before
    // the message is used.
    const std::string message = std::move(pendingError_);
    Fail(message);
    return;
  }
  switch (state_) {
    case State::Preparing: FinishPreparing(lockstep); break;
    case State::Playing:
      time_ += seconds;
      Present(lockstep);
      break;
    default: break;
  }
}

void VideoPlayer::FinishPreparing(bool lockstep) {
  if (!worker_) return;
  const auto open = worker_->openState(lockstep);
  if (open == detail::DecodeWorker::OpenState::Pending) return;
  if (open == detail::DecodeWorker::OpenState::Failed) {
    Fail(worker_->failure());
    return;
  }
  detail::DecodeWorker::Opened opened = worker_->TakeOpened();
  length_ = opened.info.length;
  render::Image first{opened.first.width, opened.first.height, std::move(opened.first.rgba)};
  if (texture_) {
    // A later opening swaps its picture into the existing texture, so whoever already holds that
    // texture sees the new video without being given another object.
    render::Image& img = texture_->mutableImage();
    std::swap(img, first);
  } else {
    texture_ = render::MakeTexture(std::move(first), "video:" + url_);
  }
  ++stats_.picturesShown;
  engine::PageReport::Note("video picture 1 of " + url_);
  if (auto* img = targetImage.get()) img->texture = texture_;

  if (!opened.soundError.empty())
    engine::Log::Warning("Video '" + url_ + "': " + opened.soundError + "; it plays without sound");
  if (!opened.sound.samples.empty()) {
    auto clip = sound::AudioClip::FromSamples("video:" + url_, std::move(opened.sound.samples), opened.sound.channels,
                                              opened.sound.rate);
    sound::AudioSource* s = Sound();
    if (!s) {
      // The source is made at the first video with sound and used again by later ones. Play on
      // awake is turned off because this player decides when the sound starts.
      s = gameObject().AddComponent<sound::AudioSource>();
      s->SetPlayOnAwake(false);
      sound_ = s;
    }
    s->SetClip(std::move(clip));
    s->SetOutput(mixer, outputGroup);
    s->SetVolume(volume_);
    s->SetMute(mute_);
  } else if (auto* s = Sound()) {
    // Drops the clip of an earlier video, which would otherwise sound under this silent one.
    s->SetClip(nullptr);
  }

  prepared_ = true;
  time_ = 0;
  state_ = State::Prepared;
  // The wish is used up here. The event is raised after this, so its handler finds the player
  // already Playing if Play was called during preparation, and Prepared otherwise.
  if (std::exchange(playWanted_, false)) {
    state_ = State::Playing;
    if (auto* s = Sound()) s->Play();
  }
  Raise(prepareCompleted, "preparation");
}

void VideoPlayer::Present(bool lockstep) {
  if (!worker_) return;
  // One visit to the worker's queue a frame: the due picture, the failure or the end.
  detail::DecodeWorker::Status status;
  detail::Picture picture;
  picture.rgba = std::move(heldBuffer_);
  const size_t taken = worker_->TakeDue(time_, picture, lockstep, status);
  if (taken > 0 && texture_) {
    render::Image& img = texture_->mutableImage();
    img.width = picture.width;
    img.height = picture.height;
    // The picture's buffer becomes the texture's; the texture's old one goes back to the
    // worker with the next take.
    std::swap(img.rgba, picture.rgba);
    ++stats_.picturesShown;
    // Only one of the pictures taken is shown: with 3 due at once, 1 counts as shown and 2 as
    // skipped.
    stats_.picturesSkipped += taken - 1;
    if (stats_.picturesShown <= 3) engine::PageReport::Note("video picture " + std::to_string(stats_.picturesShown) + " of " + url_);
  }
  heldBuffer_ = std::move(picture.rgba);
  // Looked at after the picture, so one taken in the same visit still reaches the texture before
  // Fail lets the worker go.
  if (status.failed) {
    Fail(status.error);
    return;
  }
  // Running out of pictures is not enough: in a 10 s video whose last picture is due at 9.96, that
  // picture stays up until the clock reaches 10. An overshoot such as 10.013 is then set back to
  // 10.
  if (status.finished && time_ >= length_) {
    time_ = length_;
    state_ = State::Ended;
    Raise(endReached, "end");
  }
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && !url_.empty()) Play();
}

// Stop gives up the worker and the position, so enabling again with playOnAwake starts from the
// beginning.
void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { LetGo(); }

REGISTER_COMPONENT(VideoPlayer);

}  // namespace video
