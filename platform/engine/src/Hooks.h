// Calls into game code from the frame loop: a failing hook is logged and the loop goes on.
#pragma once

#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine::detail {

inline void ReportHookFailure(const Component& c, const char* hook, const char* what) {
  Log::Error(std::string(hook) + " of " + std::string(c.typeName()) + " on '" + c.gameObject().name() +
             "' failed" + (what ? std::string(": ") + what : std::string()));
}

template <class F>
void GuardHook(const Component& c, const char* hook, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHookFailure(c, hook, e.what());
  } catch (...) {
    ReportHookFailure(c, hook, nullptr);
  }
}

template <class F>
void GuardCall(const char* what, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed");
  }
}

}  // namespace engine::detail
