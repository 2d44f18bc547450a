// The level's figures, frame by frame: at the scene's first frame (the controller has
// chosen the level by then) the level run and the store powers' try begin; every frame the
// flight in the air is followed, so its full turns count. It sits in the gameplay scene
// whatever shows the course.
#pragma once

#include "engine/Component.h"

class CourseScore : public engine::Component {
  ENGINE_COMPONENT(CourseScore)
 public:
  void Update() override;

  template <class V>
  void VisitFields(V& /*v*/) {}

 private:
  bool begun_ = false;
};
