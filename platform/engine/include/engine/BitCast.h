// std::bit_cast for every standard library we build with (the browser's libc++ has none).
#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

}  // namespace engine
