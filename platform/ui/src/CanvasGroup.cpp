/*
 * Only makes the component known to the registry; it defines no behaviour.
 */
#include "ui/CanvasGroup.h"

#include "engine/Registry.h"

namespace ui {

REGISTER_COMPONENT(CanvasGroup);

}  // namespace ui
