// Checks for programmer errors: states the code itself must never reach (no current
// world, a component type registered twice, an impossible configuration).
//
//   if (!ENGINE_CHECK(target != nullptr, "a binding without a target")) return;
//
// Builds with assertions (NDEBUG not defined: debug and sanitizer builds) stop at the
// failed check with its message, condition and place, so the mistake shows where it is
// made. Release builds log the same line as an error and the check yields false, so the
// caller takes its way out and the frame goes on: a player never loses a session to a
// mistake that a debug run would have shown.
//
// ENGINE_REQUIRE is for the few checks with no way out: the caller must hand back a reference
// (the current world, the target of a reference). Going on would read through a null
// pointer, so every build stops there with the same line.
//
// Designer and player errors (files, data, input) are not programmer errors: they are
// logged and the game goes on with the values it has; they never use this.
#pragma once

#include <string_view>

namespace engine::detail {

// Logs the failed check and, when `stop` is set, ends the process. Returns false.
bool CheckFailed(const char* condition, std::string_view message, const char* file, int line, bool stop);

#ifdef NDEBUG
inline constexpr bool kChecksStop = false;
#else
inline constexpr bool kChecksStop = true;
#endif

}  // namespace engine::detail

#define ENGINE_CHECK(cond, msg) \
  (static_cast<bool>(cond) ||   \
   ::engine::detail::CheckFailed(#cond, (msg), __FILE__, __LINE__, ::engine::detail::kChecksStop))

#define ENGINE_REQUIRE(cond, msg)                                                   \
  static_cast<void>(static_cast<bool>(cond) ||                                      \
                    ::engine::detail::CheckFailed(#cond, (msg), __FILE__, __LINE__, true))
