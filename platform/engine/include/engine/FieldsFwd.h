// The names of the field-by-name mapping (Fields.h) without the JSON library: enough for
// a header that declares how its own value types are read and written,
//   template <> struct engine::FieldIO<Speed> {
//     static bool Read(const Json& j, Speed& v, ReadContext& c);       // defined in the .cpp
//     static OrderedJson Write(const Speed& v, WriteContext& c);
//   };
// The .cpp files that read, write or register include Fields.h or Registry.h.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <type_traits>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

struct ReadContext;
struct WriteContext;

// Whether a read of a T depends only on the JSON read (Fields.h); a value type opts in with
//   template <> struct engine::PlainField<Speed> : std::true_type {};
template <class T>
struct PlainField;

template <class T, class Enable = void>
struct FieldIO;  // static bool Read(const Json&, T&, ReadContext&); static OrderedJson Write(const T&, WriteContext&)

}  // namespace engine
