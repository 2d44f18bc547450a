// The field-by-name mapping between records (or components) and JSON.
//
// A record lists its fields once:
//   struct PlayerData {
//     bool isUnlocked = false;
//     template <class V> void VisitFields(V& v) { v("isUnlocked", isUnlocked); }
//   };
// Reading: members matched by name; missing members keep the record's defaults; unknown
// members are ignored (or reported, for designer files); a member of the wrong type is an
// error and leaves that field unchanged. Writing: members in field order.
// Other value types plug in by specialising FieldIO<T>.
#pragma once

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Enum.h"
#include "engine/FieldsFwd.h"
#include "engine/Math.h"
#include "engine/NumberText.h"
#include "engine/Ref.h"

namespace engine {

class GameObject;
class Component;

struct ReadContext {
  std::vector<std::string> errors;
  bool reportUnknown = false;  // designer files: unknown members are errors
  std::string path;            // where we are, for messages ("Levels[0].LevelName")
  // Resolves an object reference written as a path; nullptr when there is no resolver.
  std::function<GameObject*(std::string_view)> resolveObject;
  // Whether a path is a copy the file left unbuilt or lies in one (SetSceneCopyFilter): a
  // reference there reads as empty, without an error.
  std::function<bool(std::string_view)> leftOut;
  // Members that belong to the container, not the record ("type" of a scene file's
  // component): neither read into a field nor reported as unknown.
  std::span<const std::string_view> ignoredMembers;
  // The JSON is a node of a cached document (Resources::Holds): a reader may share what it
  // made from a node with the earlier and later reads of it (Resources::Shared).
  bool shareable = false;
  bool Ignored(std::string_view member) const {
    for (auto m : ignoredMembers)
      if (m == member) return true;
    return false;
  }

  void Error(const std::string& what) {
    errors.push_back(path.empty() ? what : path + ": " + what);
  }
  bool ok() const { return errors.empty(); }
};

struct WriteContext {
  std::function<std::string(const GameObject*)> pathOf;
};

class FieldReader;
template <class T>
concept Record = requires(T& t, FieldReader& r) { t.VisitFields(r); };

// A float written as its shortest decimal form ("0.4", not "0.4000000059604645").
inline double FloatForJson(float f) {
  if (!std::isfinite(f)) return 0.0;
  char buf[32];
  *engine::ToChars(buf, buf + sizeof buf - 1, f) = '\0';
  return std::strtod(buf, nullptr);
}

// Collects a record's field names.
struct FieldNames {
  std::vector<const char*> names;
  template <class T>
  void operator()(const char* name, T&) {
    names.push_back(name);
  }
};

namespace detail {
// The members of `obj` that are not among `record`'s fields (nor ignored), as errors.
template <class R>
void ReportUnknownMembers(const Json& obj, R& record, ReadContext& ctx, size_t matched);
}  // namespace detail

class FieldReader {
 public:
  FieldReader(const Json& obj, ReadContext& ctx) : obj_(obj), ctx_(ctx) {}
  template <class T>
  void operator()(const char* name, T& field) {
    // As a view, so that the name's length is taken once, not at each key compared.
    const std::string_view key(name);
    auto it = obj_.find(key);
    if (it == obj_.end()) return;
    if (!ctx_.ignoredMembers.empty() && ctx_.Ignored(key)) return;
    ++matched_;
    // Grown and cut back in place: a scene load reads thousands of fields.
    const size_t mark = ctx_.path.size();
    if (mark) ctx_.path += '.';
    ctx_.path += name;
    FieldIO<T>::Read(*it, field, ctx_);
    ctx_.path.resize(mark);
  }
  // Reports the members no field matched; `record` is visited again only when some are.
  template <class R>
  void ReportUnknown(R& record) {
    detail::ReportUnknownMembers(obj_, record, ctx_, matched_);
  }

 private:
  const Json& obj_;
  ReadContext& ctx_;
  size_t matched_ = 0;
};

class FieldWriter {
 public:
  FieldWriter(OrderedJson& out, WriteContext& ctx) : out_(out), ctx_(ctx) {}
  template <class T>
  void operator()(const char* name, const T& field) {
    out_[name] = FieldIO<T>::Write(field, ctx_);
  }

 private:
  OrderedJson& out_;
  WriteContext& ctx_;
};

// ---- fields read once, given to many copies ---------------------------------------
//
// A template is copied many times (a trampoline's hundred tiles): its entries' fields are
// decoded once into values that each copy takes by assignment. Only fields whose reading
// depends on nothing but the JSON qualify (numbers, names, texts, vectors and lists of
// them); references and everything else are read from the entry at each copy, as before.

// Whether a successful read of a T depends only on the JSON it reads (not on the field's
// earlier value, the objects around it or the resources loaded). A value type of another
// module opts in by specialising this.
template <class T>
struct PlainField : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T>> {};
template <>
struct PlainField<std::string> : std::true_type {};
template <>
struct PlainField<Vec2> : std::true_type {};
template <>
struct PlainField<Vec3> : std::true_type {};
template <>
struct PlainField<Vec4> : std::true_type {};
template <>
struct PlainField<Color> : std::true_type {};
template <>
struct PlainField<Quat> : std::true_type {};
template <class T>
struct PlainField<std::vector<T>> : PlainField<T> {};
template <class T>
struct PlainField<std::optional<T>> : PlainField<T> {};

// One entry's fields as prepared for its copies (fields by their place in VisitFields).
struct PreparedFields {
  struct Value {
    size_t index;
    std::shared_ptr<const void> value;  // the field's own type
  };
  std::vector<Value> values;           // decoded once, assigned to each copy
  std::vector<size_t> reread;          // read from the entry at each copy
  std::vector<std::string> errors;     // the entry's unknown members, reported at each copy
};

// Reads the members of `obj` into `record`. True when nothing was wrong.
template <Record T>
bool ReadRecord(const Json& obj, T& record, ReadContext& ctx) {
  if (!obj.is_object()) {
    ctx.Error("expected an object");
    return false;
  }
  size_t before = ctx.errors.size();
  FieldReader r(obj, ctx);
  record.VisitFields(r);
  if (ctx.reportUnknown) r.ReportUnknown(record);
  return ctx.errors.size() == before;
}
namespace detail {
template <class R>
void ReportUnknownMembers(const Json& obj, R& record, ReadContext& ctx, size_t matched) {
  size_t ignored = 0;
  for (auto m : ctx.ignoredMembers) ignored += obj.contains(m) ? 1 : 0;
  if (matched + ignored == obj.size()) return;
  FieldNames known;
  record.VisitFields(known);
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (ctx.Ignored(it.key())) continue;
    bool found = false;
    for (auto* k : known.names)
      if (it.key() == k) found = true;
    if (!found) ctx.Error("unknown field '" + it.key() + "'");
  }
}

// Decodes the plain fields an entry gives; the others are marked for reading at each copy.
class FieldPreparer {
 public:
  FieldPreparer(const Json& obj, const ReadContext& ctx, PreparedFields& out) : obj_(obj), ctx_(ctx), out_(out) {}
  template <class T>
  void operator()(const char* name, T& field) {
    const size_t index = next_++;
    const std::string_view key(name);
    auto it = obj_.find(key);
    if (it == obj_.end()) return;
    if (!ctx_.ignoredMembers.empty() && ctx_.Ignored(key)) return;
    ++matched_;
    if constexpr (PlainField<T>::value && std::is_copy_constructible_v<T>) {
      ReadContext quiet;
      T value = field;
      if (FieldIO<T>::Read(*it, value, quiet) && quiet.errors.empty()) {
        out_.values.push_back({index, std::make_shared<const T>(std::move(value))});
        return;
      }
    }
    out_.reread.push_back(index);  // a reference, another kind, or an error to report each time
  }
  size_t matched() const { return matched_; }

 private:
  const Json& obj_;
  const ReadContext& ctx_;
  PreparedFields& out_;
  size_t next_ = 0, matched_ = 0;
};

// Gives a copy its prepared values and reads the rest from the entry.
class PreparedApplier {
 public:
  PreparedApplier(const Json& obj, const PreparedFields& p, ReadContext& ctx) : obj_(obj), p_(p), ctx_(ctx) {}
  template <class T>
  void operator()(const char* name, T& field) {
    const size_t index = next_++;
    if (value_ < p_.values.size() && p_.values[value_].index == index) {
      if constexpr (PlainField<T>::value && std::is_copy_constructible_v<T>)
        field = *static_cast<const T*>(p_.values[value_].value.get());
      ++value_;
      return;
    }
    if (reread_ < p_.reread.size() && p_.reread[reread_] == index) {
      ++reread_;
      auto it = obj_.find(std::string_view(name));
      if (it == obj_.end()) return;
      const size_t mark = ctx_.path.size();
      if (mark) ctx_.path += '.';
      ctx_.path += name;
      FieldIO<T>::Read(*it, field, ctx_);
      ctx_.path.resize(mark);
    }
  }

 private:
  const Json& obj_;
  const PreparedFields& p_;
  ReadContext& ctx_;
  size_t next_ = 0, value_ = 0, reread_ = 0;
};
}  // namespace detail

// Prepares an entry's fields for many copies of a `T` (nullptr when the entry is not an
// object: each copy then reads it and reports that). `witness` only shows the fields'
// types and first values; it is left unchanged.
template <Record T>
std::shared_ptr<const PreparedFields> PrepareRecord(const Json& obj, T& witness, const ReadContext& ctx) {
  if (!obj.is_object()) return nullptr;
  auto p = std::make_shared<PreparedFields>();
  detail::FieldPreparer prep(obj, ctx, *p);
  witness.VisitFields(prep);
  if (ctx.reportUnknown) {
    ReadContext unknown;
    unknown.ignoredMembers = ctx.ignoredMembers;
    unknown.path = ctx.path;
    detail::ReportUnknownMembers(obj, witness, unknown, prep.matched());
    p->errors = std::move(unknown.errors);
  }
  return p;
}

// What ReadRecord(obj, record, ctx) does, from fields prepared from the same `obj` for the
// same type with the same context.
template <Record T>
bool ApplyPrepared(const Json& obj, const PreparedFields& p, T& record, ReadContext& ctx) {
  const size_t before = ctx.errors.size();
  detail::PreparedApplier apply(obj, p, ctx);
  record.VisitFields(apply);
  ctx.errors.insert(ctx.errors.end(), p.errors.begin(), p.errors.end());
  return ctx.errors.size() == before;
}

template <Record T>
bool ReadRecord(const Json& obj, T& record) {
  ReadContext ctx;
  return ReadRecord(obj, record, ctx);
}

template <Record T>
OrderedJson WriteRecord(const T& record, WriteContext& ctx) {
  OrderedJson out = OrderedJson::object();
  FieldWriter w(out, ctx);
  const_cast<T&>(record).VisitFields(w);
  return out;
}
template <Record T>
OrderedJson WriteRecord(const T& record) {
  WriteContext ctx;
  return WriteRecord(record, ctx);
}

// Parses text; nullopt (with the parser's message in `error`) when it is not JSON or
// nests deeper than kMaxJsonDepth (engine/JsonDepth.h).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
// Pretty printed, two-space indent, UTF-8.
std::string DumpPretty(const OrderedJson& j);

// ---- value types -------------------------------------------------------------------

template <>
struct FieldIO<bool> {
  static bool Read(const Json& j, bool& v, ReadContext& c) {
    if (!j.is_boolean()) return c.Error("expected true or false"), false;
    v = j.get<bool>();
    return true;
  }
  static OrderedJson Write(const bool& v, WriteContext&) { return v; }
};

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, ReadContext& c) {
    if (j.is_number_unsigned()) {
      auto x = j.get<unsigned long long>();
      if (!std::in_range<T>(x)) return c.Error("integer out of range"), false;
      v = static_cast<T>(x);
      return true;
    }
    if (j.is_number_integer()) {
      auto x = j.get<long long>();
      if (!std::in_range<T>(x)) return c.Error("integer out of range"), false;
      v = static_cast<T>(x);
      return true;
    }
    if (j.is_number_float()) {
      // A whole number written with a decimal point ("3.0") is still that integer.
      double d = j.get<double>();
      if (std::isfinite(d) && std::floor(d) == d && std::abs(d) < 9007199254740992.0) {
        auto x = static_cast<long long>(d);
        if (!std::in_range<T>(x)) return c.Error("integer out of range"), false;
        v = static_cast<T>(x);
        return true;
      }
    }
    return c.Error("expected an integer"), false;
  }
  static OrderedJson Write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldIO<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& v, ReadContext& c) {
    if (!j.is_number()) return c.Error("expected a number"), false;
    v = static_cast<T>(j.get<double>());
    return true;
  }
  static OrderedJson Write(const T& v, WriteContext&) {
    if constexpr (std::is_same_v<T, float>) return FloatForJson(v);
    return static_cast<double>(v);
  }
};

template <>
struct FieldIO<std::string> {
  static bool Read(const Json& j, std::string& v, ReadContext& c) {
    if (j.is_null()) {
      v.clear();
      return true;
    }
    if (!j.is_string()) return c.Error("expected a text"), false;
    v = j.get<std::string>();
    return true;
  }
  static OrderedJson Write(const std::string& v, WriteContext&) { return v; }
};

template <NamedEnum E>
struct FieldIO<E> {
  static bool Read(const Json& j, E& v, ReadContext& c) {
    if (j.is_string()) {
      if (auto e = FromName<E>(j.get<std::string>())) return v = *e, true;
      return c.Error("unknown value '" + j.get<std::string>() + "'"), false;
    }
    if (j.is_number_integer()) {
      if (auto e = FromValue<E>(j.get<long long>())) return v = *e, true;
      return c.Error("unknown value " + std::to_string(j.get<long long>())), false;
    }
    return c.Error("expected a name"), false;
  }
  static OrderedJson Write(const E& v, WriteContext&) { return NameOrValue(v); }
};

template <class T>
struct FieldIO<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, ReadContext& c) {
    if (j.is_null()) {
      v.clear();
      return true;
    }
    if (!j.is_array()) return c.Error("expected a list"), false;
    std::vector<T> out(j.size());
    bool ok = true;
    const size_t mark = c.path.size();
    for (size_t i = 0; i < j.size(); ++i) {
      c.path.resize(mark);
      c.path += '[';
      c.path += std::to_string(i);
      c.path += ']';
      ok = FieldIO<T>::Read(j[i], out[i], c) && ok;
    }
    c.path.resize(mark);
    v = std::move(out);
    return ok;
  }
  static OrderedJson Write(const std::vector<T>& v, WriteContext& c) {
    OrderedJson a = OrderedJson::array();
    for (const auto& e : v) a.push_back(FieldIO<T>::Write(e, c));
    return a;
  }
};

template <class T>
struct FieldIO<std::optional<T>> {
  static bool Read(const Json& j, std::optional<T>& v, ReadContext& c) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    T t{};
    if (!FieldIO<T>::Read(j, t, c)) return false;
    v = std::move(t);
    return true;
  }
  static OrderedJson Write(const std::optional<T>& v, WriteContext& c) {
    return v ? FieldIO<T>::Write(*v, c) : OrderedJson(nullptr);
  }
};

namespace detail {
template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& c) {
  if (!j.is_array() || j.size() != N) return c.Error("expected " + std::to_string(N) + " numbers"), false;
  for (int i = 0; i < N; ++i)
    if (!j[i].is_number()) return c.Error("expected " + std::to_string(N) + " numbers"), false;
  for (int i = 0; i < N; ++i) out[i] = j[i].get<float>();
  return true;
}
template <int N>
OrderedJson WriteFloats(const float* in) {
  OrderedJson a = OrderedJson::array();
  for (int i = 0; i < N; ++i) a.push_back(FloatForJson(in[i]));
  return a;
}
}  // namespace detail

template <>
struct FieldIO<Vec2> {
  static bool Read(const Json& j, Vec2& v, ReadContext& c) { return detail::ReadFloats<2>(j, &v.x, c); }
  static OrderedJson Write(const Vec2& v, WriteContext&) { return detail::WriteFloats<2>(&v.x); }
};
template <>
struct FieldIO<Vec3> {
  static bool Read(const Json& j, Vec3& v, ReadContext& c) { return detail::ReadFloats<3>(j, &v.x, c); }
  static OrderedJson Write(const Vec3& v, WriteContext&) { return detail::WriteFloats<3>(&v.x); }
};
template <>
struct FieldIO<Vec4> {
  static bool Read(const Json& j, Vec4& v, ReadContext& c) { return detail::ReadFloats<4>(j, &v.x, c); }
  static OrderedJson Write(const Vec4& v, WriteContext&) { return detail::WriteFloats<4>(&v.x); }
};
// Colours as [r, g, b, a] (a optional, 1 by default) or "#rrggbb[aa]".
template <>
struct FieldIO<Color> {
  static bool Read(const Json& j, Color& v, ReadContext& c);
  static OrderedJson Write(const Color& v, WriteContext&);
};
// Rotations as Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct FieldIO<Quat> {
  static bool Read(const Json& j, Quat& v, ReadContext& c);
  static OrderedJson Write(const Quat& v, WriteContext&);
};

template <Record T>
struct FieldIO<T> {
  static bool Read(const Json& j, T& v, ReadContext& c) { return ReadRecord(j, v, c); }
  static OrderedJson Write(const T& v, WriteContext& c) { return WriteRecord(v, c); }
};

// References to objects by path; to components by the path of their object.
GameObject* ResolveObjectRef(const Json& j, ReadContext& c, bool& ok);

template <>
struct FieldIO<Ref<GameObject>> {
  static bool Read(const Json& j, Ref<GameObject>& v, ReadContext& c);
  static OrderedJson Write(const Ref<GameObject>& v, WriteContext& c) {
    if (!v || !c.pathOf) return nullptr;
    return c.pathOf(v.get());
  }
};

template <class T>
struct FieldIO<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, Ref<T>& v, ReadContext& c);
  static OrderedJson Write(const Ref<T>& v, WriteContext& c);
};

}  // namespace engine
