#include "layering/IncludeLayers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace layering {

namespace fs = std::filesystem;

namespace {

// The game's folders and the folders each may include besides its own and platform/.
const std::map<std::string, std::set<std::string>>& GameArrows() {
  static const std::map<std::string, std::set<std::string>> arrows = {
      {"core", {}},
      {"persistence", {"core"}},
      {"audio", {"persistence", "core"}},
      {"mediation", {"crosspromo", "persistence", "core"}},
      {"crosspromo", {"mediation", "persistence", "core"}},
      {"gameplay/session", {"mediation", "persistence", "audio", "core"}},
      {"gameplay/course", {"gameplay/session", "audio", "core"}},
      {"menus", {"gameplay/session", "mediation", "persistence", "audio", "core"}},
      {"gameplay/replay", {"gameplay/course", "gameplay/session", "persistence", "audio", "core"}},
  };
  return arrows;
}

// The session reaches the mediation layer through its advertisement facade only.
const std::map<std::pair<std::string, std::string>, std::set<std::string>>& NarrowArrows() {
  static const std::map<std::pair<std::string, std::string>, std::set<std::string>> narrow = {
      {{"gameplay/session", "mediation"}, {"mediation/AdsManager.h"}},
  };
  return narrow;
}

// Folders that may include anything (they build, test and measure the rest).
bool IncludesAnything(const std::string& unit) {
  return unit == "app" || unit == "tests" || unit == "bench" || unit == "fuzz" || unit == "tools";
}

// Outside libraries behind the platform's interfaces: windows and input, physics, OpenGL, HTTP.
bool PlatformOnlyLibrary(const std::string& included) {
  static const std::regex re(R"(^(SDL|GL/|GLES|epoxy/|curl/|bt[A-Z]|Bullet|LinearMath/|bullet/))");
  return std::regex_search(included, re);
}

// Where the backends may be looked at directly: the platform itself and its tests.
bool MaySeePlatformLibraries(const std::string& unit) {
  return unit.starts_with("platform/") || unit == "tests" || unit == "bench" || unit == "fuzz";
}

bool IsSource(const fs::path& p) {
  static const std::set<std::string> exts = {".h", ".hpp", ".inl", ".ipp", ".c", ".cc", ".cpp"};
  return exts.count(p.extension().string()) > 0;
}

// The folder a file belongs to, as the layering table names them.
std::string UnitOf(const std::string& rel) {
  std::vector<std::string> parts;
  std::stringstream ss(rel);
  for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
  if (parts.size() < 2) return "";
  if ((parts[0] == "platform" || parts[0] == "gameplay") && parts.size() >= 3) return parts[0] + "/" + parts[1];
  return parts[0];
}

std::string Rel(const fs::path& p, const fs::path& root) { return p.lexically_normal().lexically_relative(root).generic_string(); }

struct Tree {
  fs::path root;
  std::vector<std::string> modules;

  // The file an include names, the way the build's include folders find it; empty when
  // it is none of the tree's (a system or outside library header).
  std::string Resolve(const std::string& from, const std::string& included, bool quoted) const {
    std::vector<fs::path> candidates;
    if (quoted) candidates.push_back(root / fs::path(from).parent_path() / included);
    const std::string unit = UnitOf(from);
    if (unit.starts_with("platform/")) candidates.push_back(root / unit / "src" / included);
    for (const auto& m : modules) candidates.push_back(root / "platform" / m / "include" / included);
    candidates.push_back(root / included);
    if (unit == "tests") candidates.push_back(root / "tests" / included);
    std::error_code ec;
    for (const auto& c : candidates)
      if (fs::is_regular_file(c, ec)) return Rel(c, root);
    return "";
  }

  int ModuleIndex(const std::string& unit) const {
    auto it = std::find(modules.begin(), modules.end(), unit.substr(std::string("platform/").size()));
    return it == modules.end() ? -1 : int(it - modules.begin());
  }

  // Empty when `from` may include `target` (a file of the tree); else why not.
  std::string Judge(const std::string& from, const std::string& target) const {
    const std::string a = UnitOf(from), b = UnitOf(target);
    if (b.starts_with("platform/") && a != b && target.starts_with(b + "/src/"))
      return "reaches into the inside of " + b + " (its src/ folder)";
    if (a == b || IncludesAnything(a)) return "";
    if (a.starts_with("platform/")) {
      if (!b.starts_with("platform/")) return "platform code includes a header of the game (" + b + ")";
      int ia = ModuleIndex(a), ib = ModuleIndex(b);
      if (ia < 0) return a + " is not a module of platform/CMakeLists.txt";
      if (ib < 0 || ib >= ia) return a + " may include only the platform modules built before it, not " + b;
      return "";
    }
    auto arrows = GameArrows().find(a);
    if (arrows == GameArrows().end()) return "folder '" + a + "' has no place in the layering table";
    if (b.starts_with("platform/")) return "";
    if (!arrows->second.count(b)) return a + " may not include " + b;
    auto narrow = NarrowArrows().find({a, b});
    if (narrow != NarrowArrows().end() && !narrow->second.count(target))
      return a + " may include only " + *narrow->second.begin() + " of " + b;
    return "";
  }
};

void CheckFile(const Tree& tree, const std::string& rel, std::vector<Offence>& out) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::ifstream in(tree.root / rel);
  std::string text;
  int line = 0;
  const std::string unit = UnitOf(rel);
  while (std::getline(in, text)) {
    ++line;
    std::smatch m;
    if (!std::regex_search(text, m, includeLine)) continue;
    const std::string included = m[2];
    const std::string target = tree.Resolve(rel, included, m[1] == "\"");
    std::string why;
    if (target.empty()) {
      if (PlatformOnlyLibrary(included) && !MaySeePlatformLibraries(unit))
        why = "only platform/ may include the library header <" + included + ">";
    } else {
      why = tree.Judge(rel, target);
    }
    if (!why.empty()) out.push_back({rel, line, "includes \"" + included + "\": " + why});
  }
}

}  // namespace

std::vector<std::string> PlatformModules(const std::string& root) {
  std::ifstream in(fs::path(root) / "platform" / "CMakeLists.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::string> modules;
  // Modules added one by one, then the list the loop adds when their folder exists.
  static const std::regex single(R"(trooper_platform_module\(\s*(\w+))");
  static const std::regex loop(R"(foreach\(\s*m\s+([^)]*)\))");
  struct Found {
    size_t pos;
    std::vector<std::string> names;
  };
  std::vector<Found> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), single); it != std::sregex_iterator(); ++it)
    found.push_back({size_t(it->position()), {(*it)[1]}});
  for (auto it = std::sregex_iterator(text.begin(), text.end(), loop); it != std::sregex_iterator(); ++it) {
    std::stringstream names((*it)[1]);
    Found f{size_t(it->position()), {}};
    for (std::string n; names >> n;) f.names.push_back(n);
    found.push_back(std::move(f));
  }
  std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.pos < y.pos; });
  for (const auto& f : found)
    for (const auto& n : f.names)
      if (std::find(modules.begin(), modules.end(), n) == modules.end()) modules.push_back(n);
  return modules;
}

std::vector<Offence> CheckTree(const std::string& root) {
  Tree tree{fs::path(root).lexically_normal(), PlatformModules(root)};
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& top : fs::directory_iterator(tree.root, ec)) {
    const std::string name = top.path().filename().string();
    // Build folders, designer content and the scripts hold no code of ours to check.
    if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") || name == "assets" ||
        name == "scripts")
      continue;
    for (auto it = fs::recursive_directory_iterator(top.path(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && IsSource(it->path())) files.push_back(Rel(it->path(), tree.root));
  }
  std::sort(files.begin(), files.end());
  std::vector<Offence> out;
  for (const auto& f : files) {
    const std::string unit = UnitOf(f);
    if (unit.starts_with("platform/") && tree.ModuleIndex(unit) < 0) {
      out.push_back({f, 1, "platform folder '" + unit + "' is not a module of platform/CMakeLists.txt"});
      continue;
    }
    CheckFile(tree, f, out);
  }
  return out;
}

}  // namespace layering
