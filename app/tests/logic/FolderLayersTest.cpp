// Each source folder includes only from itself and from the folders its libraries link
// to (as the top CMakeLists.txt declares them), so that no two folders need each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Layers = std::map<std::string, std::set<std::string>>;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// because nothing gets inserted.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folder -> folders its libraries link to directly: "editing_windows" names "editing".
Layers DeclaredLayers(const std::string& cmake) {
    Layers layers;
    // Group 1 is the folder name and group 2 is the rest of the call up to its first ')'. For
    // example, "quillora_subsystem(high LOGIC_DEPS low_logic)" gives "high" and " LOGIC_DEPS
    // low_logic".
    std::regex call(R"(quillora_subsystem\(\s*(\w+)([^)]*)\))");
    // The greedy \w+ backs off only as far as the last _logic or _windows suffix, so
    // "settings_dialog_logic" yields "settings_dialog".
    std::regex dep(R"((\w+)_(logic|windows)\b)");
    for (std::sregex_iterator c(cmake.begin(), cmake.end(), call), end; c != end; ++c) {
        // operator[] creates the entry even for a call with no dependencies, so every declared
        // folder becomes a key.
        std::set<std::string>& below = layers[(*c)[1]];
        std::string args = (*c)[2];
        for (std::sregex_iterator d(args.begin(), args.end(), dep); d != end; ++d)
            below.insert((*d)[1]);
    }
    return layers;
}

// Collects the folder itself plus every folder reachable through declared links, depth first. The
// seen set stops repeats and cycles, and a name with no entry simply has no links.
std::set<std::string> Reachable(const Layers& layers, const std::string& folder) {
    std::set<std::string> seen{folder};
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
        std::string next = todo.back();
        todo.pop_back();
        auto it = layers.find(next);
        if (it == layers.end()) continue;
        for (const std::string& below : it->second)
            if (seen.insert(below).second) todo.push_back(below);
    }
    return seen;
}

// "folder/file:line includes other/..." for every include reaching outside what it may.
std::vector<std::string> IncludesAcrossLayers(const fs::path& root, const Layers& layers) {
    std::vector<std::string> faults;
    // Only quoted includes are matched, and only their first path component is captured.
    // Angle-bracket includes are ignored.
    std::regex include(R"(^\s*#\s*include\s*"(\w+)/)");
    for (const auto& [folder, below] : layers) {
        std::set<std::string> allowed = Reachable(layers, folder);
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::istringstream lines(ReadAll(entry.path()));
            std::string line;
            for (int n = 1; std::getline(lines, line); ++n) {
                std::smatch m;
                // Includes whose first component is not a declared folder are not checked at all.
                if (std::regex_search(line, m, include) && layers.count(m[1]) &&
                    !allowed.count(m[1]))
                    faults.push_back(fs::relative(entry.path(), root).string() + ":" +
                                     std::to_string(n) + " includes " + std::string(m[1]) + "/");
            }
        }
    }
    return faults;
}

TEST(FolderLayers, TheBuildDeclaresTheFoldersAndTheirOrder) {
    Layers layers = DeclaredLayers(ReadAll(fs::path(QUILLORA_SOURCE_DIR) / "CMakeLists.txt"));
    ASSERT_TRUE(layers.count("app"));
    ASSERT_TRUE(layers.count("settings"));
    // Reachability is transitive: app reaches settings by way of settings_dialog, but nothing
    // leads back up to app.
    EXPECT_TRUE(Reachable(layers, "app").count("settings_dialog"));
    EXPECT_TRUE(Reachable(layers, "settings_dialog").count("settings"));
    EXPECT_FALSE(Reachable(layers, "settings_dialog").count("app"));
    EXPECT_FALSE(Reachable(layers, "platform").count("app"));
}

TEST(FolderLayers, NoFolderIncludesFromAFolderAboveOrBesideIt) {
    fs::path root(QUILLORA_SOURCE_DIR);
    Layers layers = DeclaredLayers(ReadAll(root / "CMakeLists.txt"));
    std::vector<std::string> faults = IncludesAcrossLayers(root, layers);
    std::string listed;
    // All the offending includes are joined one per line, so a failure lists every one of them at
    // once.
    for (const std::string& f : faults) listed += f + "\n";
    EXPECT_TRUE(faults.empty()) << listed;
}

TEST(FolderLayers, AnIncludeFromAboveIsFound) {
    // The process id in the folder name keeps concurrent runs of this test apart.
    fs::path root = fs::temp_directory_path() / ("quillora-layers-" + std::to_string(::getpid()));
    fs::create_directories(root / "low/logic");
    fs::create_directories(root / "high/logic");
    std::ofstream(root / "low/logic/A.h") << "#include \"high/logic/B.h\"\n";
    std::ofstream(root / "high/logic/B.h") << "#include \"low/logic/A.h\"\n";
    // Only high declares a link to low, so B.h may include low while A.h including high is
    // reported.
    Layers layers = DeclaredLayers("quillora_subsystem(low)\nquillora_subsystem(high LOGIC_DEPS low_logic)");
    std::vector<std::string> faults = IncludesAcrossLayers(root, layers);
    // The folder is removed before the assertions, so a failing ASSERT_EQ does not leave it
    // behind.
    fs::remove_all(root);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "low/logic/A.h:1 includes high/");
}

}  // namespace
