/*
 * Converts colours, rotations and object references from JSON, and colours and rotations back to
 * it. A Read returns false on a value it can't use. Colour and rotation reads then leave the
 * target as it was, while a failed reference read sets it to null. The parse and dump helpers wrap
 * the JSON library for callers.
 */
#include "engine/Fields.h"

#include <cctype>
#include <charconv>

#include "engine/GameObject.h"
#include "engine/JsonDepth.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  std::optional<Json> out(std::in_place);
  JsonFault fault;
  if (ParseJsonWithin(text, *out, &fault)) return out;
  if (error) *error = std::move(fault.message);
  return std::nullopt;
}

// Invalid UTF-8 in a string is written as the replacement character; the default handler would
// throw instead.
std::string DumpPretty(const OrderedJson& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

bool FieldIO<Color>::Read(const Json& j, Color& v, ReadContext& c) {
  if (j.is_string()) {
    // "#rrggbb" or "#rrggbbaa", two hex digits a channel (read without sscanf: scenes hold
    // thousands of colours).
    const std::string& s = j.get_ref<const std::string&>();
    // Alpha starts at 255, so "#ff8000" gives 255, 128, 0 and stays opaque.
    unsigned ch[4] = {0, 0, 0, 255};
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return c.Error("expected a colour"), false;
    for (size_t i = 0; 1 + 2 * i < s.size(); ++i) {
      const char* at = s.data() + 1 + 2 * i;
      auto hex = [](char x) { return std::isxdigit(static_cast<unsigned char>(x)) != 0; };
      if (!hex(at[0]) || !hex(at[1]) || std::from_chars(at, at + 2, ch[i], 16).ptr != at + 2)
        return c.Error("expected a colour"), false;
    }
    v = Color(ch[0] / 255.0f, ch[1] / 255.0f, ch[2] / 255.0f, ch[3] / 255.0f);
    return true;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Three numbers leave alpha at 1. Values aren't clamped, so channels above 1 pass through.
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
    // The array holds x, y, z, w, as Write lays it out, but the constructor takes w first.
    v = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
    return true;
  }
  return c.Error("expected a rotation"), false;
}

OrderedJson FieldIO<Quat>::Write(const Quat& v, WriteContext&) {
  return OrderedJson::array({FloatForJson(v.x), FloatForJson(v.y), FloatForJson(v.z), FloatForJson(v.w)});
}

// A null result alone is no failure: JSON null, an empty path and a path that `leftOut` accepts
// all give null with `ok` true. Only a non-string or an unknown path clears `ok`.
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
  if (!o && c.leftOut && c.leftOut(path)) return nullptr;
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
