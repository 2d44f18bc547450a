// The publisher's emblem on the splash: sets the Image beside it to the project's brand
// logo when one is shipped, and otherwise leaves the designers' picture in place.
#pragma once

#include "engine/Component.h"

class BrandLogo : public engine::Component {
  ENGINE_COMPONENT(BrandLogo)
 public:
  void Awake() override;
};
