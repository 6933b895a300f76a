// Building the Search tab's parameter grid for a category of 200 sites, each taking a
// query, a language, a sort order, a date range, a language pair, a country and a street,
// with value lists of realistic length (a few dozen languages and countries per site).
//
//   Rows       BuildGridRows alone: the rows and their value lists from the sites
//   Grid       the rows and the filling of the grid control (offscreen)
//
// Target: under 50 ms for the whole panel.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/engine_list.h"
#include "platform/poll_event_loop.h"
#include "platform/registry.h"
#include "presenter/search_panel/grid_builder.h"
#include "ui/propgrid/property_grid.h"

namespace {

constexpr int kSites = 200;

// Builds a brace block of count lines "<prefix><k>=i", where k = (i * 7 + site) % (count + 20), so
// each site gets its own names. For count 5 and site 0 the names are Order0, Order7, Order14,
// Order21 and Order3 (28 % 25), with values 0 to 4.
std::string ValueBlock(const char *prefix, int count, int site) {
  std::string t = "        {\n";
  for (int i = 0; i < count; ++i)
    t += "          " + std::string(prefix) + std::to_string((i * 7 + site) % (count + 20)) + "=" +
         std::to_string(i) + "\n";
  return t + "        }\n";
}

// An empty values string gives a free-text input, as for the query, the dates and the street.
std::string Input(const std::string &name, const std::string &role, const std::string &values) {
  return "      input\n      {\n        name=" + name + "\n" + values +
         "        inputtype=" + role + "\n      }\n";
}

// Every site is in region World and in category 0, the only category. Each has nine inputs, five
// of them with value lists of 40, 5, 30, 30 and 60 entries: 165 entries per site.
std::string SiteFile() {
  std::string t =
      "general\n{\n  id=panel\n}\ncategories\n{\n  0=;0;Common search;All\n}\nsites\n{\n";
  for (int s = 0; s < kSites; ++s) {
    const std::string host = "http://s" + std::to_string(s) + ".example/";
    t += "  site\n  {\n    caption=Site " + std::to_string(s) + "\n    id=s" + std::to_string(s) +
         "\n    region=World\n    url=" + host + "\n    category\n    {\n      c0=0\n    }\n";
    t += "    cgi1\n    {\n      -1=" + host + "search\n    }\n    inputs\n    {\n";
    t += Input("q", "query", "");
    t += Input("hl", "language", ValueBlock("Language", 40, s));
    t += Input("sort", "sort", ValueBlock("Order", 5, s));
    t += Input("from", "dateb", "") + Input("to", "datee", "");
    t += Input("sl", "langfrom", ValueBlock("Lang", 30, s));
    t += Input("tl", "langto", ValueBlock("Lang", 30, s));
    t += Input("cr", "countrylist", ValueBlock("Country", 60, s));
    t += Input("street", "street", "");
    t += "    }\n  }\n";
  }
  return t + "}\n";
}

// Members are declared with loop and registry ahead of list, because TEngineList is given both by
// reference.
struct Environment {
  std::filesystem::path root;
  trawler::platform::PollEventLoop loop;
  std::unique_ptr<trawler::platform::RegistryStore> registry;
  std::unique_ptr<trawler::core::TEngineList> list;
  trawler::settings::tDefaultsList settings;
  trawler::presenter::GridSources sources;

  Environment() {
    root = std::filesystem::temp_directory_path() /
           ("trawler-bench-panel-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "sites");
    // The file must be complete before LoadSites reads the folder. The temporary stream is flushed
    // and closed at the end of this statement.
    std::ofstream(root / "sites" / "panel.sdf", std::ios::binary) << SiteFile();
    registry = std::make_unique<trawler::platform::RegistryStore>(root / "registry");
    list = std::make_unique<trawler::core::TEngineList>(loop, *registry);
    list->PrgVersion = "3.2";
    list->LoadSites((root / "sites").string());
    // Matches the region=World that SiteFile gives every site.
    list->EnabledRegions = {"World"};
    list->SelectCategory("0");
    settings.Category = "0";
    sources.Caption = [](int n) { return "Row " + std::to_string(n); };
    sources.MatchModes = {"All words", "Any word", "Exact phrase", "Boolean"};
    sources.YesNo = sources.RegExpYesNo = {"Yes", "No"};
    sources.CategoryName = "Common search";
    for (int i = 0; i < 50; ++i) sources.History.push_back("query " + std::to_string(i));
    // Gives the same text for any date, so the rows do not depend on the locale.
    sources.FormatDate = [](double) { return std::string("01/01/2024"); };
  }
  // The list is released before the registry it refers to, and both are released before their
  // folder is removed. An error from remove_all is ignored.
  ~Environment() {
    list.reset();
    registry.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// A function-local static is built on the first call and shared by both benchmarks. Because that
// call comes before each timed loop, writing and loading the sites file is never timed.
Environment &Env() {
  static Environment environment;
  return environment;
}

void BM_Rows(benchmark::State &state) {
  auto &env = Env();
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto layout =
        trawler::presenter::BuildGridRows(false, env.settings, *env.list, env.sources);
    rows = layout.Rows.size();
    // Keeps the rows from being optimised away, since only their count is read.
    benchmark::DoNotOptimize(layout.Rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  // Counts the engines the list holds after SelectCategory.
  state.counters["sites"] = static_cast<double>(env.list->Engines.size());
}
BENCHMARK(BM_Rows)->Unit(benchmark::kMillisecond);

void BM_Grid(benchmark::State &state) {
  auto &env = Env();
  trawler::ui::TPropertyGrid grid;
  grid.resize(600, 400);
  grid.show();
  for (auto _ : state) {
    const auto layout =
        trawler::presenter::BuildGridRows(false, env.settings, *env.list, env.sources);
    // Emptied on every iteration so that rows do not pile up across iterations.
    grid.ClearRows();
    for (const auto &row : layout.Rows) {
      trawler::ui::TCellValueProp prop;
      prop.PropertyLabel = QString::fromStdString(row.Label);
      prop.PropertyValue = QString::fromStdString(row.Value);
      for (const auto &entry : row.PickList) prop.PickList << QString::fromStdString(entry);
      grid.AddRow(prop);
    }
    // repaint paints at once, so drawing the filled grid is part of the timed work.
    grid.repaint();
  }
}
BENCHMARK(BM_Grid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // Set before QApplication is constructed, because the platform plugin is chosen then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
