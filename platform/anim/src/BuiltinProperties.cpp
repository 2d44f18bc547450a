// The properties every animator can drive: the transform and active flag of objects,
// and the colour, opacity and rectangles of interface widgets.
#include "anim/AnimatableProperties.h"
#include "engine/Math.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace anim {
namespace {

using engine::GameObject;

// This order fixes the channel numbers: channel 3 of a colour is its opacity. SetColor has to
// match it.
void GetColor(const engine::Color& c, float* v) { v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a; }
void SetColor(engine::Color& c, const float* v) { c = engine::Color(v[0], v[1], v[2], v[3]); }

// Each entry gives a name, a channel count, a getter and a setter. Getter and setter must agree on
// channel order, because Animator::ApplyPose reads the value, replaces one channel and writes it
// all back. The count must fit kMaxChannels, the size of the buffer used there.
bool RegisterBuiltins() {
  auto& r = AnimatableProperties::Get();
  r.AddObjectProperty(
      "Transform", "localPosition", 3,
      [](const GameObject& o, float* v) {
        auto p = o.localPosition();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
      },
      [](GameObject& o, const float* v) { o.SetLocalPosition({v[0], v[1], v[2]}); });
  // Euler degrees (Z-X-Y), interpolated per angle, so a key pair 0..720 spins twice.
  r.AddObjectProperty(
      "Transform", "localEulerAngles", 3,
      [](const GameObject& o, float* v) {
        auto e = o.localEulerAngles();
        v[0] = e.x, v[1] = e.y, v[2] = e.z;
      },
      [](GameObject& o, const float* v) { o.SetLocalRotation(engine::QuatFromEuler({v[0], v[1], v[2]})); });
  // A quaternion (x, y, z, w), interpolated per component and normalised.
  r.AddObjectProperty(
      "Transform", "localRotation", 4,
      [](const GameObject& o, float* v) {
        auto q = o.localRotation();
        v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
      },
      [](GameObject& o, const float* v) {
        // The constructor takes w first, while the channels hold it last.
        engine::Quat q(v[3], v[0], v[1], v[2]);
        // Blending by component shortens a quaternion: halfway between (0, 0, 0, 1) and (0, 0, 1,
        // 0) the length is about 0.71, so it is scaled back to 1.
        float len = glm::length(q);
        // Halfway between opposite quaternions the sum is zero, and dividing by that length would
        // give NaN, so the identity stands in.
        o.SetLocalRotation(len > 1e-6f ? q / len : engine::kIdentityQuat);
      });
  r.AddObjectProperty(
      "Transform", "localScale", 3,
      [](const GameObject& o, float* v) {
        auto s = o.localScale();
        v[0] = s.x, v[1] = s.y, v[2] = s.z;
      },
      [](GameObject& o, const float* v) { o.SetLocalScale({v[0], v[1], v[2]}); });
  r.AddObjectProperty(
      "GameObject", "active", 1, [](const GameObject& o, float* v) { v[0] = o.activeSelf() ? 1.0f : 0.0f; },
      [](GameObject& o, const float* v) {
        // Keys given as true or false arrive as 1 or 0. SetActive is called only on a real change,
        // since the setter runs on every update.
        bool on = v[0] >= 0.5f;
        if (o.activeSelf() != on) o.SetActive(on);
      },
      true);

  // Any drawing widget's colour; Image also by its own name, with its opacity alone.
  r.Add<ui::Graphic>(
      "color", 4, [](const ui::Graphic& g, float* v) { GetColor(g.color, v); },
      [](ui::Graphic& g, const float* v) { SetColor(g.color, v); });
  r.Add<ui::Image>(
      "color", 4, [](const ui::Image& g, float* v) { GetColor(g.color, v); },
      [](ui::Image& g, const float* v) { SetColor(g.color, v); });
  // Leaves red, green and blue alone. If a clip also animates the full colour, the later track
  // decides the opacity, as tracks are applied in order.
  r.Add<ui::Image>(
      "alpha", 1, [](const ui::Image& g, float* v) { v[0] = g.color.a; },
      [](ui::Image& g, const float* v) { g.color.a = v[0]; });
  // Changes the group's own alpha and leaves the colours of widgets untouched.
  r.Add<ui::CanvasGroup>(
      "alpha", 1, [](const ui::CanvasGroup& g, float* v) { v[0] = g.alpha; },
      [](ui::CanvasGroup& g, const float* v) { g.alpha = v[0]; });
  // The setter assigns both axes, yet a track for x alone keeps y, because the current pair is
  // read first.
  r.Add<ui::RectTransform>(
      "anchoredPosition", 2,
      [](const ui::RectTransform& t, float* v) { v[0] = t.anchoredPosition.x, v[1] = t.anchoredPosition.y; },
      [](ui::RectTransform& t, const float* v) { t.anchoredPosition = {v[0], v[1]}; });
  r.Add<ui::RectTransform>(
      "sizeDelta", 2, [](const ui::RectTransform& t, float* v) { v[0] = t.sizeDelta.x, v[1] = t.sizeDelta.y; },
      [](ui::RectTransform& t, const float* v) { t.sizeDelta = {v[0], v[1]}; });
  // The result carries no information; it only lets a constant's initialiser make the call.
  return true;
}

// Initialising this constant performs the registration at program start, so the names are known
// when AnimationClip::Prepare looks them up. Nothing reads it, hence the attribute, but this
// object file must be linked in for the properties to exist.
[[maybe_unused]] const bool kBuiltins = RegisterBuiltins();

}  // namespace
}  // namespace anim
