/*
 * Logs a reading problem as a warning, passing the text through Redact first.
 */
#include "core/JsonHelper.h"

#include "core/SharedUtils.h"
#include "engine/Log.h"

namespace TolvarInteractive::Shared {

void JsonHelper::ReportProblem(const std::string& what) {
  engine::Log::Warning(SharedUtils::Redact("JsonHelper: " + what));
}

}  // namespace TolvarInteractive::Shared
