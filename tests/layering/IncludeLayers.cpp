/*
 * Checks that the includes of a source tree keep to the layering written down in docs/layers.json.
 * CheckTree loads the table, reads the platform modules in build order from CMake, collects the
 * source files and scans each line by line. An include that resolves to a file of the tree is
 * judged by the folders of both ends, and one that does not is judged as an outside library. The
 * table's exceptions are applied last, over all the findings. Paths are kept relative to the root
 * with forward slashes throughout, since the rules compare them as text.
 */
#include "layering/IncludeLayers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace layering {

namespace fs = std::filesystem;

namespace {

// Every extension a C or C++ source or header of ours may carry, so that no file escapes
// the check by its name.
bool IsSource(const fs::path& p) {
  // Compared in lower case, so "Foo.HPP" counts as a source too.
  static const std::set<std::string> exts = {".h",   ".hh",  ".hpp", ".hxx", ".h++", ".inc",  ".inl", ".ipp",
                                             ".tpp", ".txx", ".c",   ".cc",  ".cpp", ".cxx",  ".c++", ".ixx",
                                             ".cppm", ".m",  ".mm"};
  std::string ext = p.extension().string();
  // The unsigned char matters: std::tolower is undefined for a negative char, which a non-ASCII
  // file name can hold.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return exts.count(ext) > 0;
}

// The folder a file belongs to, as the table names them: platform/<module>, gameplay/<part>,
// tools/<tool>, else the top folder.
std::string UnitOf(const std::string& rel) {
  // "platform/a/src/x.cpp" gives "platform/a", and "tests/engine/x.cpp" gives "tests". With only
  // two parts, as in "tools/x.cpp", the second is the file itself, so the unit is "tools". A file
  // directly in the root has no unit and gives an empty string.
  std::vector<std::string> parts;
  std::stringstream ss(rel);
  for (std::string p; std::getline(ss, p, '/');) parts.push_back(p);
  if (parts.size() < 2) return "";
  if ((parts[0] == "platform" || parts[0] == "gameplay" || parts[0] == "tools") && parts.size() >= 3)
    return parts[0] + "/" + parts[1];
  return parts[0];
}

// Works on the text alone and folds "..", so "platform/a/include/../src/x.h" becomes
// "platform/a/src/x.h" and Judge still sees that it lies in src/.
std::string Rel(const fs::path& p, const fs::path& root) { return p.lexically_normal().lexically_relative(root).generic_string(); }

// A missing key gives an empty list, but an entry that is not a string throws, which LoadTable
// turns into its error.
std::vector<std::string> Strings(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (j.contains(key))
    for (const auto& s : j.at(key)) out.push_back(s.get<std::string>());
  return out;
}

std::string Join(const std::vector<std::string>& items, const std::string& sep) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : sep) + i;
  return out;
}

// What the rules are judged against, fixed for one run. The order of modules is the build order,
// and their position in it decides who may include whom. The table is held by reference and must
// outlive the tree; patterns[i] must belong to table.libraries[i].
struct Tree {
  fs::path root;
  std::vector<std::string> modules;
  const Table& table;
  std::vector<std::regex> patterns;  // one per table.libraries entry

  // The file an include names, the way the build's include folders find it; empty when
  // it is none of the tree's (a system or outside library header).
  std::string Resolve(const std::string& from, const std::string& included, bool quoted) const {
    // The first candidate that exists wins, so the order matters: the including file's own folder
    // for quoted includes, its unit's private folder, then the public headers of the modules. All
    // modules are tried, not just the permitted ones, so that a forbidden header is still found
    // and can be reported.
    std::vector<fs::path> candidates;
    if (quoted) candidates.push_back(root / fs::path(from).parent_path() / included);
    const std::string unit = UnitOf(from);
    if (unit.starts_with("platform/")) candidates.push_back(root / unit / "src" / included);
    if (unit.starts_with("tools/")) candidates.push_back(root / unit / included);
    for (const auto& m : modules) candidates.push_back(root / "platform" / m / "include" / included);
    candidates.push_back(root / included);
    if (unit == "tests") candidates.push_back(root / "tests" / included);
    // With an error code a path that cannot be examined counts as no match instead of throwing.
    std::error_code ec;
    for (const auto& c : candidates)
      if (fs::is_regular_file(c, ec)) return Rel(c, root);
    return "";
  }

  // The unit must begin with "platform/", which callers test first; substr throws on a shorter
  // string. Returns -1 for a folder that CMake does not name.
  int ModuleIndex(const std::string& unit) const {
    auto it = std::find(modules.begin(), modules.end(), unit.substr(std::string("platform/").size()));
    return it == modules.end() ? -1 : int(it - modules.begin());
  }

  // The unit's row: its own, else its top folder's (a tool without a row of its own).
  const Row* RowOf(const std::string& unit) const {
    // Platform rows carry the bare module name, so the prefix is cut off before comparing.
    const std::vector<Row>& rows = unit.starts_with("platform/") ? table.platformRows : table.rows;
    const std::string name = unit.starts_with("platform/") ? unit.substr(std::string("platform/").size()) : unit;
    for (const auto& r : rows)
      if (r.folder == name) return &r;
    // "tools/pack" without its own row falls back to the row "tools". A platform module gets no
    // such fallback.
    const std::string top = name.substr(0, name.find('/'));
    if (!unit.starts_with("platform/"))
      for (const auto& r : rows)
        if (r.folder == top) return &r;
    return nullptr;
  }

  // The outside library an include names, by the table's patterns; empty when none.
  std::string LibraryOf(const std::string& included) const {
    // The first matching pattern decides, so the order of libraries in the table counts when two
    // patterns overlap. The search matches anywhere in the name unless the pattern anchors itself.
    for (size_t i = 0; i < patterns.size(); ++i)
      if (std::regex_search(included, patterns[i])) return table.libraries[i].first;
    return "";
  }

  // Empty when `from` may include `target` (a file of the tree); else why not.
  std::string Judge(const std::string& from, const std::string& target) const {
    // The src/ rule comes before the free folders on purpose of order: even a free folder is
    // refused another module's inside. Everything else is open to a free folder, and to files of
    // the same unit.
    const std::string a = UnitOf(from), b = UnitOf(target);
    if (b.starts_with("platform/") && a != b && target.starts_with(b + "/src/"))
      return "reaches into the inside of " + b + " (its src/ folder)";
    if (a == b || table.free.count(a)) return "";
    if (a.starts_with("platform/")) {
      if (!b.starts_with("platform/")) return "platform code includes a header of the game (" + b + ")";
      // With modules a, b, c in build order, c has index 2 and may include a and b, while a may
      // include neither. Since only lower indexes pass, modules cannot depend on each other in a
      // circle.
      int ia = ModuleIndex(a), ib = ModuleIndex(b);
      if (ia < 0) return a + " is not a module of platform/CMakeLists.txt";
      if (ib < 0 || ib >= ia) return a + " may include only the platform modules built before it, not " + b;
      return "";
    }
    const Row* row = RowOf(a);
    if (!row) return "folder '" + a + "' has no place in the layering table";
    // To a game folder all modules are one layer, "platform", so its row allows them together; the
    // "only" list can then narrow that to single headers, named by their full path in the tree.
    const std::string layer = b.starts_with("platform/") ? "platform" : b;
    if (std::find(row->mayInclude.begin(), row->mayInclude.end(), layer) == row->mayInclude.end())
      return a + " may not include " + b;
    auto only = row->only.find(layer);
    if (only != row->only.end() && std::find(only->second.begin(), only->second.end(), target) == only->second.end())
      return a + " may include only " + Join(only->second, ", ") + " of " + b;
    return "";
  }

  // Empty when `from` may include the outside library header `included`; else why not.
  std::string JudgeLibrary(const std::string& from, const std::string& included) const {
    // A header that matches no pattern, such as one of the standard library, is allowed
    // everywhere. The rule on public platform headers comes before the row is read, so no row can
    // permit it.
    const std::string lib = LibraryOf(included);
    const std::string a = UnitOf(from);
    if (lib.empty() || table.free.count(a)) return "";
    if (a.starts_with("platform/") && from.starts_with(a + "/include/"))
      return "a public platform header includes the " + lib + " header <" + included +
             ">: keep it in the module's sources, behind a type of ours";
    const Row* row = RowOf(a);
    if (!row) return "folder '" + a + "' has no place in the layering table";
    if (std::find(row->libraries.begin(), row->libraries.end(), lib) == row->libraries.end())
      return a + " may not include the " + lib + " header <" + included + ">";
    return "";
  }
};

struct Found {
  Offence offence;
  std::string included;  // empty for offences of the file itself
};

void CheckFile(const Tree& tree, const std::string& rel, std::vector<Found>& out) {
  // Group 1 is the opening sign, which tells a quoted include from an angled one, and group 2 the
  // name. The anchor at the line start leaves out an include behind a line comment.
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  // "#include NAME": what it names is known only to the preprocessor.
  static const std::regex macroInclude(R"(^\s*#\s*include\s+([A-Za-z_]\w*))");
  std::ifstream in(tree.root / rel);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    std::smatch m;
    if (std::regex_search(text, m, macroInclude)) {
      // The macro's name is stored as what was included, so an exception in the table can name it.
      out.push_back({{rel, line, "includes through the macro " + m[1].str() + ": name the header itself"}, m[1]});
      continue;
    }
    if (!std::regex_search(text, m, includeLine)) continue;
    const std::string included = m[2];
    // An empty target means that no file of the tree has that name, and only then is the library
    // rule asked.
    const std::string target = tree.Resolve(rel, included, m[1] == "\"");
    const std::string why = target.empty() ? tree.JudgeLibrary(rel, included) : tree.Judge(rel, target);
    if (!why.empty()) out.push_back({{rel, line, "includes \"" + included + "\": " + why}, included});
  }
}

// Only the name is required; a missing one throws and makes LoadTable fail. The other keys may be
// left out and then allow nothing or restrict nothing.
Row ReadRow(const nlohmann::json& j, const char* nameKey) {
  Row r;
  r.folder = j.at(nameKey).get<std::string>();
  r.mayInclude = Strings(j, "may_include");
  r.libraries = Strings(j, "libraries");
  if (j.contains("only"))
    for (const auto& [folder, headers] : j.at("only").items())
      for (const auto& h : headers) r.only[folder].push_back(h.get<std::string>());
  r.note = j.value("note", "");
  return r;
}

}  // namespace

// Either the whole table is returned or nothing, with the reason in *why if the caller passed one.
// "free", "libraries", "folders" and "platform" must be present; "exceptions" may be missing.
std::optional<Table> LoadTable(const std::string& path, std::string* why) {
  std::ifstream in(path);
  if (!in) {
    if (why) *why = "cannot open " + path;
    return std::nullopt;
  }
  try {
    // The ordered type keeps the libraries as the file lists them, which LibraryOf relies on; the
    // plain one would sort them by name.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    Table t;
    for (const auto& f : j.at("free")) t.free.insert(f.get<std::string>());
    for (const auto& [name, pattern] : j.at("libraries").items()) {
      std::regex(pattern.get<std::string>());  // a bad pattern fails here, with the file named
      t.libraries.emplace_back(name, pattern.get<std::string>());
    }
    // Catches a misspelt library in a row, which would otherwise match nothing and quietly forbid
    // the one that was meant. The libraries must be read before the rows for this to work.
    const auto known = [&](const std::vector<std::string>& libs) {
      for (const auto& l : libs)
        if (std::none_of(t.libraries.begin(), t.libraries.end(), [&](const auto& x) { return x.first == l; }))
          throw std::runtime_error("unknown library '" + l + "'");
    };
    for (const auto& r : j.at("folders")) {
      // ReadRow takes the plain JSON type, so the ordered entry is converted by writing it out and
      // parsing it again.
      t.rows.push_back(ReadRow(nlohmann::json::parse(r.dump()), "folder"));
      known(t.rows.back().libraries);
    }
    for (const auto& r : j.at("platform")) {
      t.platformRows.push_back(ReadRow(nlohmann::json::parse(r.dump()), "module"));
      known(t.platformRows.back().libraries);
    }
    for (const auto& e : j.value("exceptions", nlohmann::ordered_json::array()))
      t.exceptions.push_back({e.at("file").get<std::string>(), e.at("include").get<std::string>(),
                              e.at("why").get<std::string>()});
    return t;
  } catch (const std::exception& e) {
    if (why) *why = path + ": " + e.what();
    return std::nullopt;
  }
}

// Gives the table as Markdown. An empty list shows as "-", and a layer with an "only" list has its
// headers added in brackets. Platform rows all get the same middle cell, because Judge goes by
// build order there and not by the row.
std::string RenderTable(const Table& table) {
  std::string out = "| folder | may include | outside libraries |\n|---|---|---|\n";
  const auto cell = [](const std::vector<std::string>& items) {
    if (items.empty()) return std::string("-");
    std::vector<std::string> quoted;
    for (const auto& i : items) quoted.push_back("`" + i + "`");
    return Join(quoted, ", ");
  };
  for (const auto& r : table.rows) {
    std::vector<std::string> may;
    for (const auto& m : r.mayInclude) {
      auto only = r.only.find(m);
      may.push_back("`" + m + "`" + (only == r.only.end() ? "" : " (only " + cell(only->second) + ")"));
    }
    out += "| `" + r.folder + "` | " + (may.empty() ? "-" : Join(may, ", ")) + " | " + cell(r.libraries) + " |\n";
  }
  for (const auto& r : table.platformRows)
    out += "| `platform/" + r.folder + "` | the platform modules built before it | " + cell(r.libraries) + " |\n";
  return out;
}

// A file that cannot be opened gives an empty list, and CheckTree then reports every source under
// a platform module folder as belonging to no module.
std::vector<std::string> PlatformModules(const std::string& root) {
  std::ifstream in(fs::path(root) / "platform" / "CMakeLists.txt");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::string> modules;
  // Modules added one by one, then the list the loop adds when their folder exists.
  static const std::regex single(R"(trooper_platform_module\(\s*(\w+))");
  // Reads only loops whose variable is m; the names may run over several lines. The call inside
  // such a loop takes a variable, and its "$" is no word character, so the pattern above does not
  // mistake it for a module.
  static const std::regex loop(R"(foreach\(\s*m\s+([^)]*)\))");
  struct At {
    size_t pos;
    std::vector<std::string> names;
  };
  std::vector<At> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), single); it != std::sregex_iterator(); ++it)
    found.push_back({size_t(it->position()), {(*it)[1]}});
  for (auto it = std::sregex_iterator(text.begin(), text.end(), loop); it != std::sregex_iterator(); ++it) {
    std::stringstream names((*it)[1]);
    At f{size_t(it->position()), {}};
    for (std::string n; names >> n;) f.names.push_back(n);
    found.push_back(std::move(f));
  }
  // The two searches give two separate batches. Sorting by position restores the order of the
  // file: a loop over b and c at 50 and a single a at 100 give b, c, a.
  std::sort(found.begin(), found.end(), [](const At& x, const At& y) { return x.pos < y.pos; });
  // A module named twice keeps its first place.
  for (const auto& f : found)
    for (const auto& n : f.names)
      if (std::find(modules.begin(), modules.end(), n) == modules.end()) modules.push_back(n);
  return modules;
}

std::vector<Offence> CheckTree(const std::string& root) {
  const std::string path = (fs::path(root) / "docs" / "layers.json").string();
  std::string why;
  std::optional<Table> table = LoadTable(path, &why);
  // An unreadable table is itself an offence, so the check cannot pass with an empty result.
  if (!table) return {{"docs/layers.json", 1, "the layering table cannot be read: " + why}};
  return CheckTree(root, *table);
}

// Offences come in order of file and line, followed by the stale exceptions, which have no line
// and carry 0.
std::vector<Offence> CheckTree(const std::string& root, const Table& table) {
  Tree tree{fs::path(root).lexically_normal(), PlatformModules(root), table, {}};
  // Added in the table's order, which keeps each index in step with table.libraries. LoadTable has
  // tried these patterns already; a table built another way throws here if one is bad.
  for (const auto& lib : table.libraries) tree.patterns.emplace_back(lib.second);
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
  // Directory iteration has no fixed order, so sorting is what makes the report the same on every
  // run.
  std::sort(files.begin(), files.end());
  std::vector<Found> found;
  for (const auto& f : files) {
    const std::string unit = UnitOf(f);
    // Without a place in the build order its includes cannot be judged, so each file of such a
    // folder is reported once and not read.
    if (unit.starts_with("platform/") && tree.ModuleIndex(unit) < 0) {
      found.push_back({{f, 1, "platform folder '" + unit + "' is not a module of platform/CMakeLists.txt"}, ""});
      continue;
    }
    CheckFile(tree, f, found);
  }
  // The table's named exceptions stand; one that no longer matches anything is stale.
  std::vector<bool> used(table.exceptions.size(), false);
  // An exception matches by file and by the include as written, not by line, so it also covers a
  // repeated include. The loop does not stop at the first match, so a duplicate entry counts as
  // used too.
  std::vector<Offence> out;
  for (auto& f : found) {
    bool excused = false;
    for (size_t i = 0; i < table.exceptions.size(); ++i)
      if (!f.included.empty() && table.exceptions[i].file == f.offence.file &&
          table.exceptions[i].include == f.included) {
        used[i] = excused = true;
      }
    if (!excused) out.push_back(std::move(f.offence));
  }
  for (size_t i = 0; i < table.exceptions.size(); ++i)
    if (!used[i])
      out.push_back({table.exceptions[i].file, 0,
                     "the exception for \"" + table.exceptions[i].include +
                         "\" in docs/layers.json matches no include: remove it"});
  return out;
}

}  // namespace layering
