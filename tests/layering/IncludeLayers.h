// Reads the #include lines of a source tree and checks them against the project's
// layering: which folder may include which, the order of the platform modules, and the
// outside libraries that only the platform may touch.
#pragma once

#include <string>
#include <vector>

namespace layering {

struct Offence {
  std::string file;  // relative to the root
  int line = 0;
  std::string what;
  std::string Where() const { return file + ":" + std::to_string(line); }
};

// The platform modules in build order (platform/CMakeLists.txt); each may include only
// those before it. Empty when the file cannot be read or names none.
std::vector<std::string> PlatformModules(const std::string& root);

// Every include of the tree that breaks a rule, in file order.
std::vector<Offence> CheckTree(const std::string& root);

}  // namespace layering
