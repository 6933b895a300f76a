#include <gtest/gtest.h>

#include <thread>

#include "presenter/main/startup_phases.h"

namespace trawler::presenter {
namespace {

TEST(StartupPhases, ARepeatedStepAddsToItsFirstLine) {
  StartupPhases phases;
  phases.End("settings");
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  phases.End("site_loading");
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  phases.End("settings");
  ASSERT_EQ(phases.Phases().size(), 2u);
  EXPECT_EQ(phases.Phases()[0].Name, "settings");
  EXPECT_EQ(phases.Phases()[1].Name, "site_loading");
  EXPECT_GE(phases.Phases()[0].Milliseconds, 2.0);  // the second stretch counted
}

TEST(StartupPhases, TheReportNamesOnlyTheMomentsReached) {
  StartupPhases phases;
  phases.End("window_building");
  std::string report = phases.Report();
  EXPECT_NE(report.find("main_clock_ns "), std::string::npos);
  EXPECT_NE(report.find("\nphase window_building "), std::string::npos);
  EXPECT_EQ(report.find("shown"), std::string::npos);
  EXPECT_EQ(report.find("ready"), std::string::npos);
  phases.MarkShown();
  phases.MarkReady();
  report = phases.Report();
  for (const char *key : {"shown_clock_ns ", "ready_clock_ns ", "shown_ms ", "ready_ms "})
    EXPECT_NE(report.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace trawler::presenter
