// The layers the build declares: every #include "folder/..." in src/ must cross an
// edge of the layer table that CMake writes from the libraries' DEPS (layers.txt in
// the build folder). An include across any other edge fails here, with its file and
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace ox {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// folder -> the folders it may include besides itself.
using LayerTable = std::map<std::string, std::set<std::string>>;

// Reads one folder per line: "core: formats platform" gives the key core with the set {formats,
// platform}. Lines without a colon are passed over, and a folder named twice gets both lists
// together.
LayerTable ParseLayers(const std::string& text) {
  LayerTable table;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // Indexing makes the entry even when no word follows the colon, so a folder that may include
    // nothing else is still known as a layer.
    std::set<std::string>& reach = table[line.substr(0, colon)];
    std::istringstream words(line.substr(colon + 1));
    std::string word;
    while (words >> word) reach.insert(word);
  }
  return table;
}

// A layers.txt that cannot be opened gives an empty text and so an empty table, not an error; the
// tests have to notice that themselves.
LayerTable BuildLayers() {
  std::ifstream in(std::string(OX_BINARY_DIR) + "/layers.txt");
  std::stringstream text;
  text << in.rdbuf();
  return ParseLayers(text.str());
}

// Every include of a folder's file that the table does not allow: "file:line includes
// header (folder may use: ...)". An include without a folder is the folder's own.
std::vector<std::string> ForbiddenIncludes(const LayerTable& table, const fs::path& srcRoot) {
  // Takes quoted includes alone, with blanks allowed around the #; the header's path is group 1.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), srcRoot);
    if (std::distance(relative.begin(), relative.end()) < 2) continue;  // a file of src/ itself
    const std::string folder = relative.begin()->string();
    // When the folder is not in the table, layer stays at end() and each include of another folder
    // is reported.
    const auto layer = table.find(folder);
    std::ifstream in(entry.path());
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
      ++lineNumber;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string header = m[1];
      const size_t slash = header.find('/');
      if (slash == std::string::npos) continue;
      const std::string target = header.substr(0, slash);
      if (target == folder) continue;
      if (layer != table.end() && layer->second.count(target) > 0) continue;
      std::string allowed;
      if (layer != table.end())
        for (const std::string& f : layer->second) allowed += " " + f;
      found.push_back("src/" + relative.string() + ":" + std::to_string(lineNumber) + " includes " + header + " (" +
                      folder + " may use:" + (layer == table.end() ? " nothing, it is not in the table" : allowed) +
                      ")");
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Layers, EveryIncludeCrossesADeclaredEdge) {
  const LayerTable table = BuildLayers();
  // Stops here with the real cause; an empty table would otherwise report every include that
  // crosses folders.
  ASSERT_FALSE(table.empty()) << "no layer table in " << OX_BINARY_DIR;
  const std::vector<std::string> forbidden = ForbiddenIncludes(table, fs::path(OX_SOURCE_DIR) / "src");
  EXPECT_TRUE(forbidden.empty()) << ::testing::PrintToString(forbidden);
}

// Catches a new folder that was never declared, even while its files include nothing from other
// folders.
TEST(Layers, EveryFolderOfSrcIsALayer) {
  const LayerTable table = BuildLayers();
  for (const auto& entry : fs::directory_iterator(fs::path(OX_SOURCE_DIR) / "src")) {
    if (!entry.is_directory()) continue;
    EXPECT_EQ(table.count(entry.path().filename().string()), 1u) << entry.path();
  }
}

// The include check accepts whatever the table says, so an edge added to the build by mistake
// would pass it. This test pins chosen edges, both those that must exist and those that must not.
TEST(Layers, TheTableKeepsThePartsApart) {
  // The edges that keep the two programs and the add-on's layers apart.
  const LayerTable table = BuildLayers();
  struct Edge {
    const char* From;
    const char* To;
    bool Allowed;
  };
  const Edge edges[] = {
      {"formats", "platform", true},   {"core", "formats", true},       {"commands", "missions", true},
      {"driver", "services", true},    {"app", "driver", true},         {"editor", "winlib", true},
      {"platform", "formats", false},  {"formats", "core", false},      {"core", "commands", false},
      {"core", "driver", false},       {"missions", "commands", false}, {"reports", "services", false},
      {"services", "commands", false}, {"commands", "services", false}, {"winlib", "formats", false},
      {"winlib", "editor", false},     {"editor", "core", false},       {"core", "editor", false},
  };
  for (const Edge& e : edges) {
    // at() throws for an unknown folder, so its presence is asserted first.
    ASSERT_EQ(table.count(e.From), 1u) << e.From;
    EXPECT_EQ(table.at(e.From).count(e.To) > 0, e.Allowed) << e.From << " -> " << e.To;
  }
}

TEST(Layers, AForbiddenIncludeIsFoundWithItsPlace) {
  TempFolder root;
  fs::create_directories(fs::path(root.Path) / "core");
  fs::create_directories(fs::path(root.Path) / "odd");
  // The unnamed stream closes at the end of the statement, so the file is complete before the scan
  // reads it.
  std::ofstream(root.File("core/a.cpp")) << "#include \"core/a.h\"\n#include <vector>\n"
                                         << "#include \"formats/text.h\"\n  #  include \"commands/refit.h\"\n"
                                         << "#include \"font.inc\"\n";
  std::ofstream(root.File("odd/b.h")) << "#include \"core/a.h\"\n";
  const LayerTable table = ParseLayers("core: formats platform\nformats: platform\n");
  EXPECT_EQ(ForbiddenIncludes(table, root.Path),
            (std::vector<std::string>{
                "src/core/a.cpp:4 includes commands/refit.h (core may use: formats platform)",
                "src/odd/b.h:1 includes core/a.h (odd may use: nothing, it is not in the table)",
            }));
}

}  // namespace
}  // namespace ox
