/*
 * Keeps keyed values in one JSON document in memory, backed by prefs.json under the persistent
 * data path. Getters and setters reach it through Data(), which reads the file on first use and
 * again when the path changes. Each setter or delete changes the memory copy, then calls Save(),
 * which hands the whole document as text to the background writer.
 */
#include "engine/Preferences.h"

#include <optional>
#include <utility>

#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine::Preferences {

namespace {
// {"ints": {...}, "floats": {...}, "strings": {...}}: a key keeps its kind.
struct Store {
  std::optional<OrderedJson> data;
  std::string loadedFrom;
};
Store& S() {
  static Store s;
  return s;
}
ENGINE_ON_PROCESS_RESET([] { S() = Store{}; });

std::string FilePath() { return Files::Join(Application::persistentDataPath(), "prefs.json"); }

OrderedJson& Data() {
  auto& s = S();
  std::string path = FilePath();
  if (!s.data || s.loadedFrom != path) {
    s.loadedFrom = path;
    // All three sections exist as objects before the file is looked at, since erase() on a null
    // JSON value throws. A section that is missing from the file, or is not an object there, stays
    // empty.
    s.data = OrderedJson{{"ints", OrderedJson::object()}, {"floats", OrderedJson::object()},
                         {"strings", OrderedJson::object()}};
    std::string why;
    auto text = Files::ReadAll(path, Files::kDataFileLimit, &why);
    // A file that does not exist is an ordinary first start and gets no warning.
    if (!text && Files::Exists(path))
      Log::Warning("Preferences file could not be read (" + why + "); starting with empty preferences");
    OrderedJson j;
    JsonFault fault;
    if (text && ParseJsonWithin(*text, j, &fault)) {
      for (const char* k : {"ints", "floats", "strings"})
        if (j.contains(k) && j[k].is_object()) (*s.data)[k] = j[k];
    } else if (text && fault.tooDeep) {
      Log::Warning("Preferences file nests too deeply; starting with empty preferences");
    } else if (text) {
      Log::Warning("Preferences file is damaged; starting with empty preferences");
    }
  }
  return *s.data;
}

template <class T>
std::optional<T> Get(const char* kind, const std::string& key) {
  OrderedJson& d = Data();
  auto it = d[kind].find(key);
  if (it == d[kind].end()) return std::nullopt;
  try {
    // A text stored under "floats" makes this throw; the caller then gets its fallback.
    return it->get<T>();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Clears the key from all three sections, the one about to be written included; DeleteKey relies
// on that. After SetInt("a", 1) and SetFloat("a", 2), "a" is only in "floats" and GetInt gives its
// fallback.
void EraseElsewhere(const std::string& key) {
  OrderedJson& d = Data();
  for (const char* k : {"ints", "floats", "strings"}) d[k].erase(key);
}
}  // namespace

// Only a whole number in range is an integer: the JSON library would truncate 1.5 to 1
// and wrap 4294967297 to 1, and a damaged file must not read as a value someone chose.
int GetInt(const std::string& key, int fallback) {
  OrderedJson& d = Data();
  auto it = d["ints"].find(key);
  if (it == d["ints"].end() || !it->is_number_integer()) return fallback;
  // Tested first because a large unsigned value read as long long would wrap: 18446744073709551615
  // would turn into -1 and pass the range test.
  if (it->is_number_unsigned()) {
    const auto u = it->get<unsigned long long>();
    return std::in_range<int>(u) ? static_cast<int>(u) : fallback;
  }
  const auto v = it->get<long long>();
  return std::in_range<int>(v) ? static_cast<int>(v) : fallback;
}
float GetFloat(const std::string& key, float fallback) { return Get<float>("floats", key).value_or(fallback); }
std::string GetString(const std::string& key, const std::string& fallback) {
  return Get<std::string>("strings", key).value_or(fallback);
}
bool HasKey(const std::string& key) {
  OrderedJson& d = Data();
  for (const char* k : {"ints", "floats", "strings"})
    if (d[k].contains(key)) return true;
  return false;
}

void SetInt(const std::string& key, int value) {
  EraseElsewhere(key);
  Data()["ints"][key] = value;
  Save();
}
void SetFloat(const std::string& key, float value) {
  EraseElsewhere(key);
  Data()["floats"][key] = FloatForJson(value);
  Save();
}
void SetString(const std::string& key, const std::string& value) {
  EraseElsewhere(key);
  Data()["strings"][key] = value;
  Save();
}
void DeleteKey(const std::string& key) {
  EraseElsewhere(key);
  Save();
}
void DeleteAll() {
  OrderedJson& d = Data();
  for (const char* k : {"ints", "floats", "strings"}) d[k] = OrderedJson::object();
  Save();
}
// A preference changes on a tap: the disk work is the background writer's, not the frame's.
void Save() { BackgroundWriter::Submit(FilePath(), DumpPretty(Data())); }
// Nothing is read here; the next Data() call does it.
void Reload() { S().data.reset(); }

}  // namespace engine::Preferences
