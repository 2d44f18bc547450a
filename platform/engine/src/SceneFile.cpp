#include "engine/SceneFile.h"

#include <list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {

// Only the JSON type is checked here; a path that leads nowhere is reported when the template is
// copied.
bool FieldIO<TemplateRef>::Read(const Json& j, TemplateRef& v, ReadContext& c) {
  if (j.is_null()) return v.path.clear(), true;
  if (!j.is_string()) return c.Error("expected a template path"), false;
  v.path = j.get<std::string>();
  return true;
}

// An unset reference is written as an empty text, not null; Read turns both into an empty path.
OrderedJson FieldIO<TemplateRef>::Write(const TemplateRef& v, WriteContext&) { return v.path; }

namespace {

struct ParsedComponent;

struct PendingFields {
  Component* component;
  const ComponentType* type;  // the component's, found when the file was parsed
  const Json* fields;        // the component's entry; the parsed file outlives the build
  const std::string* where;  // the object's place in the file (its parsed form outlives the read)
  size_t index;              // the component's place in the object
  const ParsedComponent* cached;  // its entry in a cached template, whose fields are prepared once
};

struct ParsedObject;

// Members of a component entry that are the file's, not the component's fields.
constexpr std::string_view kComponentMembers[] = {"type", "enabled"};

// One file's worth of objects: references resolve among them.
struct BuildScope {
  std::string label;
  std::vector<GameObject*> roots;  // the file's top objects, in order
  std::vector<PendingFields> pending;
  std::list<ParsedObject> parsed;  // parsed here (not a cached template), kept for `pending`
  std::vector<std::string> errors;
  int depth = 0;
  bool shareable = false;  // the fields come from a cached document
  bool cached = false;     // the entries are a cached template's
  bool sceneFile = false;  // a scene file's own entries (not a template's): copies may be left out
  std::vector<std::string> leftOut;  // paths of the stand-ins of copies left out

  void Error(const std::string& where, const std::string& what) { errors.push_back(where + ": " + what); }
};

GameObject* BuildObject(const Json& e, GameObject* parent, Scene* scene, BuildScope& scope, const std::string& where);

// The first object, parents before children and in file order, whose path of names from a
// root of the scope is `path`. Walked rather than indexed: most files resolve few
// references, and a name may itself hold a '/'.
GameObject* FindPath(const std::vector<std::unique_ptr<GameObject>>& children, std::string_view path);
// Names are matched as prefixes so that a name may hold a slash: for "a/b/c", an object named
// "a/b" matches and its children are searched for "c". For the path "ab", an object named "a"
// fails because the next character is not a slash. When one branch fails, FindPath goes on with
// the next sibling.
GameObject* FindPathFrom(GameObject* o, std::string_view path) {
  const std::string& name = o->name();
  if (!path.starts_with(name)) return nullptr;
  if (path.size() == name.size()) return o;
  if (path[name.size()] != '/') return nullptr;
  return FindPath(o->children(), path.substr(name.size() + 1));
}
GameObject* FindPath(const std::vector<std::unique_ptr<GameObject>>& children, std::string_view path) {
  for (auto& c : children)
    if (GameObject* o = FindPathFrom(c.get(), path)) return o;
  return nullptr;
}

// A leading slash makes the path absolute: the active scene is searched first, then the persistent
// one. Other paths start at the scope's roots, so a template's relative path cannot reach objects
// outside its own copy. Null means not found.
GameObject* ResolveIn(BuildScope& scope, std::string_view path) {
  if (!path.empty() && path.front() == '/') {
    World& w = World::Get();
    if (GameObject* o = w.activeScene().Find(path)) return o;
    return w.persistentScene().Find(path);
  }
  for (GameObject* r : scope.roots)
    if (GameObject* o = FindPathFrom(r, path)) return o;
  return nullptr;
}

GameObject* BuildFromTemplate(const std::string& path, GameObject* parent, Scene* scene, BuildScope& outer,
                              const std::string& where);

bool& PrepareTemplateFields() {
  static bool on = true;
  return on;
}

// Empty by default, and then no copy is left out; a filter that is set returns true for the copies
// to keep.
SceneCopyFilter& CopyFilter() {
  static SceneCopyFilter filter;
  return filter;
}

bool InLeftOut(const BuildScope& scope, std::string_view path) {
  for (const std::string& l : scope.leftOut)
    if (path.starts_with(l) && (path.size() == l.size() || path[l.size()] == '/')) return true;
  return false;
}

// The fields of a cached template's entry, prepared at its first copy.
const PreparedFields* PreparedOf(const PendingFields& p, const ReadContext& ctx);

void ReadPendingFields(BuildScope& scope) {
  for (auto& p : scope.pending) {
    if (!p.component->alive()) continue;
    const ComponentType* t = p.type;
    ReadContext ctx;
    ctx.reportUnknown = true;
    ctx.ignoredMembers = kComponentMembers;
    ctx.shareable = scope.shareable;
    ctx.resolveObject = [&scope](std::string_view path) { return ResolveIn(scope, path); };
    if (!scope.leftOut.empty()) ctx.leftOut = [&scope](std::string_view path) { return InLeftOut(scope, path); };
    if (const PreparedFields* prepared = PreparedOf(p, ctx))
      t->apply(*p.component, *p.fields, *prepared, ctx);
    else
      t->read(*p.component, *p.fields, ctx);
    if (ctx.errors.empty()) continue;
    std::string where = *p.where + ".components[" + std::to_string(p.index) + "] (" + std::string(t->name) + ")";
    for (auto& err : ctx.errors) scope.Error(where, err);
  }
  scope.pending.clear();
}

// ---- parsed templates ---------------------------------------------------------------
//
// An object entry is read into this form: members looked up, component types found in the
// registry, transforms decoded and the file's own errors written out. A template keeps its
// form once per resource path, so each copy only creates objects and reads the components'
// fields; a trampoline of a hundred springs no longer walks a hundred JSON trees.

struct ParsedComponent {
  const ComponentType* type = nullptr;
  const Json* entry = nullptr;  // its fields
  std::optional<bool> enabled;
  size_t index = 0;  // its place in the object's list
  // Its fields as prepared for the copies (a cached template's only), made at the first.
  mutable std::shared_ptr<const PreparedFields> prepared;
  mutable bool preparedTried = false;
};

const PreparedFields* PreparedOf(const PendingFields& p, const ReadContext& ctx) {
  if (!p.cached || !PrepareTemplateFields() || !p.type->prepare || !p.type->apply) return nullptr;
  if (!p.cached->preparedTried) {
    p.cached->preparedTried = true;
    p.cached->prepared = p.type->prepare(*p.component, *p.fields, ctx);
  }
  return p.cached->prepared.get();
}

struct ParsedObject {
  std::string where;
  std::vector<std::string> errors;  // "where: what", reported with each copy
  bool buildable = true;            // false: the entry makes no object
  std::string name;
  std::string templatePath;  // a nested template, copied first
  std::optional<Vec3> position, scale;
  std::optional<Quat> rotation;
  std::optional<std::string> tag;
  std::optional<bool> active;
  std::vector<ParsedComponent> components;
  std::vector<ParsedObject> children;
};

// Holds either a root or an error, not both. Failures are kept too, so a missing template is not
// looked up again for each copy.
struct ParsedTemplate {
  // The resource cache's generation at parsing. Once that moves on, this form is stale, because
  // its component entries point into the cached document.
  unsigned generation = 0;
  std::string error;  // the file cannot be copied at all
  std::optional<ParsedObject> root;
};

ParsedObject ParseObject(const Json& e, const std::string& where) {
  ParsedObject po;
  po.where = where;
  auto error = [&](const std::string& what) { po.errors.push_back(where + ": " + what); };
  if (!e.is_object()) {
    error("expected an object");
    po.buildable = false;
    return po;
  }
  static const char* kKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children",
                                "template"};
  for (auto it = e.begin(); it != e.end(); ++it) {
    bool known = false;
    for (auto* k : kKeys) known = known || it.key() == k;
    if (!known) error("unknown member '" + it.key() + "'");
  }
  if (auto n = e.find("name"); n != e.end()) {
    if (n->is_string())
      po.name = n->get<std::string>();
    else
      error("name: expected a text");
  }
  if (auto t = e.find("template"); t != e.end()) {
    if (!t->is_string()) {
      error("template: expected a path");
      po.buildable = false;
      return po;
    }
    po.templatePath = t->get<std::string>();
  }
  ReadContext ctx;
  auto read = [&](const char* key, auto& out) {
    auto it = e.find(key);
    if (it == e.end()) return;
    typename std::decay_t<decltype(out)>::value_type v;
    ctx.path = key;
    if (FieldIO<decltype(v)>::Read(*it, v, ctx)) out = v;
  };
  read("position", po.position);
  read("rotation", po.rotation);
  read("scale", po.scale);
  ctx.path.clear();
  if (auto it = e.find("tag"); it != e.end()) {
    if (it->is_string())
      po.tag = it->get<std::string>();
    else
      ctx.Error("tag: expected a text");
  }
  if (auto it = e.find("active"); it != e.end()) {
    if (it->is_boolean())
      po.active = it->get<bool>();
    else
      ctx.Error("active: expected true or false");
  }
  for (auto& err : ctx.errors) error(err);
  if (auto c = e.find("components"); c != e.end()) {
    if (!c->is_array()) error("components: expected a list");
    for (size_t i = 0; c->is_array() && i < c->size(); ++i) {
      const Json& ce = (*c)[i];
      const std::string cw = "components[" + std::to_string(i) + "]";
      auto typeIt = ce.is_object() ? ce.find("type") : ce.end();
      if (!ce.is_object() || typeIt == ce.end() || !typeIt->is_string()) {
        po.errors.push_back(where + "." + cw + ": expected {\"type\": ...}");
        continue;
      }
      const std::string& type = typeIt->get_ref<const std::string&>();
      const ComponentType* t = Registry::Get().Find(type);
      if (!t || !t->create) {
        po.errors.push_back(where + "." + cw + ": unknown component type '" + type + "'");
        continue;
      }
      ParsedComponent pc;
      pc.type = t;
      pc.entry = &ce;
      pc.index = i;
      if (auto en = ce.find("enabled"); en != ce.end()) {
        if (en->is_boolean())
          pc.enabled = en->get<bool>();
        else
          po.errors.push_back(where + "." + cw + ": enabled: expected true or false");
      }
      po.components.push_back(pc);
    }
  }
  if (auto ch = e.find("children"); ch != e.end()) {
    if (!ch->is_array()) {
      error("children: expected a list");
    } else {
      for (size_t i = 0; i < ch->size(); ++i) po.children.push_back(ParseObject((*ch)[i], where + "/" + std::to_string(i)));
    }
  }
  return po;
}

// The reference stays valid while other templates are added to the map, which happens when a
// nested template is parsed in the middle of a build. It holds until the same path is parsed again
// under a newer generation.
const ParsedTemplate& ParsedTemplateOf(const std::string& path) {
  static std::unordered_map<std::string, ParsedTemplate> cache;
  const unsigned generation = Resources::CacheGeneration();
  auto it = cache.find(path);
  if (it != cache.end() && it->second.generation == generation) return it->second;
  ParsedTemplate t;
  t.generation = generation;
  const Json* j = Resources::LoadJson(path);
  if (!j) {
    t.error = "template '" + path + "' not found";
  } else if (j->contains("objects")) {
    const Json& objs = (*j)["objects"];
    if (!objs.is_array() || objs.size() != 1)
      t.error = "template '" + path + "' must have exactly one root object";
    else
      t.root = ParseObject(objs[0], "objects[0]");
  } else {
    // Without an "objects" member the document itself is the root entry; if it is not even an
    // object, ParseObject records the error.
    t.root = ParseObject(*j, "objects[0]");
  }
  return cache.insert_or_assign(path, std::move(t)).first->second;
}

// What an entry gives of the object itself (place, tag, active state), over what it has.
void ApplyEntry(GameObject* o, const ParsedObject& po) {
  if (po.position) o->SetLocalPosition(*po.position);
  if (po.rotation) o->SetLocalRotation(*po.rotation);
  if (po.scale) o->SetLocalScale(*po.scale);
  if (po.tag) o->SetTag(*po.tag);
  if (po.active) o->SetActive(*po.active);
}

// The stand-in of a copy left out: the copy's own object with nothing in it.
GameObject* BuildStandIn(const ParsedObject& po, const ParsedObject* root, GameObject* parent, Scene* scene,
                         BuildScope& scope) {
  const std::string& name = !po.name.empty() ? po.name : root && !root->name.empty() ? root->name : "GameObject";
  GameObject* o = World::Get().CreateObjectForBuild(name, parent, scene);
  // The template root's values go first and the entry's go over them, the order in which a full
  // copy gets them.
  if (root) ApplyEntry(o, *root);
  ApplyEntry(o, po);
  // The path is final at this point, since parents are named before their children are built. It
  // starts at a scene root, like the relative references it is compared with.
  scope.leftOut.push_back(PathOf(o));
  return o;
}

GameObject* BuildParsed(const ParsedObject& po, GameObject* parent, Scene* scene, BuildScope& scope) {
  scope.errors.insert(scope.errors.end(), po.errors.begin(), po.errors.end());
  if (!po.buildable) return nullptr;
  GameObject* o = nullptr;
  const bool nested = !po.templatePath.empty();
  if (nested && scope.sceneFile && CopyFilter() && !CopyFilter()(po.name, po.templatePath)) {
    const ParsedTemplate& t = ParsedTemplateOf(po.templatePath);
    return BuildStandIn(po, t.root ? &*t.root : nullptr, parent, scene, scope);
  }
  if (nested) {
    o = BuildFromTemplate(po.templatePath, parent, scene, scope, po.where);
    if (!o) return nullptr;
    if (!po.name.empty()) o->SetName(po.name);
  } else {
    o = World::Get().CreateObjectForBuild(po.name.empty() ? "GameObject" : po.name, parent, scene);
  }
  ApplyEntry(o, po);
  for (const ParsedComponent& pc : po.components) {
    Component* c = nested ? o->GetComponentByTypeName(pc.type->name) : nullptr;
    if (!c) c = o->AddComponent(pc.type->create());
    if (pc.enabled) c->SetEnabled(*pc.enabled);
    scope.pending.push_back({c, pc.type, pc.entry, &po.where, pc.index, scope.cached ? &pc : nullptr});
  }
  for (const ParsedObject& child : po.children) BuildParsed(child, o, scene, scope);
  return o;
}

GameObject* BuildFromTemplate(const std::string& path, GameObject* parent, Scene* scene, BuildScope& outer,
                              const std::string& where) {
  if (outer.depth > 16) {
    outer.Error(where, "templates nested too deeply at '" + path + "'");
    return nullptr;
  }
  const ParsedTemplate& t = ParsedTemplateOf(path);
  if (!t.root) {
    outer.Error(where, t.error);
    return nullptr;
  }
  BuildScope inner;
  inner.label = "Resources/" + path + ".json";
  inner.depth = outer.depth + 1;
  inner.shareable = true;  // a template's document is a cached resource
  inner.cached = true;     // and its parsed form is kept (ParsedTemplateOf)
  GameObject* o = BuildParsed(*t.root, parent, scene, inner);
  if (o) inner.roots.push_back(o);
  ReadPendingFields(inner);
  for (auto& err : inner.errors) outer.errors.push_back("template " + inner.label + ": " + err);
  return o;
}

// Scene files and copies made from JSON take the same road as templates, parsed then built.
GameObject* BuildObject(const Json& e, GameObject* parent, Scene* scene, BuildScope& scope, const std::string& where) {
  GameObject* o = BuildParsed(scope.parsed.emplace_back(ParseObject(e, where)), parent, scene, scope);
  // The entry counts as a root even when it has a parent, so relative paths begin at the entry and
  // not at the top of the scene.
  if (o) scope.roots.push_back(o);
  return o;
}

void Report(const BuildScope& scope) {
  for (auto& err : scope.errors) Log::Error("Scene file '" + scope.label + "': " + err);
}

}  // namespace

// Hands back the previous filter, so a caller can put it back afterwards.
SceneCopyFilter SetSceneCopyFilter(SceneCopyFilter keep) { return std::exchange(CopyFilter(), std::move(keep)); }

bool SetPreparedTemplateFields(bool on) { return std::exchange(PrepareTemplateFields(), on); }

// False means that something was reported, not that the scene is empty: what could be built is
// there and has been activated.
bool BuildScene(const Json& file, Scene& scene, const std::string& fileLabel) {
  BuildScope scope;
  scope.label = fileLabel;
  scope.shareable = Resources::Holds(file);
  scope.sceneFile = true;
  std::vector<GameObject*> roots;
  if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array()) {
    scope.Error("file", "expected {\"objects\": [...]}");
  } else {
    const Json& objs = file["objects"];
    for (size_t i = 0; i < objs.size(); ++i)
      if (GameObject* o = BuildObject(objs[i], nullptr, &scene, scope, "objects[" + std::to_string(i) + "]"))
        roots.push_back(o);
  }
  // The fields of all roots are read before the first activation, so no root becomes active while
  // another still lacks its values.
  ReadPendingFields(scope);
  for (GameObject* r : roots) World::Get().Activate(r);
  Report(scope);
  return scope.errors.empty();
}

namespace {
// The asked-for pose is set before the copy is activated.
void PlaceAndActivate(World& w, GameObject* o, const Vec3* pos, const Quat* rot) {
  if (!o) return;
  if (pos) o->SetPosition(*pos);
  if (rot) o->SetRotation(*rot);
  w.Activate(o);
}

GameObject* InstantiateFromJson(const Json& rootEntry, GameObject* parent, const std::string& label,
                                const Vec3* pos, const Quat* rot) {
  World& w = World::Get();
  // Not marked shareable: the JSON belongs to the caller and may be gone after this call.
  BuildScope scope;
  scope.label = label;
  Scene* scene = parent ? parent->scene() : &w.activeScene();
  GameObject* o = BuildObject(rootEntry, parent, scene, scope, "objects[0]");
  ReadPendingFields(scope);
  PlaceAndActivate(w, o, pos, rot);
  Report(scope);
  return o;
}

GameObject* InstantiateTemplate(const TemplateRef& tmpl, GameObject* parent, const Vec3* pos, const Quat* rot) {
  World& w = World::Get();
  // This scope only gathers errors. BuildFromTemplate has already read the fields in its inner
  // scope, so there is no queue to read here.
  BuildScope scope;
  scope.label = "Resources/" + tmpl.path + ".json";
  Scene* scene = parent ? parent->scene() : &w.activeScene();
  GameObject* o = BuildFromTemplate(tmpl.path, parent, scene, scope, "objects[0]");
  PlaceAndActivate(w, o, pos, rot);
  Report(scope);
  return o;
}
}  // namespace

GameObject* Instantiate(const TemplateRef& tmpl, GameObject* parent) {
  return InstantiateTemplate(tmpl, parent, nullptr, nullptr);
}

GameObject* Instantiate(const TemplateRef& tmpl, const Vec3& position, const Quat& rotation, GameObject* parent) {
  return InstantiateTemplate(tmpl, parent, &position, &rotation);
}

// Walks upwards and puts each name in front: "door", then "house/door". There is no leading slash,
// and null gives an empty text.
std::string PathOf(const GameObject* obj) {
  std::string path;
  for (const GameObject* o = obj; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

namespace {
// Writes the members that ParseObject reads, so the result can be built again. Objects and
// components that are no longer alive are left out, as are components whose type is not
// registered.
OrderedJson WriteObjectIn(const GameObject& obj, WriteContext& ctx) {
  OrderedJson e = OrderedJson::object();
  e["name"] = obj.name();
  e["tag"] = obj.tag();
  e["active"] = obj.activeSelf();
  e["position"] = FieldIO<Vec3>::Write(obj.localPosition(), ctx);
  e["rotation"] = FieldIO<Quat>::Write(obj.localRotation(), ctx);
  e["scale"] = FieldIO<Vec3>::Write(obj.localScale(), ctx);
  OrderedJson comps = OrderedJson::array();
  for (auto& c : obj.components()) {
    if (!c->alive()) continue;
    const ComponentType* t = Registry::Get().Find(c->typeName());
    if (!t) continue;
    OrderedJson ce = OrderedJson::object();
    ce["type"] = t->name;
    if (!c->enabled()) ce["enabled"] = false;
    OrderedJson fields = t->write(*c, ctx);
    // Fields stand beside "type" and "enabled" in one object, so a component cannot use those two
    // names for fields of its own.
    for (auto it = fields.begin(); it != fields.end(); ++it) ce[it.key()] = it.value();
    comps.push_back(std::move(ce));
  }
  e["components"] = std::move(comps);
  OrderedJson kids = OrderedJson::array();
  for (auto& ch : obj.children())
    if (ch->alive()) kids.push_back(WriteObjectIn(*ch, ctx));
  e["children"] = std::move(kids);
  return e;
}
}  // namespace

OrderedJson WriteObject(const GameObject& obj) {
  WriteContext ctx;
  const GameObject* root = &obj;
  // When "house" is copied, a reference to its door becomes "house/door", which the copy resolves
  // to its own door. One to a lamp outside becomes "/lamp" and is looked up in the scenes.
  ctx.pathOf = [root](const GameObject* target) -> std::string {
    // Inside the copied subtree: relative to it; elsewhere: absolute in its scene.
    std::string rel;
    for (const GameObject* o = target; o; o = o->parent()) {
      rel = rel.empty() ? o->name() : o->name() + "/" + rel;
      if (o == root) return rel;
    }
    return "/" + PathOf(target);
  };
  return WriteObjectIn(obj, ctx);
}

// Copies by writing the object to JSON and building from that, so the copy has only the component
// state that the write functions put out.
GameObject* Instantiate(GameObject* original, GameObject* parent) {
  if (!original || !original->alive()) return nullptr;
  OrderedJson written = WriteObject(*original);
  std::string error;
  // Going through text turns the ordered JSON into the type the builder takes. Invalid UTF-8 in a
  // name or text is replaced, where dump would throw by default.
  auto entry = ParseJson(written.dump(-1, ' ', false, Json::error_handler_t::replace), &error);
  if (!entry) {
    Log::Error("Copy of '" + original->name() + "' failed: " + error);
    return nullptr;
  }
  return InstantiateFromJson(*entry, parent, "copy of " + original->name(), nullptr, nullptr);
}

}  // namespace engine
