// Enumerations whose names travel as text. A type opts in by declaring, in its namespace,
//   constexpr std::span<const engine::EnumName<E>> EnumNames(E) { return kNames; }
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

template <NamedEnum E>
std::string_view ToName(E value) {
  for (const auto& n : EnumNames(E{}))
    if (n.value == value) return n.name;
  return {};
}

template <NamedEnum E>
std::optional<E> FromName(std::string_view name) {
  for (const auto& n : EnumNames(E{}))
    if (n.name == name) return n.value;
  return std::nullopt;
}

template <NamedEnum E>
std::optional<E> FromValue(long long v) {
  for (const auto& n : EnumNames(E{}))
    if (static_cast<long long>(n.value) == v) return n.value;
  return std::nullopt;
}

// The name, or the decimal value for a value without a name.
template <NamedEnum E>
std::string NameOrValue(E value) {
  auto n = ToName(value);
  if (!n.empty()) return std::string(n);
  return std::to_string(static_cast<long long>(value));
}

}  // namespace engine
