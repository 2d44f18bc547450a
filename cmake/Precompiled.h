// The headers nearly every translation unit of ours pulls in, compiled once per target:
// they make up most of each file's preprocessed text (the standard library, JSON, GLM).
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#if __has_include(<coroutine>)  // an older library has only the experimental one
#include <coroutine>
#endif
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
