/*
 * Checks an address by its characters and scheme, then hands it on. Open asks IsAllowed first, so
 * a refused address reaches neither the sink nor SDL. An accepted one goes to the first taker that
 * applies: the sink set by Intercept, a log line in a headless world, or SDL_OpenURL.
 */
#include "native/Addresses.h"

#include <SDL.h>

#include <cctype>

#include "NativeSystem.h"
#include "engine/Log.h"

namespace native {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool Addresses::IsAllowed(std::string_view address) {
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;  // a control character or a space splits an address
  return StartsWithNoCase(address, "https://") || StartsWithNoCase(address, "http://") ||
         (StartsWithNoCase(address, "market://") && address.size() > 9);
}

bool Addresses::Open(std::string_view address) {
  std::string text(address);
  if (!IsAllowed(address)) {
    engine::Log::Warning("Addresses: refused to open '" + text + "' (only https, http and market addresses open)");
    return false;
  }
  NativeSystem& sys = NativeSystem::Get();
  if (sys.addressSink) {
    sys.addressSink(text);
    return true;
  }
  if (engine::World::Get().headless()) {
    engine::Log::Info("Addresses: would open " + text + " (headless)");
    return true;
  }
  if (SDL_OpenURL(text.c_str()) != 0) {
    engine::Log::Warning("Addresses: the system could not open " + text + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void Addresses::Intercept(std::function<void(const std::string&)> sink) {
  NativeSystem::Get().addressSink = std::move(sink);
}

}  // namespace native
