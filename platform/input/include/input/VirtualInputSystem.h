// The per-world state behind VirtualInput: button holders and the frame's states.
// Created on first use; it makes sure the interface system exists before it, so that a
// widget pressed by a pointer event is seen as down in the same frame. It reads the
// window's key events itself; when the window loses the focus, keys let go.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "render/InputEvents.h"

namespace input {

class VirtualInputSystem : public engine::System {
 public:
  VirtualInputSystem();

  static VirtualInputSystem* Find();  // of the current world, if any
  static VirtualInputSystem& Get();   // created when missing

  bool Down(std::string_view name) const;
  bool Up(std::string_view name) const;
  bool Held(std::string_view name) const;

  void Press(std::string_view name, std::string_view source);
  void Release(std::string_view name, std::string_view source);
  void ReleaseSource(std::string_view source);

  void KeyDown(std::string_view keyName);
  void KeyUp(std::string_view keyName);
  void BindKey(std::string_view keyName, std::string_view button);
  void UnbindKey(std::string_view keyName);

  // Moves every button to this frame's state (PreUpdate calls it).
  void Advance();
  void PreUpdate() override;

 private:
  struct Button {
    std::set<std::string, std::less<>> holders;
    bool held = false, down = false, up = false;
    bool pressedSinceAdvance = false;  // went from no holder to some since the last frame
    bool releaseNext = false;          // a press already let go: report up next frame
  };
  const Button* FindButton(std::string_view name) const;
  void ReleaseKeys();

  std::map<std::string, Button, std::less<>> buttons_;
  std::multimap<std::string, std::string, std::less<>> keyBindings_;  // lower-case key -> button
  render::InputReader windowInput_;
};

}  // namespace input
