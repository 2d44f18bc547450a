// Loading of the settings assets shipped among the resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

namespace TolvarInteractive::Shared {

// The parsed JSON of the resource at `resourcePath`; nothing when it is missing or not
// JSON (both logged as warnings naming `assetName`). The parser's own message is not
// logged: it quotes the file, and the file holds the owner's signature.
std::optional<engine::Json> ReadSettingsResource(const std::string& resourcePath, std::string_view assetName);

// Logs the field errors of a settings asset; an unreadable value leaves its field as it was.
void ReportSettingsErrors(std::string_view assetName, const std::vector<std::string>& errors);

}  // namespace TolvarInteractive::Shared
