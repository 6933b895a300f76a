// How the result view copes with a large result set: 100,000 results shown in
// a table view through the result model.
//
//   Fill          FillResultView: every row rebuilt from the visible results,
//                 then the view painted once.
//   Append        the rows added one at a time, as a search adds them.
//   Sort/<col>    a first sort of freshly filled rows by one column, then a
//                 paint (column 5 is the score).
//   SortAgain/<col>  the same column sorted again in the other direction
//                 (the rows keep their sort keys).
//   Hide50k       every other result turned old and the view switched to new
//                 results only: 50,000 scattered rows leave in one batch.
//
// peak_MB is the process's peak resident size (getrusage), the whole program
// with 100,000 results, their rows and the view.
//
// Targets: fill under 1 s, a sort under 300 ms (by score under 50 ms), under
// 400 MB.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench_measure.h"
#include "result_view_scene.h"
#include "results/results_list.h"

namespace {

using trawler::results::tHit;
using trawler::results::tResultsList;
using trawler::ui::ResultsModel;

constexpr int kResults = 100000;

// Titles and addresses as search pages give them: a few words from a mixed
// vocabulary, distinct pages on many hosts, ten engines, places in the
// engines' answers from 1 to 200 (so scores from 1/200 to 1 with many ties).
std::unique_ptr<tResultsList> MakeList() {
  static const char* const words[] = {
      "Search",   "engine", "Results",  "page",    "news",  "Übersicht", "download", "free",
      "Software", "music",  "Video",    "review",  "guide", "Linux",     "how",      "to",
      "best",     "top",    "Страница", "новости", "price", "Shop",      "forum"};
  std::mt19937 random(15);
  auto list = std::make_unique<tResultsList>();
  for (int i = 0; i < kResults; ++i) {
    tHit hit;
    const int count = 3 + static_cast<int>(random() % 6);
    for (int w = 0; w < count; ++w) {
      if (w > 0) hit.Title += ' ';
      hit.Title += words[random() % std::size(words)];
    }
    hit.Url = "http://host" + std::to_string(random() % 5000) + ".example.lan/path/" +
              std::to_string(i) + "/page.html";
    hit.Engine = "engine" + std::to_string(random() % 10);
    hit.Date = 40000 + static_cast<double>(random() % 4000) + (random() % 24) / 24.0;
    hit.Relevance = 1 + static_cast<int>(random() % 100);
    hit.Position = 1 + static_cast<int>(random() % 200);
    hit.Description = "A description of the page, as the site gives it.";
    list->AddHit(hit, false);
  }
  return list;
}

// The scene owns its list: it outlives the view's rows.
struct Scene {
  std::unique_ptr<tResultsList> list = MakeList();
  ResultViewScene shown{*list};
  ResultsModel& model = shown.model;
  void Paint() { shown.Paint(); }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void Fill(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.model.Fill();
    scene.Paint();
  }
  state.counters["rows"] = scene.model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Fill)->Unit(benchmark::kMillisecond)->Iterations(3);

void Append(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    scene.model.Clear();
    state.ResumeTiming();
    for (int i = 0; i < scene.list->Count(); ++i) scene.model.AppendResult(*scene.list->Items(i));
    scene.Paint();
  }
  state.counters["rows"] = scene.model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Append)->Unit(benchmark::kMillisecond)->Iterations(3);

// A first sort of freshly filled rows: every sort key is made.
void Sort(benchmark::State& state) {
  TheScene().shown.TimeFirstSort(state, static_cast<int>(state.range(0)));
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Sort)
    ->ArgName("column")
    ->DenseRange(trawler::ui::rcTitle, trawler::ui::rcScore)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same column clicked again: the direction turns over, the keys are kept.
void SortAgain(benchmark::State& state) {
  Scene& scene = TheScene();
  const int column = static_cast<int>(state.range(0));
  scene.model.Fill();
  scene.model.SortByColumn(column, true);
  bool ascending = false;
  for (auto _ : state) {
    scene.model.SortByColumn(column, ascending);
    scene.Paint();
    ascending = !ascending;
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(SortAgain)
    ->ArgName("column")
    ->DenseRange(trawler::ui::rcTitle, trawler::ui::rcEngine)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

void Hide50k(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    state.PauseTiming();
    scene.list->SetViewMode(trawler::results::vmAll);
    for (int i = 0; i < scene.list->Count(); ++i) scene.list->Items(i)->SetIsNew(i % 2 == 0);
    scene.model.Fill();
    scene.Paint();
    state.ResumeTiming();
    scene.list->SetViewMode(trawler::results::vmNewOnly);
    scene.Paint();
  }
  state.counters["rows"] = scene.model.rowCount();
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(Hide50k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv, true); }
