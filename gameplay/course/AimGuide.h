// The aim guide: while the jump button is held, it shows which push band the soldier's
// lean is in (no push, a short or a long hop along the course) and where that jump would
// come down: a marker on the course and a dotted arc to it, green when the touchdown is on
// a piece that counts (a landing deck, a resting platform, a pad or a trampoline), red
// otherwise. It follows the lean every frame, ticks when the lean crosses into another
// band, and goes away on release.
//
// The player's "Aim guide" setting lives in the preferences: on or off once the player
// has chosen; until then on for the first DefaultLevels levels (the ones that teach the
// jump) and off after them.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "render/MeshRenderer.h"
#include "sound/AudioClip.h"
#include "sound/AudioSource.h"
#include "ui/Text.h"

class AimGuide : public engine::Component {
  ENGINE_COMPONENT(AimGuide)
 public:
  enum class Band { Up, Short, Long };  // the jump's pushes along z: 0, -50, -100

  engine::Ref<ui::Text> BandText;  // the band in words, on the screen
  engine::Ref<sound::AudioSource> Audio;
  sound::AudioClipPtr TickSound;
  std::string UpWords = "AIM: STRAIGHT UP";
  std::string ShortWords = "AIM: SHORT HOP";
  std::string LongWords = "AIM: LONG HOP";
  engine::Color CountsColor{0.25f, 0.95f, 0.35f, 1};
  engine::Color MissColor{1.0f, 0.3f, 0.25f, 1};
  float MarkerRadius = 0.7f;
  int ArcDots = 14;
  float DotRadius = 0.09f;
  int32_t DefaultLevels = 3;

  // The band of a lean value a (the jump's measure), as the jump's push has it.
  static Band BandFor(float a);
  // Whether the guide is on for `level` (the preference, else the default by level).
  static bool EnabledFor(int level, int defaultLevels = 3);
  static void SetEnabled(bool on);
  static constexpr const char* kPreferenceKey = "AimGuide";

  void Awake() override;
  void Update() override;

  // What the guide shows now (for the screen and the tests).
  bool shown() const { return shown_; }
  Band band() const { return band_; }
  bool counts() const { return counts_; }
  engine::Vec3 touchdown() const { return touchdown_; }
  int ticks() const { return ticks_; }

  template <class V>
  void VisitFields(V& v) {
    v("BandText", BandText);
    v("Audio", Audio);
    v("TickSound", TickSound);
    v("UpWords", UpWords);
    v("ShortWords", ShortWords);
    v("LongWords", LongWords);
    v("CountsColor", CountsColor);
    v("MissColor", MissColor);
    v("MarkerRadius", MarkerRadius);
    v("ArcDots", ArcDots);
    v("DotRadius", DotRadius);
    v("DefaultLevels", DefaultLevels);
  }

 private:
  void Hide();
  void Paint(const engine::Color& c);
  const std::string& Words(Band b) const;

  engine::Ref<engine::GameObject> marker_;
  std::vector<engine::Ref<engine::GameObject>> dots_;
  std::vector<engine::Ref<render::MeshRenderer>> renderers_;
  bool enabled_ = false;
  int checkedChoice_ = -1;  // the player's choice last read (see SetEnabled)
  bool shown_ = false;
  bool counts_ = false;
  Band band_ = Band::Up;
  engine::Vec3 touchdown_{0, 0, 0};
  int ticks_ = 0;
};
