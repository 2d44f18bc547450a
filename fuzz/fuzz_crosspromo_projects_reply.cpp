// The product server's cross-promotion projects reply: an input is the reply's text. A reply
// that reads gives one id per record of its first line; nothing else may be claimed.
#include "FuzzSupport.h"
#include "core/SharedUtils.h"
#include "crosspromo/CrossPromoReplies.h"
#include "crosspromo/TolvarAds.h"

using namespace TolvarInteractive::TolvarAds;
using TolvarInteractive::TolvarAds::TolvarAds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::FreshWorld fresh;
  (void)TolvarInteractive::Shared::SharedUtils::HasError_VT(text);
  const ProjectsReplyResult read = ReadProjectsReply(text);
  if (read.kind != ProjectsReplyKind::Read && (!read.reply.projects.empty() || !read.reply.promoTxt.empty()))
    fuzz::Scratch::Fail("a reply that did not read still gave records");
  if (read.kind == ProjectsReplyKind::Read && text.find('\n') == std::string_view::npos)
    fuzz::Scratch::Fail("a reply of one line was read");
  for (int32_t id : read.reply.projects)
    (void)TolvarAds::GetPromoMessages(id, read.reply.promoTxt);
  return 0;
}
