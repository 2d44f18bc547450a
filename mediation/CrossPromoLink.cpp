#include "mediation/CrossPromoLink.h"

namespace TolvarInteractive::Vantrel {

bool CrossPromoLink::Start(engine::GameObject&) { return false; }
bool CrossPromoLink::IsStarted() { return false; }
bool CrossPromoLink::IsInitialized() { return false; }
bool CrossPromoLink::IsReady(Shared::AdTypes) { return false; }
void CrossPromoLink::Show(Shared::AdTypes) {}
void CrossPromoLink::ShowAt(Shared::AdTypes, float, float) {}
void CrossPromoLink::Destroy(Shared::AdTypes) {}

}  // namespace TolvarInteractive::Vantrel
