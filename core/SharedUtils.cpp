/*
 * Keeps one SharedValues per world and builds the accessors, the logging and the masking on it.
 * Accessors reach it through WorldValues, while logging and Redact use FoundValues and so also
 * work when there is no world. A Show call passes through Write, which checks the switch, adds the
 * prefix, masks secrets and logs. The reply test and the metadata reader keep no state of their
 * own.
 */
#include "core/SharedUtils.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace TolvarInteractive::Shared {

namespace {

constexpr std::string_view kMask = "[signature hidden]";

struct SharedValues {
  int32_t projectId = -1;
  std::string signature;
  bool enableLogs = false;
  bool testAds = false;
  Brands brand = Brands::Strevon;
  Platforms platform = Platforms::Google;
  ProjectCategory category = ProjectCategory::Action;
  Orientation gameOrientation = Orientation::Landscape;
  std::vector<std::string> secrets;  // from the world's settings
};

// For callers that need a real object to refer to or change; code that may run without a world
// goes through FoundValues instead.
SharedValues& WorldValues() { return engine::World::Get().State<SharedValues>(); }
// Null with no world: a line logged then keeps the defaults' behaviour (silent, nothing set).
const SharedValues* FoundValues() {
  engine::World* world = engine::World::Current();
  return world ? world->FindState<SharedValues>() : nullptr;
}

// The switch is tested before the line is built, so a silent run pays for neither the joining nor
// the masking.
void Write(std::string_view prefix, std::string_view message) {
  const SharedValues* values = FoundValues();
  if (!values || !values->enableLogs) return;
  std::string line(prefix);
  line += message;
  engine::Log::Info(SharedUtils::Redact(line));
}

bool Has(const std::string& haystack, std::string_view word) { return haystack.find(word) != std::string::npos; }

}  // namespace

void SharedUtils::ShowMessage_LUD(std::string_view message) { Write(LudoraPrefix, message); }
void SharedUtils::ShowWarning_LUD(std::string_view message) { Write(LudoraPrefix, message); }
void SharedUtils::ShowError_LUD(std::string_view message) { Write(LudoraPrefix, message); }
void SharedUtils::ShowMessage_VT(std::string_view message) { Write(BriskoPrefix, message); }
void SharedUtils::ShowWarning_VT(std::string_view message) { Write(BriskoPrefix, message); }
void SharedUtils::ShowError_VT(std::string_view message) { Write(BriskoPrefix, message); }

// These accessors return live references: an assignment such as EnableLogs() = true changes the
// world's value and holds from the next log line on. A reference belongs to the world that was
// current at the call, so fetch it anew instead of keeping it.
int32_t& SharedUtils::ProjectID() { return WorldValues().projectId; }
std::string& SharedUtils::Signature() { return WorldValues().signature; }
bool& SharedUtils::EnableLogs() { return WorldValues().enableLogs; }
bool& SharedUtils::TestAds() { return WorldValues().testAds; }
Brands& SharedUtils::Brand() { return WorldValues().brand; }
Platforms& SharedUtils::Platform() { return WorldValues().platform; }
ProjectCategory& SharedUtils::Category() { return WorldValues().category; }
Orientation& SharedUtils::GameOrientation() { return WorldValues().gameOrientation; }

std::string SharedUtils::LowerAscii(std::string_view s) {
  std::string out(s);
  // Bytes outside A to Z, including those of multi-byte UTF-8 characters, pass through, so length
  // and positions stay the same.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Words match anywhere, even inside longer ones: "LevelFailed" becomes "levelfailed", which is an
// error when `ignore` is false and none when it is true.
bool SharedUtils::HasError_LUD(std::string_view query, bool ignore) {
  std::string q = LowerAscii(query);
  return (!ignore && Has(q, "failed")) || Has(q, "sorry") || Has(q, "invalid") || Has(q, "mismatch");
}

bool SharedUtils::HasError_VT(std::string_view query) {
  std::string q = LowerAscii(query);
  return Has(q, "failed") || Has(q, "sorry") || Has(q, "invalid") || Has(q, "mismatch");
}

// Both "/game/Data" and "/game/Data/" give "/game/ProjectSettings/ProjectMeta.asset".
std::string SharedUtils::GetSavePath() {
  std::filesystem::path data(engine::Application::dataPath());
  // A trailing separator would make the data folder its own parent.
  if (!data.has_filename()) data = data.parent_path();
  return (data.parent_path() / "ProjectSettings" / "ProjectMeta.asset").string();
}

// A missing file is an ordinary case and gives nothing without a log line; a file that is there
// but cannot be read or parsed is reported.
std::optional<ProjectMeta> SharedUtils::GetMeta() {
  std::string path = GetSavePath();
  if (!engine::Files::Exists(path)) return std::nullopt;
  std::string why;
  auto text = engine::Files::ReadAll(path, engine::Files::kDataFileLimit, &why);
  // Either step can fill `why`: if the read failed, parsing is skipped and the read's reason is
  // kept.
  std::optional<engine::Json> json = text ? engine::ParseJson(*text, &why) : std::nullopt;
  if (!json) {
    // Through our own log switch, and by file name only: the full path shows the
    // player's folders.
    ShowWarning_LUD("ProjectMeta.asset could not be read: " + why);
    return std::nullopt;
  }
  ProjectMeta meta;
  // ProjectMeta visits no fields, so a returned record says only that the file exists and parsed.
  engine::ReadRecord(*json, meta);
  return meta;
}

void SharedUtils::AddLogSecret(std::string_view secret) {
  // An empty secret would match at every position, and the loop in Redact would insert masks
  // without end.
  if (secret.empty()) return;
  auto& s = WorldValues().secrets;
  if (std::find(s.begin(), s.end(), secret) == s.end()) s.emplace_back(secret);
}

// Works on a copy of the text. With the secrets "abcd" and "bc", "key=abcd" becomes
// "key=[signature hidden]"; taking "bc" first would leave the "a" and "d" readable. With no world
// there are no known secrets, and the text comes back unchanged.
std::string SharedUtils::Redact(std::string_view text) {
  const SharedValues* values = FoundValues();
  if (!values) return std::string(text);
  std::vector<std::string_view> secrets(values->secrets.begin(), values->secrets.end());
  if (!values->signature.empty()) secrets.push_back(values->signature);
  // Longest first, so a secret that contains another is masked whole.
  std::sort(secrets.begin(), secrets.end(), [](auto a, auto b) { return a.size() > b.size(); });
  std::string out(text);
  for (auto secret : secrets) {
    // The search resumes behind the inserted mask; otherwise a secret that is itself part of the
    // mask text would be found again forever.
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + kMask.size()))
      out.replace(at, secret.size(), kMask);
  }
  return out;
}

}  // namespace TolvarInteractive::Shared
