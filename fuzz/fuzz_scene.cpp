// Scene and template files: an input is built as a scene into a fresh world, and, written as
// a template resource, instantiated twice; then a few frames run so the built components start.
#include "FuzzSupport.h"
#include "engine/Fields.h"
#include "engine/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  fuzz::Scratch::Get().ClearData();
  fuzz::Scratch::Get().Write("assets/Resources/Fuzz/Input.json", text);
  fuzz::FreshWorld fresh;
  if (std::optional<engine::Json> json = engine::ParseJson(text)) {
    engine::BuildScene(*json, fresh.world().activeScene(), "fuzz input");
  }
  // Twice: the second copy takes the fields the first one decoded.
  engine::Instantiate(engine::TemplateRef{"Fuzz/Input"});
  engine::Instantiate(engine::TemplateRef{"Fuzz/Input"});
  fresh.Frames(3);
  return 0;
}
