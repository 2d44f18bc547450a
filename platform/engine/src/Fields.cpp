#include "engine/Fields.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/JsonDepth.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  if (!JsonDepthWithin(text)) {
    if (error) *error = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string DumpPretty(const OrderedJson& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

bool FieldIO<Color>::Read(const Json& j, Color& v, ReadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%02x%02x%02x", &r, &g, &b) == 3) {
    } else if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &r, &g, &b, &a) == 4) {
    } else {
      return c.Error("expected a colour"), false;
    }
    v = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return c.Error("expected a colour"), false;
      f[i] = j[i].get<float>();
    }
    v = Color(f[0], f[1], f[2], f[3]);
    return true;
  }
  return c.Error("expected a colour"), false;
}

OrderedJson FieldIO<Color>::Write(const Color& v, WriteContext&) {
  return OrderedJson::array({FloatForJson(v.r), FloatForJson(v.g), FloatForJson(v.b), FloatForJson(v.a)});
}

bool FieldIO<Quat>::Read(const Json& j, Quat& v, ReadContext& c) {
  if (j.is_array() && j.size() == 3) {
    Vec3 e;
    if (!detail::ReadFloats<3>(j, &e.x, c)) return false;
    v = QuatFromEuler(e);
    return true;
  }
  if (j.is_array() && j.size() == 4) {
    float f[4];
    if (!detail::ReadFloats<4>(j, f, c)) return false;
    v = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
    return true;
  }
  return c.Error("expected a rotation"), false;
}

OrderedJson FieldIO<Quat>::Write(const Quat& v, WriteContext&) {
  return OrderedJson::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z), FloatForJson(v.w)});
}

GameObject* ResolveObjectRef(const Json& j, ReadContext& c, bool& ok) {
  ok = true;
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    ok = false;
    c.Error("expected an object path");
    return nullptr;
  }
  std::string path = j.get<std::string>();
  if (path.empty()) return nullptr;
  GameObject* o = c.resolveObject ? c.resolveObject(path) : nullptr;
  if (!o) {
    ok = false;
    c.Error("unknown reference '" + path + "'");
  }
  return o;
}

bool FieldIO<Ref<GameObject>>::Read(const Json& j, Ref<GameObject>& v, ReadContext& c) {
  bool ok = true;
  v = ResolveObjectRef(j, c, ok);
  return ok;
}

}  // namespace engine
