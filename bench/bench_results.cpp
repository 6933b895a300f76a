// How fast the result list merges a large search and filters it.
//
//   MergeIndexed/N   N hits from 10 engines into a fresh list; half of them
//                    name pages already held under another spelling (letter
//                    case, "www.", a port, user information).
//   MergeLinear/N    the same hits through a straightforward walk that
//                    compares each hit with every result's main address, as
//                    the reference the index is measured against.
//   SetFilter/...    a word filter over 100,000 results.
//
// heap_MB is the heap the filled list holds (glibc's count of bytes in use).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_measure.h"
#include "results/results_list.h"
#include "spelled_hits.h"
#include "support/text/case_folding.h"
#include "support/text/url.h"

namespace {

using trawler::results::tHit;
using trawler::results::tResultsList;

void MergeIndexed(benchmark::State& state) {
  const std::vector<tHit> hits = MakeHits(static_cast<int>(state.range(0)));
  MeasureListBuild<tResultsList>(state, [&hits](tResultsList& list) {
    for (const tHit& hit : hits) list.AddHit(hit, false);
  });
}
BENCHMARK(MergeIndexed)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: every hit compared with every result's main address in
// list order, merging into the first that names the same page.
struct ReferenceResult {
  std::vector<std::string> Urls;
  std::vector<std::string> Engines;
};

void MergeLinear(benchmark::State& state) {
  const std::vector<tHit> hits = MakeHits(static_cast<int>(state.range(0)));
  int results = 0;
  for (auto _ : state) {
    std::vector<ReferenceResult> list;
    list.reserve(hits.size());
    for (const tHit& hit : hits) {
      ReferenceResult* into = nullptr;
      for (ReferenceResult& r : list) {
        if (trawler::text::CompareUrls(r.Urls.front(), hit.Url) >= 0) {
          into = &r;
          break;
        }
      }
      if (!into) {
        list.push_back({{hit.Url}, {hit.Engine}});
        continue;
      }
      bool held = false;
      for (const std::string& engine : into->Engines)
        held = held || trawler::text::SameTextIgnoreCase(engine, hit.Engine);
      if (!held) into->Engines.push_back(hit.Engine);
      held = false;
      for (const std::string& url : into->Urls)
        held = held || trawler::text::SameTextIgnoreCase(url, hit.Url);
      if (!held) into->Urls.push_back(hit.Url);
    }
    results = static_cast<int>(list.size());
    benchmark::DoNotOptimize(results);
  }
  state.counters["results"] = results;
}
BENCHMARK(MergeLinear)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// arg 0: a word most results hold; arg 1: a word no result holds, so every
// result is tried a second time as plain text.
void SetFilter(benchmark::State& state) {
  static const std::vector<tHit> hits = [] {
    std::vector<tHit> h = MakeHits(100000);
    for (tHit& hit : h) hit.Separate = true;  // 100,000 results, no merging
    return h;
  }();
  tResultsList list;
  for (const tHit& hit : hits) list.AddHit(hit, false);
  const std::string words = state.range(0) == 0 ? "salmon water" : "haddock";
  int visible = 0;
  for (auto _ : state) {
    list.SetFilter(trawler::results::fmAllWords, true, true, true, words, false);
    state.PauseTiming();
    visible = 0;
    for (int i = 0; i < list.Count(); ++i) visible += list.Items(i)->Visible() ? 1 : 0;
    list.SetFilter(trawler::results::fmAllWords, false, false, false, "", false);
    state.ResumeTiming();
  }
  state.counters["results"] = list.Count();
  state.counters["visible"] = visible;
}
BENCHMARK(SetFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
