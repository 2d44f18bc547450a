// Scene and template files (JSON).
//
//   { "objects": [
//       { "name": "Player", "tag": "Player", "active": true,
//         "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "PlayerHandle", "JumpSpeed": 300, "Ragdoll": "Templates/Ragdoll" } ],
//         "children": [ ... ] },
//       { "template": "Templates/Soldier", "name": "Soldier2", "position": [4, 0, 0] } ] }
//
// Object references are paths of names from the file's roots ("Canvas/Pause/Resume").
// Fields are read after every object exists, so references may point forwards.
// A template is a file of the same form with a single root; copying it instantiates it.
#pragma once

#include <functional>
#include <string>

#include "engine/FieldsFwd.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

// A template resource by path ("TolvarInteractive/FadeSystem/Fader (Landscape)").
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
};
template <>
struct PlainField<TemplateRef> : std::true_type {};
template <>
struct FieldIO<TemplateRef> {
  static bool Read(const Json& j, TemplateRef& v, ReadContext& c);
  static OrderedJson Write(const TemplateRef& v, WriteContext&);
};

// Builds the objects of a parsed scene file into `scene` and activates them.
// Errors are logged with `fileLabel`; what could be read is kept. False on any error.
bool BuildScene(const Json& file, Scene& scene, const std::string& fileLabel);

// Which of a scene file's template copies to build (its own entries, at any depth; not
// those inside a template), asked with the copy's name and template path as the file
// gives them (an empty name: the template's own). A copy
// left out becomes a stand-in: an object with the copy's name, place, tag and active
// state but no components or children, and references into it read as empty without an
// error. A scene that holds many copies of which a load uses few (levels, say) builds
// only those. Copies that Instantiate makes are always built. No function builds all.
// Returns the filter it replaces.
using SceneCopyFilter = std::function<bool(const std::string& name, const std::string& templatePath)>;
SceneCopyFilter SetSceneCopyFilter(SceneCopyFilter keep);

// Whether copies of a template take the fields its entries give from values decoded at
// the first copy (on, the default) or each read them from the entry again; both build the
// same objects. Returns the setting it replaces.
bool SetPreparedTemplateFields(bool on);

// Copies a template: the new root goes under `parent` (a root of the active scene when
// null). Nothing (and an error log) when the template does not exist.
GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent = nullptr);
GameObject* Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation,
                        GameObject* parent = nullptr);
// Copies a live object (and its children) through its written form.
GameObject* Instantiate(GameObject* original, GameObject* parent = nullptr);

// The written form of an object and its children, in the scene-file format.
OrderedJson WriteObject(const GameObject& obj);

// Path of names from the object's root down to it ("Canvas/Pause").
std::string PathOf(const GameObject* obj);

}  // namespace engine
