// The product server's cross-promotion projects reply: an input is the reply's text. A reply
// that reads gives one id per record of its first line; nothing else may be claimed. Each
// promotional text kept is a start of the server's, of at most 300 characters.
#include "FuzzSupport.h"
#include "core/SharedUtils.h"
#include "crosspromo/CrossPromoReplies.h"
#include "crosspromo/PromoTextBound.h"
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
  for (const PromoText& t : read.reply.promoTxt) {
    const std::string kept = BoundPromoText(t.PromoMessage);
    size_t characters = 0;
    for (char c : kept) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters > kMaxPromoTextCharacters) fuzz::Scratch::Fail("a kept text past the bound");
    if (t.PromoMessage.compare(0, kept.size(), kept) != 0) fuzz::Scratch::Fail("a kept text that is not a start");
    if (kept.size() < t.PromoMessage.size() &&
        (static_cast<unsigned char>(t.PromoMessage[kept.size()]) & 0xC0) == 0x80)
      fuzz::Scratch::Fail("a cut inside a character");
  }
  return 0;
}
