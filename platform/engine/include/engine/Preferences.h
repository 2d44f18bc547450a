// Key-value preferences kept in the persistent data folder ("prefs.json"), written safely.
#pragma once

#include <string>

namespace engine::Preferences {

// A key that holds no whole number in range (a text, a fraction, a damaged file) gives `fallback`.
int GetInt(const std::string& key, int fallback = 0);
float GetFloat(const std::string& key, float fallback = 0.0f);
std::string GetString(const std::string& key, const std::string& fallback = "");
bool HasKey(const std::string& key);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes pending changes (also done on every Set).
void Save();
// Forgets the in-memory copy; the next read loads the file again.
void Reload();

}  // namespace engine::Preferences
