// The layers of src/ depend on each other in one direction only:
//   platform <- support <- results <- core <- presenter <- context <- ui <- app
// A file includes headers of its own layer and of the layers to its left. The site
// simulator serves the tests, the benchmarks and the --demo start-up: of the program's own
// folders only app may include it. Qt stays in src/ui and src/app.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLayers = {"platform",  "support", "results", "core",
                                          "presenter", "context", "ui",      "app"};

int LayerIndex(const std::string &folder) {
  const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

// Why `folder` may not include `target` (a folder below src/), or "" when it may.
std::string RuleBroken(const std::string &folder, const std::string &target) {
  if (target == "sitesim") {
    if (folder == "app" || folder == "sitesim") return "";
    return "the site simulator is for tests, benchmarks and the demo start-up in app";
  }
  const int from = folder == "sitesim" ? LayerIndex("core") : LayerIndex(folder);
  const int to = LayerIndex(target);
  if (from < 0 || to < 0 || to <= from) return "";
  return "runs against the layers (" + target + " is above " + folder + ")";
}

bool IsQtHeader(const std::string &header) {
  return header.rfind("Qt", 0) == 0 || (header.size() > 1 && header[0] == 'Q' &&
                                        std::isupper(static_cast<unsigned char>(header[1])));
}

// Every include of the C++ files below `src` that breaks the rules, as
// "file:line: #include ... - reason", with the file relative to `src`.
std::vector<std::string> IncludeViolations(const fs::path &src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::vector<std::string> found;
  for (const auto &entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), src);
    const std::string folder = relative.begin()->string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string header = m[2];
      std::string reason;
      if (m[1] == "\"") {
        const auto slash = header.find('/');
        if (slash != std::string::npos) reason = RuleBroken(folder, header.substr(0, slash));
      } else if (IsQtHeader(header) && folder != "ui" && folder != "app") {
        reason = "Qt below src/ui";
      }
      if (!reason.empty())
        found.push_back(relative.string() + ":" + std::to_string(number) + ": #include " +
                        std::string(m[1]) + header + (m[1] == "\"" ? "\"" : ">") + " - " + reason);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(IncludeDirection, TheProgramsSourcesKeepTheLayers) {
  const fs::path src = fs::path(TRAWLER_TEST_DIR).parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src / "core")) << src;
  const std::vector<std::string> violations = IncludeViolations(src);
  std::string report;
  for (const std::string &v : violations) report += "\n  src/" + v;
  EXPECT_TRUE(violations.empty()) << "includes against the layers:" << report;
}

class ScratchTree : public ::testing::Test {
 protected:
  ScratchTree()
      : root_(fs::temp_directory_path() /
              ("trawler-layers-" + std::to_string(std::random_device{}()))) {}
  ~ScratchTree() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string &path, const std::string &text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  fs::path root_;
};

TEST_F(ScratchTree, WrongWayIncludesAreNamedWithFileAndLine) {
  struct Case {
    const char *file, *text;
    bool allowed;
  } cases[] = {
      {"core/a.cpp", "#include \"results/x.h\"\n#include \"core/y.h\"\n#include <vector>\n", true},
      {"core/b.cpp", "// a search core\n#include \"presenter/main/x.h\"\n", false},
      {"results/c.h", "#pragma once\n  #  include \"core/engine_list.h\"\n", false},
      {"presenter/d.cpp", "#include <QWidget>\n", false},
      {"support/e.cpp", "#include <QtCore/QString>\n", false},
      {"ui/f.cpp", "#include <QWidget>\n#include \"presenter/x.h\"\n", true},
      {"ui/g.cpp", "#include \"app/demo_sites.h\"\n", false},
      {"ui/h.cpp", "#include \"sitesim/site_simulator.h\"\n", false},
      {"app/i.cpp", "#include \"sitesim/site_simulator.h\"\n#include \"ui/x.h\"\n", true},
      {"sitesim/j.cpp", "#include \"core/x.h\"\n", true},
      {"sitesim/k.cpp", "#include \"ui/x.h\"\n", false},
      {"platform/l.cpp", "#include <QueueLib.h>\n#include <curl/curl.h>\n", true},
      {"context/m.cpp", "#include \"presenter/main/x.h\"\n#include \"core/y.h\"\n", true},
      {"context/n.cpp", "#include \"ui/main/main_window.h\"\n", false},
      {"presenter/o.cpp", "#include \"context/program_context.h\"\n", false},
      {"ui/p.cpp", "#include \"context/program_context.h\"\n", true},
  };
  for (const Case &c : cases) Write(c.file, c.text);
  const std::vector<std::string> violations = IncludeViolations(root_);
  for (const Case &c : cases) {
    const bool named = std::any_of(violations.begin(), violations.end(), [&](const std::string &v) {
      return v.rfind(std::string(c.file) + ":", 0) == 0;
    });
    EXPECT_EQ(named, !c.allowed) << c.file;
  }
  EXPECT_NE(std::find(violations.begin(), violations.end(),
                      "core/b.cpp:2: #include \"presenter/main/x.h\" - runs against the layers "
                      "(presenter is above core)"),
            violations.end());
}

}  // namespace
