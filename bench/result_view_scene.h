#pragma once
// The result view as the main window shows it, for the benchmarks that fill and sort it, and
// the main() of a benchmark that needs a QApplication.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <functional>

#include "results/results_list.h"
#include "ui/results_model/results_model.h"

struct ResultViewScene {
  trawler::ui::ResultsModel model;
  QTableView view;
  trawler::event::Subscriptions listening;

  explicit ResultViewScene(trawler::results::tResultsList& list) {
    model.SetResultsList(&list);
    // As the main window wires them: changes of many results are one batch.
    listening += list.OnBeginUpdate.Subscribe(
        [this](trawler::results::tResultsList&) { model.BeginBatch(); });
    listening +=
        list.OnEndUpdate.Subscribe([this](trawler::results::tResultsList&) { model.EndBatch(); });
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.resize(1000, 700);
    view.show();
  }
  void Paint() {
    view.viewport()->repaint();
    QApplication::processEvents();
  }
  // Times a first sort of freshly filled rows by one column (every sort key is made) and
  // the paint after it.
  void TimeFirstSort(benchmark::State& state, int column) {
    for (auto _ : state) {
      state.PauseTiming();
      model.Fill();
      Paint();
      state.ResumeTiming();
      model.SortByColumn(column, true);
      Paint();
    }
  }
};

// Runs the benchmarks under an offscreen QApplication. With userLocale, texts are sorted
// in a real locale, the costly case (the C locale compares bytes): en_US, or the one
// TRAWLER_BENCH_LOCALE names ("C" included).
// beforeQuit runs while the application still exists: windows kept by a benchmark must go
// before it does.
inline int RunQtBenchmarks(int argc, char** argv, bool userLocale,
                           const std::function<void()>& beforeQuit = {}) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (userLocale) {
    const QByteArray localeName = qEnvironmentVariableIsSet("TRAWLER_BENCH_LOCALE")
                                      ? qgetenv("TRAWLER_BENCH_LOCALE")
                                      : QByteArray("en_US");
    QLocale::setDefault(QLocale(QString::fromLatin1(localeName)));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (beforeQuit) beforeQuit();
  return 0;
}
