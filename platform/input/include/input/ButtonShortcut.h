// A key for an on-screen button: put it next to a ui::Button. While the button's object is
// shown, the named virtual button going down taps the button as a finger would: a button
// that takes no taps, or has something over it, takes no key either. The game binds its keys to that virtual
// button (VirtualInput::BindKey) for the world's life, so a key pressed in the frame the
// button appears counts.
#pragma once

#include <string>

#include "engine/Component.h"

namespace input {

class ButtonShortcut : public engine::Component {
  ENGINE_COMPONENT(ButtonShortcut)
 public:
  std::string ButtonName;

  template <class V>
  void VisitFields(V& v) {
    v("ButtonName", ButtonName);
  }

  void Update() override;
};

}  // namespace input
