/*
 * Fills, empties and wires the widgets of the cross-promotion views and reports displays and taps
 * to the mediation controller. Each operation skips a widget that is absent, so templates may
 * leave some out, and the reports are skipped when there is no controller.
 */
#include "crosspromo/TolvarAdData.h"

#include "core/SharedUtils.h"
#include "core/TolvarUtils.h"
#include "mediation/Vantrel.h"
#include "native/Addresses.h"

namespace TolvarInteractive::TolvarAds::ViewWidgets {

void SetText(const engine::Ref<ui::Text>& widget, const std::string& value) {
  if (widget) widget->text = value;
}

void SetPicture(const engine::Ref<ui::Image>& widget, const render::TexturePtr& picture) {
  if (widget) widget->texture = picture;
}

namespace {
void Release(const engine::Ref<ui::Image>& widget, const render::TexturePtr& picture) {
  // Compares the texture objects, not their pixels, so a widget that has since been given another
  // picture keeps it.
  if (widget && picture && widget->texture == picture) widget->texture = nullptr;
}
}  // namespace

void ReleasePicture(IconData& widgets, const render::TexturePtr& picture) { Release(widgets.Icon, picture); }

void ReleasePicture(TolvarAdData& widgets, const render::TexturePtr& picture) {
  Release(widgets.Icon, picture);
  Release(widgets.AdBG, picture);
  Release(widgets.AdImage, picture);
}

void SetAppRating(const engine::Ref<ui::Image>& fill, const engine::Ref<ui::Text>& value) {
  if (fill) fill->fillAmount = Shared::TolvarUtils::GetAppRatingFill();
  if (value) value->text = Shared::TolvarUtils::GetAppRatingValue();
}

void SetTapAction(const engine::Ref<ui::Button>& button, std::function<void()> action) {
  if (!button) return;
  // Clearing comes first; otherwise a view filled three times would run three actions on one tap.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void OpenStoreLink(const std::string& appURL, Shared::AdTypes adType, const std::string& appName) {
  if (!native::Addresses::Open(appURL))
    Shared::SharedUtils::ShowWarning_VT("Store link refused: " + appURL);
  // The tap is reported even when the address was refused, since this does not depend on the
  // result of Open.
  if (auto* vantrel = Vantrel::Vantrel::Instance().get()) vantrel->CrossPromoAdClicked(adType, appName);
}

void ReportDisplay(Shared::AdTypes adType, const std::string& appName) {
  if (auto* vantrel = Vantrel::Vantrel::Instance().get()) vantrel->CrossPromoAdDisplayed(adType, appName);
}

}  // namespace TolvarInteractive::TolvarAds::ViewWidgets
