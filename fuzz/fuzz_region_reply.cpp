// The region service's reply: an input is the reply's text. It is read, and the consent
// step decides on the region it gave: whatever the reply, a region other than "inside the
// area" must leave consent given, and nothing may throw.
#include "FuzzSupport.h"
#include "core/SharedUtils.h"
#include "engine/Preferences.h"
#include "mediation/RegionReply.h"
#include "mediation/VT_PrivacyConsent.h"

using namespace TolvarInteractive::Vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::Scratch::Get().ClearData();
  fuzz::FreshWorld fresh;
  const RegionReading reading = ReadRegionReply(text);
  if (!reading.problem.empty() && reading.region != EEARegionStatus::Unknown)
    fuzz::Scratch::Fail("a reply with a problem gave a region");
  auto* privacy = fresh.world().CreateObject("Vantrel")->AddComponent<VT_PrivacyConsent>();
  engine::Preferences::SetInt(VT_PrivacyConsent::ConsentKey, VT_PrivacyConsent::ConsentUndecided);
  privacy->Region = reading.region;
  privacy->InitializeConsent();
  const int stored = VT_PrivacyConsent::StoredConsent();
  if (reading.region != EEARegionStatus::InEEA && stored != VT_PrivacyConsent::ConsentAccepted)
    fuzz::Scratch::Fail("consent not taken as given outside the area");
  if (reading.region == EEARegionStatus::InEEA && stored != VT_PrivacyConsent::ConsentUndecided)
    fuzz::Scratch::Fail("the answer changed without the user");
  fresh.Frames(1);
  return 0;
}
