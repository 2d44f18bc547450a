// Reads the #include lines of a source tree and checks them against the project's layering
// table (docs/layers.json): which folder may include which, the order of the platform
// modules, which outside libraries each folder may include, public platform headers free of
// those libraries, and no include through a macro.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layering {

struct Offence {
  std::string file;  // relative to the root
  int line = 0;
  std::string what;
  std::string Where() const { return file + ":" + std::to_string(line); }
};

// One row of the table: a folder, the folders of ours it may include besides its own, and
// the outside libraries it may include.
struct Row {
  std::string folder;
  std::vector<std::string> mayInclude;
  std::vector<std::string> libraries;
  // Where an arrow is narrowed to some headers of the folder it points at.
  std::map<std::string, std::vector<std::string>> only;
  std::string note;
};

// An include the table allows by name, with the reason; stale ones are offences too.
struct Exception {
  std::string file;
  std::string include;
  std::string why;
};

struct Table {
  // Folders that may include anything: they build, test and measure the rest.
  std::set<std::string> free;
  std::vector<Row> rows;            // the game's folders, tools/ and the build's own headers
  std::vector<Row> platformRows;    // platform modules' libraries (their order is the build's)
  std::vector<std::pair<std::string, std::string>> libraries;  // name, pattern of the include
  std::vector<Exception> exceptions;
};

// The table in `path`; nullopt with `why` when it cannot be read.
std::optional<Table> LoadTable(const std::string& path, std::string* why);

// The folder rows as the Markdown table the documentation shows.
std::string RenderTable(const Table& table);

// The platform modules in build order (platform/CMakeLists.txt); each may include only
// those before it. Empty when the file cannot be read or names none.
std::vector<std::string> PlatformModules(const std::string& root);

// Every include of the tree that breaks a rule, in file order. The first form reads the
// tree's own docs/layers.json (an unreadable table is one offence).
std::vector<Offence> CheckTree(const std::string& root);
std::vector<Offence> CheckTree(const std::string& root, const Table& table);

}  // namespace layering
