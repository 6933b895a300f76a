/*
 * Tests the main window's rules around a search. RowOf turns an engine report into an Engines-tab
 * row, and saved rows come back as reports and are written again unchanged. StatesFor and
 * EngineMenuFor decide which commands and engine-menu items are enabled, and SearchFlow moves
 * between idle, searching, paused and loading and feeds StatesFor through Inputs. The rest covers
 * the search log, when to ask to save, checker slots, errors of a search in retrieved results,
 * service addresses, and how UrlOpener chooses its two ways of opening an address.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/engine_list.h"
#include "core/sdf_records.h"
#include "platform/poll_event_loop.h"
#include "presenter/main/command_states.h"
#include "presenter/main/engine_menu.h"
#include "presenter/main/engine_rows.h"
#include "presenter/main/result_set_fields.h"
#include "presenter/main/search_flow.h"
#include "presenter/main/search_log.h"
#include "presenter/main/search_rules.h"
#include "presenter/main/url_opener.h"
#include "support/lang/lang_list.h"
#include "testlib/scratch_store.h"

namespace trawler::presenter {
namespace {

// What the Engines tab shows of each state of an engine's report, in the built-in words.
TEST(EngineRows, EachStateHasItsWordsAndPicture) {
  const lang::tALanglist english;
  // A fixed clock value, so the pause end time and its text are the same on every run.
  const std::int64_t now = 1'700'000'000;
  using core::EngineState;
  using core::EngineStep;
  // Each case gives a report's state, step, error text and code with the text and picture RowOf
  // must give; while running the step picks the text, while suspended or done only the state does.
  struct Case {
    EngineState state;
    EngineStep step;
    const char *error;
    int code;
    const char *text;
    int picture;
  } cases[] = {
      {EngineState::Waiting, EngineStep::Queued, "", 0, "Queued", epQueued},
      {EngineState::Running, EngineStep::Preparing, "", 0, "The preparation is started", epWorking},
      {EngineState::Running, EngineStep::Started, "", 0, "The search is started", epWorking},
      {EngineState::Running, EngineStep::Receiving, "", 0, "Receiving results", epWorking},
      {EngineState::Running, EngineStep::Reading, "", 0, "Processing results", epWorking},
      {EngineState::Suspended, EngineStep::Reading, "", 0, "The search is suspended", epSuspended},
      {EngineState::Done, EngineStep::Reading, "", 0, "The search is finished", epDone},
      {EngineState::Error, EngineStep::Receiving, "404 Not Found", 0, "404 Not Found", epError},
      // A site that cannot serve the search: its message by number, else the text given.
      {EngineState::Skipped, EngineStep::Queued, "x", 47, "Queued", epError},
      {EngineState::Skipped, EngineStep::Queued, "no such mode", 0, "no such mode", epError},
  };
  for (const Case &c : cases) {
    core::EngineReport r;
    r.caption = "Alpha";
    r.state = c.state;
    r.step = c.step;
    r.error = c.error;
    r.errorCode = c.code;
    const EngineRow row = RowOf(r, english, now);
    EXPECT_EQ(row.State, c.text) << c.text;
    EXPECT_EQ(row.Picture, c.picture) << c.text;
    EXPECT_EQ(row.Caption, "Alpha");
  }

  // Counters: a hit count or total of 0 shows nothing, the bytes always show.
  core::EngineReport counted;
  EXPECT_EQ(RowOf(counted, english, now).Received, "");
  EXPECT_EQ(RowOf(counted, english, now).Total, "");
  EXPECT_EQ(RowOf(counted, english, now).Transferred, "0");
  counted.hits = 12;
  counted.total = 340;
  counted.bytes = 3456;
  EXPECT_EQ(RowOf(counted, english, now).Received, "12");
  EXPECT_EQ(RowOf(counted, english, now).Total, "340");
  EXPECT_EQ(RowOf(counted, english, now).Transferred, "3456");

  // A resting site has its own picture and says until when and why; once asked for anyway it
  // says that it is asked in the next search. A broken answer flags the row.
  core::EngineReport resting;
  resting.state = EngineState::Skipped;
  resting.error = "paused until (English, from the core)";
  // The pause ends 600 seconds after now with the Blocked outcome; the expected text is built from
  // PauseEndText and that outcome, not from the report's own error text.
  resting.pause = core::health::SitePause{now + 600, core::health::SiteOutcome::Blocked};
  EXPECT_EQ(RowOf(resting, english, now).Picture, epPaused);
  EXPECT_EQ(
      RowOf(resting, english, now).State,
      "paused until " + core::health::PauseEndText(*resting.pause, now) + " (access refused)");
  resting.resumed = true;
  EXPECT_EQ(RowOf(resting, english, now).State, "No longer paused: asked in the next search");
  core::EngineReport broken;
  broken.state = EngineState::Done;
  // An outcome of "broken" flags the row and gives it a tip; the counted report, with no outcome,
  // is not flagged.
  broken.outcome = "broken";
  EXPECT_TRUE(RowOf(broken, english, now).Broken);
  EXPECT_FALSE(RowOf(broken, english, now).Tip.empty());
  EXPECT_FALSE(RowOf(counted, english, now).Broken);
}

// Rows saved in a result set come back as reports that keep their words and counters, and
// are saved again as they were.
TEST(EngineRows, SavedRowsComeBackAsReports) {
  const lang::tALanglist english;
  // Pictures 3, 4 and 5 must come back as a done, an error and a paused report; the second and
  // third rows have empty hit and total fields.
  const std::string log =
      "3#12#340#3456#Fertig#Alpha\r\n4###0#404 Not Found#Beta\r\n"
      "5###0#pausiert bis 14:32 (zu viele Anfragen)#Gamma";
  const std::vector<core::EngineReport> reports = ReportsFromRows(RowsFromServerLog(log));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].state, core::EngineState::Done);
  EXPECT_EQ(reports[0].hits, 12);
  EXPECT_EQ(reports[0].total, 340);
  EXPECT_EQ(reports[0].bytes, 3456);
  EXPECT_EQ(reports[1].state, core::EngineState::Error);
  EXPECT_TRUE(reports[2].pause);
  // Reports rebuilt from saved rows belong to no live engine.
  for (const auto &r : reports) EXPECT_EQ(r.engine, nullptr);
  EXPECT_EQ(RowOf(reports[2], english, 0).Picture, epPaused);
  // Writing these reports' rows again must give the same log byte for byte, so the saved words,
  // empty fields and paused picture all survive the round trip.
  EXPECT_EQ(ServerLogFromRows(RowsOf(reports, english, 0)), log);
}

// A state shown from its code follows the language it is drawn in; a site's own words stay as
// they came.
TEST(EngineRows, StatesFromTheirCodeAreShownInTheCurrentLanguage) {
  // The message texts are assigned here, so they alone decide the words; 15 is the finished text
  // and 47 the queued text.
  lang::tALanglist texts;
  core::EngineReport done, queued, failed;
  done.state = core::EngineState::Done;
  queued.state = core::EngineState::Waiting;
  failed.state = core::EngineState::Error;
  failed.error = "HTTP 503 Service Unavailable";

  texts.DefaultMessages.Assign({"15=Suche beendet", "47=In der Warteschlange"});
  EXPECT_EQ(RowOf(done, texts, 0).State, "Suche beendet");
  EXPECT_EQ(RowOf(queued, texts, 0).State, "In der Warteschlange");

  // After reassigning the messages the same reports show the new words, so the text is looked up
  // when the row is drawn; the picture stays, and the error's own text is shown as given.
  texts.DefaultMessages.Assign({"15=Поиск завершён", "47=В очереди"});
  EXPECT_EQ(RowOf(done, texts, 0).State, "Поиск завершён");
  EXPECT_EQ(RowOf(done, texts, 0).Picture, epDone);
  EXPECT_EQ(RowOf(queued, texts, 0).State, "В очереди");
  EXPECT_EQ(RowOf(failed, texts, 0).State, "HTTP 503 Service Unavailable");
}

// Every case has the site list loaded and a search to repeat; by the table Refresh is on only when
// idle and not searching in retrieved results, Panel and Reset only when idle, and Stop and Pause
// only while searching or paused.
TEST(CommandStates, Table) {
  using S = SearchState;
  struct Case {
    S state;
    bool inRetrieved, rows;
    bool search, stop, pause, pauseChecked, refresh, reset, retrieved, panel;
  } cases[] = {
      {S::Idle, false, false, true, false, false, false, true, true, false, true},
      {S::Idle, false, true, true, false, false, false, true, true, true, true},
      {S::Idle, true, false, true, false, false, false, false, true, true, true},
      {S::Searching, false, true, false, true, true, false, false, false, false, false},
      {S::Paused, false, true, false, true, true, true, false, false, true, false},
      {S::Paused, false, false, false, true, true, true, false, false, false, false},
  };
  for (const Case &c : cases) {
    CommandInputs in;
    in.State = c.state;
    in.SiteListLoaded = true;
    in.SearchInRetrievedOn = c.inRetrieved;
    in.ViewHasRows = c.rows;
    in.HasSearchToRepeat = true;
    const CommandStates s = StatesFor(in);
    SCOPED_TRACE(static_cast<int>(c.state));
    EXPECT_EQ(s.Search, c.search);
    EXPECT_EQ(s.Stop, c.stop);
    EXPECT_EQ(s.Pause, c.pause);
    EXPECT_EQ(s.PauseChecked, c.pauseChecked);
    EXPECT_EQ(s.Refresh, c.refresh);
    EXPECT_EQ(s.Reset, c.reset);
    EXPECT_EQ(s.SearchInRetrieved, c.retrieved);
    EXPECT_EQ(s.Panel, c.panel);
  }
  CommandInputs before;  // no site list yet: nothing to search with
  EXPECT_FALSE(StatesFor(before).Search);
  EXPECT_FALSE(StatesFor(before).Refresh);
  // Before any search has ended and without a loaded result set there is nothing to repeat.
  CommandInputs fresh;
  fresh.SiteListLoaded = true;
  EXPECT_TRUE(StatesFor(fresh).Search);
  EXPECT_FALSE(StatesFor(fresh).Refresh);
}

// One run of the window's search flow, step by step: what each event answers and what the
// flow then says (state, opening, search to repeat) and which commands that makes available.
TEST(SearchFlow, EventsMoveTheFlowAndRefreshFollowsWhatEndedOrWasOpened) {
  using S = SearchState;
  // Started answers true only for the first engine to start and Ended only for the first end
  // reported, so a repeated start or end can be told apart; pause and resume after the end leave
  // the flow idle, and loading turns Search and Refresh off until it ends.
  struct Step {
    const char *event;
    bool answer;  // what Started / Ended answer; true for the others
    S state;
    bool loading, toRepeat;
    bool search, refresh, stop;  // command states with the site list loaded
  } steps[] = {
      {"start", true, S::Searching, false, false, false, false, true},
      {"start", false, S::Searching, false, false, false, false, true},  // a second engine
      {"pause", true, S::Paused, false, false, false, false, true},
      {"pause", true, S::Paused, false, false, false, false, true},
      {"resume", true, S::Searching, false, false, false, false, true},
      {"end", true, S::Idle, false, true, true, true, false},
      {"end", false, S::Idle, false, true, true, true, false},  // the end reported again
      {"resume", true, S::Idle, false, true, true, true, false},
      {"pause", true, S::Idle, false, true, true, true, false},
      {"load", true, S::Idle, true, true, false, false, false},
      {"loaded", true, S::Idle, false, true, true, true, false},
  };
  SearchFlow flow;
  EXPECT_TRUE(flow.Idle());
  EXPECT_FALSE(flow.HasSearchToRepeat());
  int n = 0;
  for (const Step &step : steps) {
    const std::string event = step.event;
    bool answer = true;
    if (event == "start") answer = flow.Started();
    if (event == "pause") flow.Paused();
    if (event == "resume") flow.Resumed();
    if (event == "end") answer = flow.Ended();
    if (event == "load") flow.LoadBegins();
    if (event == "loaded") flow.LoadEnds(true);
    const std::string at = std::to_string(n++) + " " + event;
    EXPECT_EQ(answer, step.answer) << at;
    EXPECT_EQ(flow.State(), step.state) << at;
    EXPECT_EQ(flow.Loading(), step.loading) << at;
    EXPECT_EQ(flow.HasSearchToRepeat(), step.toRepeat) << at;
    EXPECT_EQ(flow.Idle(), step.state == S::Idle && !step.loading) << at;
    // The same three arguments are passed at every step, so only the flow's own state changes the
    // command states.
    const CommandStates states = StatesFor(flow.Inputs(true, false, true));
    EXPECT_EQ(states.Search, step.search) << at;
    EXPECT_EQ(states.Refresh, step.refresh) << at;
    EXPECT_EQ(states.Stop, step.stop) << at;
  }
}

// A result set that could not be opened gives Refresh nothing to repeat.
TEST(SearchFlow, AFailedOpeningLeavesNothingToRepeat) {
  SearchFlow flow;
  flow.LoadBegins();
  EXPECT_FALSE(flow.Idle());
  flow.LoadEnds(false);
  EXPECT_TRUE(flow.Idle());
  EXPECT_FALSE(flow.HasSearchToRepeat());
  EXPECT_FALSE(StatesFor(flow.Inputs(true, false, true)).Refresh);
  // Before the site list is loaded nothing may search.
  EXPECT_FALSE(StatesFor(flow.Inputs(false, false, true)).Search);
}

// Open and Copy follow the address alone; of these cases only picture 3 with repeating allowed
// enables Repeat, and a checked stop leaves play, pause and stop disabled.
TEST(EngineMenu, EnabledAndCheckedByPicture) {
  struct Case {
    int picture;
    bool url, repeat;
    const char *checked;  // "play", "pause", "stop"
    bool play, pause, stop, repeatOn;
  } cases[] = {
      {0, true, true, "", true, true, true, false},
      {1, true, true, "play", false, true, true, false},
      {2, true, true, "pause", true, false, true, false},
      {3, true, true, "stop", false, false, false, true},
      {4, true, false, "stop", false, false, false, false},
      {4, false, true, "stop", false, false, false, false},
  };
  for (const Case &c : cases) {
    // The first field links the row to an engine; the unlinked case below shows that without it
    // Pause, Stop and Open are off.
    const EngineMenuState m = EngineMenuFor({true, c.picture, c.url, c.repeat});
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(m.PlayChecked, std::string(c.checked) == "play");
    EXPECT_EQ(m.PauseChecked, std::string(c.checked) == "pause");
    EXPECT_EQ(m.StopChecked, std::string(c.checked) == "stop");
    EXPECT_EQ(m.PlayEnabled, c.play);
    EXPECT_EQ(m.PauseEnabled, c.pause);
    EXPECT_EQ(m.StopEnabled, c.stop);
    EXPECT_EQ(m.RepeatEnabled, c.repeatOn);
    EXPECT_EQ(m.OpenEnabled, c.url);
    EXPECT_EQ(m.CopyEnabled, c.url);
  }
  const EngineMenuState unlinked = EngineMenuFor({false, 1, true, true});
  EXPECT_FALSE(unlinked.PauseEnabled || unlinked.StopEnabled || unlinked.OpenEnabled);
  EXPECT_FALSE(EngineMenuFor({true, epDone, true, true}).ResumeEnabled);
  // A resting site is searched anyway, not repeated: it was never asked in this search.
  const EngineMenuState resting = EngineMenuFor({true, epPaused, true, true, true});
  EXPECT_TRUE(resting.ResumeEnabled);
  EXPECT_FALSE(resting.RepeatEnabled);
  EXPECT_TRUE(resting.StopChecked);
  EXPECT_FALSE(EngineMenuFor({false, epPaused, true, true, true}).ResumeEnabled);
}

// Each status line replaces the first line instead of adding one; after SetStatusLine with true
// the first line is selected, and after Append the appended line is.
TEST(SearchLog, StatusLineFirstOtherLinesAppended) {
  SearchLog log;
  log.SetStatusLine("started", false);
  log.Append("error");
  log.SetStatusLine("suspended", true);
  EXPECT_EQ(log.Selected(), 0);
  log.SetStatusLine("resumed", true);
  log.Append("finished");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"resumed", "error", "finished"}));
  EXPECT_EQ(log.Selected(), 2);
  log.Clear();
  EXPECT_TRUE(log.Lines().empty());
}

// Of these cases only the one with clearing on, results unsaved, at least one result and the
// fourth flag set asks; each other case turns one of these off.
TEST(SearchRules, AskToSaveOnlyWhenResultsWouldBeLost) {
  struct Case {
    bool clear, saved;
    int count;
    bool atClose, ask;
  } cases[] = {
      {true, false, 3, true, true},  {false, false, 3, true, false}, {true, true, 3, true, false},
      {true, false, 0, true, false}, {true, false, 3, false, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ShouldAskToSave(c.clear, c.saved, c.count, c.atClose), c.ask);
  EXPECT_TRUE(ShouldAskAtClose(false, 1, true));
}

// While searching one slot is given only when the flag is on; after a search the given count is
// used only when the flag is on.
TEST(SearchRules, CheckerSlots) {
  EXPECT_EQ(CheckerSlotsWhileSearching(true), 1);
  EXPECT_EQ(CheckerSlotsWhileSearching(false), 0);
  EXPECT_EQ(CheckerSlotsAfterSearch(5, true), 5);
  EXPECT_EQ(CheckerSlotsAfterSearch(5, false), 0);
}

// The result lists message numbers in order, empty when nothing stops the search; a first argument
// of 3 gives 34 whether or not the second flag is set, and with the flag and all fields it adds
// 19.
TEST(SearchRules, RetrievedSearchErrors) {
  EXPECT_EQ(RetrievedSearchErrors(0, false, 1, 1, 1), std::vector<int>{});  // panel: all fields
  EXPECT_EQ(RetrievedSearchErrors(3, false, 0, 0, 0), std::vector<int>{34});
  EXPECT_EQ(RetrievedSearchErrors(3, true, 1, 1, 1), (std::vector<int>{34, 19}));
  EXPECT_EQ(RetrievedSearchErrors(1, true, 1, 0, 1), std::vector<int>{});
}

// DonationAddress falls back to the home address when the donation address is empty; MailAddress
// gives nothing for an empty address and adds a fixed subject only with its flag set.
TEST(SearchRules, ServiceAddresses) {
  EXPECT_EQ(DonationAddress("", "http://home"), "http://home");
  EXPECT_EQ(DonationAddress("http://give", "http://home"), "http://give");
  EXPECT_EQ(MailAddress("", false), "");
  EXPECT_EQ(MailAddress("a@b.c", false), "mailto:a@b.c");
  EXPECT_EQ(MailAddress("a@b.c", true),
            "mailto:a@b.c?subject=Please add this server to your nice app");
}

// Both callbacks record their calls; the first non-empty address is launched, the next goes
// through the conversation callback, and with the last argument true it is launched again, while
// an empty browser name is replaced by "System".
TEST(UrlOpener, FirstLaunchedDirectlyLaterThroughConversation) {
  std::vector<std::pair<std::string, std::string>> calls;
  auto record = [&](const char *how) {
    return [&calls, how](const std::string &browser, const std::string &url) {
      calls.push_back({how, browser + " " + url});
      return true;
    };
  };
  UrlOpener opener(record("launch"), record("dde"));
  opener.Open("", "", "System", false);  // nothing for an empty address
  opener.Open("", "http://a", "System", false);
  opener.Open("Firefox", "http://b", "System", false);
  opener.Open("", "http://c", "System", true);  // conversations off: always launched
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (std::pair<std::string, std::string>{"launch", "System http://a"}));
  EXPECT_EQ(calls[1], (std::pair<std::string, std::string>{"dde", "Firefox http://b"}));
  EXPECT_EQ(calls[2], (std::pair<std::string, std::string>{"launch", "System http://c"}));
}

}  // namespace
}  // namespace trawler::presenter
