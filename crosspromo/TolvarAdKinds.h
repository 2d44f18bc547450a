// The seven kinds of cross-promotion advertisement in one table: what sets one kind apart
// from another for the rotation and the views (its view template and component, the
// mediation switch that enables it, and the component's fields that hold its state).
// Rotation, requests and template loading walk this table instead of one copy per kind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "crosspromo/TolvarAds.h"

namespace TolvarInteractive::TolvarAds {

struct AdKind {
  AdTypes kind;
  // The template file under the orientation's folder, and the view component at its root.
  const char* templateName;
  const char* view;
  // The mediation settings' switch for the kind.
  bool (*enabled)();
  // The kind's rotation list of catalogue indices, its place in it, whether its files are
  // all on disk, and how many of the current request's files have arrived.
  std::vector<int32_t> TolvarAds::*list;
  int32_t TolvarAds::*position;
  bool TolvarAds::*ready;
  int32_t TolvarAds::*filesCounter;
};

// In the order the kinds are shuffled and requested at start-up (the seed advances per kind).
std::span<const AdKind> AdKinds();
// The row of a kind; nothing for REWARDED and values outside the seven.
const AdKind* FindAdKind(AdTypes kind);

}  // namespace TolvarInteractive::TolvarAds
