// The atomic write itself, without waiting for the background writer: the writer's own
// entry point (Files::WriteAtomic first lets queued writes of the path land, so that a
// direct write always comes after them).
#pragma once

#include <string>
#include <string_view>

namespace engine::Files::detail {

bool WriteAtomicNow(const std::string& path, std::string_view content, std::string* error);

}  // namespace engine::Files::detail
