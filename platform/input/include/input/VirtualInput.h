// Named virtual buttons, queried once per frame:
//   if (input::VirtualInput::GetButtonUp("Fire")) Launch();
//
// A button is held while any of its sources holds it: an on-screen VirtualButton, a key
// bound to it, or a scripted player (Press / Release). States advance once per frame,
// before any component's Update: GetButtonDown / GetButtonUp are true for exactly one
// frame. A press and release that both fall between two frames still give one frame
// of down (and held) followed by one frame of up.
//
// Keys go by their SDL names ("Space", "Left", "A"; letter case does not matter). No key
// is bound until the game binds it: the buttons and their keys are the game's to name.
//
// The state belongs to the current world (a fresh world starts with nothing held).
#pragma once

#include <string>
#include <string_view>

namespace input {

class VirtualInput {
 public:
  static bool GetButtonDown(std::string_view name);  // went down this frame
  static bool GetButtonUp(std::string_view name);    // went up this frame
  static bool GetButton(std::string_view name);      // held this frame

  // A scripted player's hand on a button (one source, so pressing twice holds once).
  static void Press(std::string_view name);
  static void Release(std::string_view name);

  // Any other source, named by a text unique to it ("widget:12", "key:space").
  static void Press(std::string_view name, std::string_view source);
  static void Release(std::string_view name, std::string_view source);
  // Lets go of every button the source holds.
  static void ReleaseSource(std::string_view source);

  // Keys, from the window or injected by tests.
  static void KeyDown(std::string_view keyName);
  static void KeyUp(std::string_view keyName);
  static void BindKey(std::string_view keyName, std::string_view button);
  static void UnbindKey(std::string_view keyName);
};

}  // namespace input
