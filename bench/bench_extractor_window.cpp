// The expression extractor window over 100,000 results: the e-mail template run from the
// Start button until the run ends, one result per turn of the event loop as in the program.
//
//   total_ms     from the click on Start to the end of the run
//   max_gap_ms   the longest time between two turns of the event loop during the run (a
//                timer that fires on every turn measures it): how long the window can be
//                unresponsive at worst
//   lines        the matches gathered (700 distinct addresses)
//
// Targets: under 2 s in all, no gap over 100 ms.
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTRAWLER_BENCH=ON
//   cmake --build build-bench --target bench_extractor_window
//   build-bench/bench/bench_extractor_window
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/registry.h"
#include "results/expr_list.h"
#include "results/results_list.h"
#include "support/lang/lang_list.h"
#include "ui/extractor/extractor_window.h"

using namespace trawler;

namespace {

constexpr int kResults = 100000;

// Titles, two further addresses and a description with some HTML and an address, as in a
// result list gathered from many sites.
void FillList(results::tResultsList &list, int count) {
  for (int i = 0; i < count; ++i) {
    results::tHit hit;
    const std::string n = std::to_string(i);
    const std::string mail = "info" + std::to_string(i % 700) + "@site.example.com";
    hit.Url = "http://site" + n + ".example.com/page/" + n + ".html";
    hit.Engine = "e";
    hit.Title = "Result number " + n + " about contacts";
    hit.Description = "<b>Write</b> to <a href=\"mailto:" + mail + "\">" + mail +
                      "</a> or call us; more text follows here to make the description as "
                      "long as a search site's usual summary of a page.";
    results::tUrlResult *result = list.AddHit(hit, false).Result;
    result->AddOtherUrl("http://mirror.example.net/" + n);
    result->AddOtherUrl("http://other.example.org/" + n + "?q=contacts");
  }
}

void BM_ExtractorWindowEmails(benchmark::State &state) {
  results::tResultsList list;
  FillList(list, kResults);
  QTemporaryDir profile;
  platform::RegistryStore store(profile.path().toStdString());
  lang::tALanglist lang;
  ui::TfrmExtractor window(store, lang, {});
  window.ShowOn(&list);
  QApplication::processEvents();
  auto *expression = window.findChild<QComboBox *>("edtExpression");
  auto *lines = window.findChild<QPlainTextEdit *>("mLines");
  auto *start = window.findChild<QPushButton *>("btnGo");

  double worstGapMs = 0, lastTotalMs = 0;
  for (auto _ : state) {
    lines->clear();
    expression->setEditText(QString::fromUtf8(results::kExprDefaults[0].Expression.data(),
                                              results::kExprDefaults[0].Expression.size()));
    QElapsedTimer total, gap;
    double maxGapMs = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      maxGapMs = std::max(maxGapMs, gap.nsecsElapsed() / 1e6);
      gap.restart();
    });
    total.start();
    start->click();
    gap.start();
    heartbeat.start();
    while (window.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lastTotalMs = total.nsecsElapsed() / 1e6;
    heartbeat.stop();
    worstGapMs = std::max(worstGapMs, maxGapMs);
  }
  state.counters["total_ms"] = lastTotalMs;
  state.counters["max_gap_ms"] = worstGapMs;
  state.counters["lines"] = lines->blockCount();
}
BENCHMARK(BM_ExtractorWindowEmails)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
