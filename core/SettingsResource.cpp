/*
 * Finds, reads and parses a settings resource, stopping at the first step that fails with a
 * warning and an empty result, which tells the caller to go on with its defaults. Errors in single
 * fields come later and are reported separately.
 */
#include "core/SettingsResource.h"

#include "core/SharedUtils.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace TolvarInteractive::Shared {

std::optional<engine::Json> ReadSettingsResource(const std::string& resourcePath, std::string_view assetName) {
  std::string name(assetName);
  auto file = engine::Resources::Find(resourcePath, {".json"});
  if (!file) {
    engine::Log::Warning(name + ": resource '" + resourcePath + "' not found, using the defaults");
    return std::nullopt;
  }
  std::string why;
  auto text = engine::Files::ReadAll(*file, engine::Files::kDataFileLimit, &why);
  if (!text) {
    engine::Log::Warning(name + ": " + *file + " could not be read (" + why + "), using the defaults");
    return std::nullopt;
  }
  // Engaged from the start so the parser has an object to fill; after a failed parse it still
  // holds a value, which is why the failure path returns nullopt and not `json`.
  std::optional<engine::Json> json(std::in_place);
  engine::JsonFault fault;
  if (engine::ParseJsonWithin(*text, *json, &fault)) return json;
  if (fault.tooDeep)
    engine::Log::Warning(name + ": " + *file + " nests more than " + std::to_string(engine::kMaxJsonDepth) +
                         " levels deep, using the defaults");
  else
    engine::Log::Warning(name + ": " + *file + " is not valid JSON (byte " + std::to_string(fault.byte) +
                         "), using the defaults");
  return std::nullopt;
}

void ReportSettingsErrors(std::string_view assetName, const std::vector<std::string>& errors) {
  // Goes straight to the engine's log, so these warnings appear even while EnableLogs is off.
  for (const auto& e : errors)
    engine::Log::Warning(SharedUtils::Redact(std::string(assetName) + ": " + e));
}

}  // namespace TolvarInteractive::Shared
