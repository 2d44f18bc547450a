// A headless world on a manual clock for the audio controller and the settings panel,
// with the shipped templates, a fresh persistent data folder (the save file) and scenes
// written into a temporary asset folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/LUD_SFXController.h"
#include "engine/Fields.h"
#include "engine/SceneFile.h"
#include "engine/WorldFixture.h"
#include "sound/AudioMixer.h"
#include "sound/AudioSource.h"

namespace audio_test {

using engine::Json;

// A scene holding the shipped controller template, plus any further objects.
inline std::string SceneWithController(Json more = Json::array()) {
  Json objects = Json::array({{{"template", "Audio/SFXController"}}});
  for (auto& o : more) objects.push_back(o);
  return Json{{"objects", objects}}.dump();
}

class AudioTest : public testing_support::WorldTest {
 protected:
  // Loads a scene written with WriteScene and runs its first frame.
  void Load(const std::string& scene) {
    world->LoadScene(scene);
    Frame();
  }
  // A controller from the shipped template in the active scene.
  LUD_SFXController* NewController() {
    engine::GameObject* o = engine::Instantiate(engine::TemplateRef{"Audio/SFXController"});
    return o ? o->GetComponent<LUD_SFXController>() : nullptr;
  }
  LUD_SFXController* sfx() const { return LUD_SFXController::Instance().get(); }
  sound::AudioSource* music() const { return sfx()->BGAudioSource.get(); }
  sound::AudioSource* effects() const { return sfx()->SFXAudioSource.get(); }
  static float Parameter(const sound::AudioMixerPtr& mixer, const char* name) {
    float v = -1;
    EXPECT_TRUE(mixer && mixer->GetFloat(name, v)) << name;
    return v;
  }
};

}  // namespace audio_test
