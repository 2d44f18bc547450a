// The world's copy of the project's identity, the framework's and the ad layers'
// logging, and the error-word test for product-server replies.
//
// Log lines are written only while EnableLogs is set, all at the information level.
// Every line is scrubbed of the project owner's signature (and of any other text
// registered with AddLogSecret) before it reaches a sink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/SharedRecords.h"

namespace TolvarInteractive::Shared {

class SharedUtils {
 public:
  static constexpr std::string_view LudoraPrefix = "Ludora: ";
  static constexpr std::string_view BriskoPrefix = "Brisko: ";

  // The current world's copy, set from the project settings at start-up (a new world holds
  // the defaults: -1, none, off, off, Strevon, Google, Action, Landscape).
  static int32_t& ProjectID();
  static std::string& Signature();
  static bool& EnableLogs();
  static bool& TestAds();
  static Brands& Brand();
  static Platforms& Platform();
  static ProjectCategory& Category();
  static Orientation& GameOrientation();

  static void ShowMessage_LUD(std::string_view message);
  static void ShowWarning_LUD(std::string_view message);
  static void ShowError_LUD(std::string_view message);
  static void ShowMessage_VT(std::string_view message);
  static void ShowWarning_VT(std::string_view message);
  static void ShowError_VT(std::string_view message);

  // `s` with its ASCII letters lower-cased and nothing else changed, so that matching reads
  // the same on every device language.
  static std::string LowerAscii(std::string_view s);

  // Error words of a server reply, after lower-casing its ASCII letters: "failed"
  // (skipped when `ignore`), "sorry", "invalid", "mismatch".
  static bool HasError_LUD(std::string_view query, bool ignore);
  static bool HasError_VT(std::string_view query);

  static int32_t GetProjectId() { return ProjectID(); }

  // <parent of the data folder>/ProjectSettings/ProjectMeta.asset
  static std::string GetSavePath();
  // The metadata file when it exists and is JSON; nothing otherwise.
  static std::optional<ProjectMeta> GetMeta();

  // Texts that must never appear in a log line (signatures) while the current world lasts.
  // Empty texts are ignored.
  static void AddLogSecret(std::string_view secret);
  // `text` with every secret (and the current Signature) masked.
  static std::string Redact(std::string_view text);
};

}  // namespace TolvarInteractive::Shared
