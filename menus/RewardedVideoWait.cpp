/*
 * Swaps a label each frame between a countdown to the next rewarded video and its designed text.
 */
#include "menus/RewardedVideoWait.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "mediation/AdPacing.h"
#include "ui/Text.h"

// Must run before the first Update, which overwrites the label.
void RewardedVideoWait::Awake() {
  if (auto* t = gameObject().GetComponent<ui::Text>()) designed_ = t->text;
}

std::string RewardedVideoWait::Describe(const std::string& format, double seconds) {
  // Rounding up keeps the clock from showing 0:00 while time remains: 724.2 seconds become 725,
  // shown as 12:05.
  const long whole = static_cast<long>(std::ceil(std::max(0.0, seconds)));
  char clock[32];
  std::snprintf(clock, sizeof clock, "%ld:%02ld", whole / 60, whole % 60);
  std::string out = format;
  if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, clock);
  return out;
}

void RewardedVideoWait::Update() {
  auto* t = gameObject().GetComponent<ui::Text>();
  if (!t) return;
  const double wait = TolvarInteractive::Vantrel::AdPacing::NextRewardIn();
  t->text = wait > 0 ? Describe(WaitFormat, wait) : designed_;
}
