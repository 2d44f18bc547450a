/*
 * Keeps the set of sources holding each button and turns it into per-frame held, down and up
 * flags. Press and Release change only the holders; queries read the flags, which change only in
 * Advance. PreUpdate therefore feeds the window's key events in first and advances last.
 */
#include "input/VirtualInputSystem.h"

#include <algorithm>
#include <cctype>

#include "ui/UiSystem.h"

namespace input {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// The prefix is what ReleaseKeys looks for, so the two must change together.
std::string KeySource(std::string_view lowerKey) { return "key:" + std::string(lowerKey); }

}  // namespace

VirtualInputSystem::VirtualInputSystem() {
  // Pointer events are delivered in the interface system's PreUpdate; it must run first.
  engine::World::Get().GetOrAddSystem<ui::UiSystem>();
}

VirtualInputSystem* VirtualInputSystem::Find() {
  engine::World* w = engine::World::Current();
  return w ? w->GetSystem<VirtualInputSystem>() : nullptr;
}

VirtualInputSystem& VirtualInputSystem::Get() { return engine::World::Get().GetOrAddSystem<VirtualInputSystem>(); }

const VirtualInputSystem::Button* VirtualInputSystem::FindButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

bool VirtualInputSystem::Down(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->down;
}
bool VirtualInputSystem::Up(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->up;
}
bool VirtualInputSystem::Held(std::string_view name) const {
  const Button* b = FindButton(name);
  return b && b->held;
}

void VirtualInputSystem::Press(std::string_view name, std::string_view source) {
  if (name.empty()) return;
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  Button& b = it->second;
  // Only the step from no holder to one counts as a press; a repeated key down or a second source
  // does not.
  if (b.holders.empty()) b.pressedSinceAdvance = true;
  b.holders.emplace(source);
}

void VirtualInputSystem::Release(std::string_view name, std::string_view source) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) return;
  auto h = it->second.holders.find(source);
  if (h != it->second.holders.end()) it->second.holders.erase(h);
}

// The source must match in full: "widget:12" does not release "widget:12:0".
void VirtualInputSystem::ReleaseSource(std::string_view source) {
  for (auto& [name, b] : buttons_) {
    auto h = b.holders.find(source);
    if (h != b.holders.end()) b.holders.erase(h);
  }
}

void VirtualInputSystem::KeyDown(std::string_view keyName) {
  std::string key = Lower(keyName);
  auto [lo, hi] = keyBindings_.equal_range(key);
  for (auto it = lo; it != hi; ++it) Press(it->second, KeySource(key));
}

void VirtualInputSystem::KeyUp(std::string_view keyName) {
  std::string key = Lower(keyName);
  auto [lo, hi] = keyBindings_.equal_range(key);
  for (auto it = lo; it != hi; ++it) Release(it->second, KeySource(key));
}

// Button names keep their case, unlike keys. Binding a key that is already down presses nothing
// until its next key down event.
void VirtualInputSystem::BindKey(std::string_view keyName, std::string_view button) {
  std::string key = Lower(keyName);
  auto [lo, hi] = keyBindings_.equal_range(key);
  for (auto it = lo; it != hi; ++it)
    if (it->second == button) return;
  keyBindings_.emplace(key, std::string(button));
}

void VirtualInputSystem::UnbindKey(std::string_view keyName) {
  std::string key = Lower(keyName);
  // A key held while unbound lets go of what it held.
  auto [lo, hi] = keyBindings_.equal_range(key);
  // Must come before the erase, since KeyUp finds the buttons to release through these bindings.
  for (auto it = lo; it != hi; ++it) Release(it->second, KeySource(key));
  keyBindings_.erase(key);
}

// For a press and release between two frames, the first call finds no holder but
// pressedSinceAdvance set, giving held and down with releaseNext; the second gives up alone; the
// third clears up.
void VirtualInputSystem::Advance() {
  for (auto& [name, b] : buttons_) {
    const bool holding = !b.holders.empty();
    b.down = b.up = false;
    if (!b.held) {
      if (holding || b.pressedSinceAdvance) {
        b.held = b.down = true;
        // Pressed and let go between two frames: the release shows next frame.
        b.releaseNext = !holding;
      }
    } else if (!holding || b.releaseNext) {
      // With releaseNext set, this happens even if the button is held again by now: up shows this
      // frame and down the next.
      b.held = false;
      b.up = true;
      b.releaseNext = false;
    }
    b.pressedSinceAdvance = false;
  }
}

// Drops key holders only, leaving widgets, scripts and the bindings alone. pressedSinceAdvance
// stays set, so a key pressed just before the focus was lost still gives its frame of down.
void VirtualInputSystem::ReleaseKeys() {
  for (auto& [name, b] : buttons_)
    std::erase_if(b.holders, [](const std::string& h) { return h.starts_with("key:"); });
}

void VirtualInputSystem::PreUpdate() {
  for (const render::InputEvent& e : windowInput_.Read()) {
    switch (e.type) {
      case render::InputEventType::KeyDown: KeyDown(e.keyName); break;
      case render::InputEventType::KeyUp: KeyUp(e.keyName); break;
      case render::InputEventType::FocusLost: ReleaseKeys(); break;
      default: break;
    }
  }
  Advance();
}

}  // namespace input
