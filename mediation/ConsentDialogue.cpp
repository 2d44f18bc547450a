/*
 * Carries out the dialogue's buttons. Accepting stores the choice and then hides the dialogue
 * through the consent component, while closing hides it and stores nothing. The link buttons read
 * the brand at the moment of the press and look its pages up in a fixed table.
 */
#include "mediation/ConsentDialogue.h"

#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "mediation/VTSettings.h"
#include "mediation/VT_PrivacyConsent.h"
#include "native/Addresses.h"

namespace TolvarInteractive::Vantrel {

namespace {

// The views refer to string literals, which last for the whole process, so the addresses handed
// out stay valid.
struct BrandPages {
  Shared::Brands brand;
  std::string_view privacy;
  std::string_view terms;
};

// The brands' own pages (reserved example domains until the brands publish theirs).
constexpr std::array<BrandPages, 4> kPages{{
    {Shared::Brands::Strevon, "https://strevon.example/privacy-policy", "https://strevon.example/terms-of-service"},
    {Shared::Brands::Liskar, "https://liskar.example/privacy-policy", "https://liskar.example/terms-of-service"},
    {Shared::Brands::Domvel, "https://domvel.example/privacy-policy", "https://domvel.example/terms-of-service"},
    {Shared::Brands::Quarrin, "https://quarrin.example/privacy-policy", "https://quarrin.example/terms-of-service"},
}};

// Points into the constant table, or is null for a brand without an entry, so callers must test
// it.
const BrandPages* PagesOf(Shared::Brands brand) {
  for (const auto& p : kPages)
    if (p.brand == brand) return &p;
  return nullptr;
}

void OpenIfAny(std::string_view address) {
  if (!address.empty()) native::Addresses::Open(address);
}

}  // namespace

std::string_view ConsentDialogue::PrivacyURL(Shared::Brands brand) {
  const BrandPages* p = PagesOf(brand);
  return p ? p->privacy : std::string_view{};
}

std::string_view ConsentDialogue::TermsURL(Shared::Brands brand) {
  const BrandPages* p = PagesOf(brand);
  return p ? p->terms : std::string_view{};
}

// VisitFields does not list the reference, so it has to be set at run time; while it is unset,
// accepting and closing hide nothing.
void ConsentDialogue::SetConsentComponent(VT_PrivacyConsent* privacy) { _Privacy = privacy; }

void ConsentDialogue::AcceptConsentStatus() {
  // Written before the reference is tested, so the acceptance is stored even with no component to
  // hide the dialogue.
  engine::Preferences::SetInt(VT_PrivacyConsent::ConsentKey, VT_PrivacyConsent::ConsentAccepted);
  if (VT_PrivacyConsent* privacy = _Privacy.get()) privacy->HideConsent();
}

void ConsentDialogue::CloseConsentDialogue() {
  if (VT_PrivacyConsent* privacy = _Privacy.get()) privacy->HideConsent();
}

void ConsentDialogue::OpenPrivacyURL() { OpenIfAny(PrivacyURL(VTSettings::GetBrand())); }
void ConsentDialogue::OpenTermsofServiceURL() { OpenIfAny(TermsURL(VTSettings::GetBrand())); }

}  // namespace TolvarInteractive::Vantrel
