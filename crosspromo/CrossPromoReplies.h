// Readers of the product server's two cross-promotion replies. Each takes the reply's whole
// text (already found free of error words) and never throws.
//
// The projects reply is two lines: {"Data":[{"Id":12},...]} and {"Data":[{"Project":12,
// "PromoMessage":"..."},...]}. The links reply is one object {"Data":[CrossPromoURL...]}.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/TolvarRecords.h"

namespace TolvarInteractive::TolvarAds {

struct ProjectsReply {
  std::vector<int32_t> projects;
  std::vector<PromoText> promoTxt;
};

enum class ProjectsReplyKind {
  Read,            // the two lists
  NoPromoMessage,  // the server has no texts for the projects: nothing to configure
  Unreadable,      // fewer than two lines, or a line that is not a "Data" list of records
};

struct ProjectsReplyResult {
  ProjectsReplyKind kind = ProjectsReplyKind::Unreadable;
  ProjectsReply reply;
};

ProjectsReplyResult ReadProjectsReply(std::string_view text);

// The links; a reply that is not such an object gives an empty list and a warning, as the
// list reader of the product server's replies does.
std::vector<CrossPromoURL> ReadLinksReply(std::string_view text);

}  // namespace TolvarInteractive::TolvarAds
