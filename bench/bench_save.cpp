// Keeping and curating results: the export dialog's writers on a large set, and filling
// the two lists beside the result view.
//
//   Export/<type>   100,000 results written as the result-set file (0), HTML (1), CSV (2)
//                   and JSON (4) through the dialog's runner (temporary file and rename
//                   included), into a fresh file each time.
//   FillBlackList   the Black List tab's model refilled with 10,000 entries and its view
//                   painted once.
//   FillSaved       the saved-results list refilled from a catalogue of 1,000 items (dates
//                   formatted in the locale) and painted once.
//
// peak_MB is the process's peak resident size (getrusage) so far.
// Targets: each export under 1 s; the black list under 100 ms; the saved list under 200 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench_measure.h"
#include "presenter/save/export_run.h"
#include "presenter/saved_results/saved_rows.h"
#include "result_view_scene.h"
#include "results/results_list.h"
#include "results/saved_results.h"
#include "ui/black_list/black_list_model.h"
#include "ui/saved_results/saved_results_model.h"

namespace {

using trawler::results::tHit;
using trawler::results::tResultsList;

tResultsList &BigList() {
  static const std::unique_ptr<tResultsList> list = [] {
    auto made = std::make_unique<tResultsList>();
    made->Keywords = "red fox";
    made->Category = "0";
    made->SearchDate = 45000.5;
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
      tHit hit;
      hit.Title = "Page " + std::to_string(i) + " about red fox & friends";
      hit.Url = "http://host" + std::to_string(random() % 5000) + ".example.lan/p/" +
                std::to_string(i) + ".html";
      hit.Engine = "engine" + std::to_string(random() % 10);
      hit.Date = 40000 + static_cast<double>(random() % 4000);
      hit.Relevance = 1 + static_cast<int>(random() % 100);
      hit.Description = "A <b>description</b> of the page, \"as the site gives it\"; with more.";
      made->AddHit(hit, false);
    }
    return made;
  }();
  return *list;
}

void Export(benchmark::State &state) {
  tResultsList &list = BigList();
  trawler::presenter::ExportRequest request;
  request.Output = trawler::presenter::SaveOutputAt(static_cast<int>(state.range(0)));
  request.Log = "a search log line";
  int round = 0;
  for (auto _ : state) {
    request.Target = (BenchFolder() /
                      ("export" + std::to_string(state.range(0)) + "-" + std::to_string(round++)))
                         .string();
    if (RunExport(list, request).Status != trawler::presenter::ExportStatus::Written)
      state.SkipWithError("export failed");
  }
  state.counters["results"] = list.Count();
  state.counters["MB_written"] =
      static_cast<double>(std::filesystem::file_size(request.Target)) / kMegabyte;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Export)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

void FillBlackList(benchmark::State &state) {
  tResultsList list;
  list.ChangeBlackLists([&list] {
    for (int i = 0; i < 10000; ++i)
      list.AddBlack("http://blocked" + std::to_string(i) + ".example.lan/ads/", i % 2 == 0, true);
  });
  trawler::ui::BlackListModel model(list);
  QTreeView view;
  view.setModel(&model);
  view.setUniformRowHeights(true);
  view.resize(800, 600);
  view.show();
  for (auto _ : state) {
    model.Fill();
    view.viewport()->repaint();
    QApplication::processEvents();
  }
  state.counters["rows"] = model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(FillBlackList)->Unit(benchmark::kMillisecond)->Iterations(10);

void FillSaved(benchmark::State &state) {
  trawler::platform::RegistryStore store(BenchFolder() / "store");
  trawler::results::tUPResultsList catalogue(store);
  for (int i = 0; i < 1000; ++i) {
    trawler::results::tUPResult &item = catalogue.AddItem();
    item.FileName = "/home/user/results/search number " + std::to_string(i) + ".twf";
    item.Keywords = "query " + std::to_string(i);
    item.Category = std::to_string(i % 40);
    item.Date = 40000 + i;
    item.Count = i * 3;
  }
  trawler::ui::SavedResultsModel model;
  QTreeView view;
  view.setModel(&model);
  view.setUniformRowHeights(true);
  view.resize(1000, 300);
  view.show();
  for (auto _ : state) {
    model.SetRows(trawler::presenter::SavedRowsOf(catalogue));
    view.viewport()->repaint();
    QApplication::processEvents();
  }
  state.counters["rows"] = model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(FillSaved)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char **argv) {
  const int status = RunQtBenchmarks(argc, argv, false);
  RemoveBenchFolder();
  return status;
}
