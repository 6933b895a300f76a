// Events with any number of listeners: every subscribed listener hears a raise, one whose
// subscription went or was reset does not, and listeners may change the listeners while
// they are called.
#include "support/event/listeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trawler::event {
namespace {

TEST(Event, TwoListenersBothHearAndAnUnsubscribedOneDoesNot) {
  Event<int> event;
  std::vector<std::string> heard;
  Subscription first =
      event.Subscribe([&](int n) { heard.push_back("first " + std::to_string(n)); });
  Subscription second =
      event.Subscribe([&](int n) { heard.push_back("second " + std::to_string(n)); });
  std::optional<Subscription> third =
      event.Subscribe([&](int n) { heard.push_back("third " + std::to_string(n)); });
  event(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "third 1"}));

  heard.clear();
  second.Reset();  // by its token
  third.reset();   // by its lifetime
  event(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 2"}));
  EXPECT_TRUE(static_cast<bool>(event));

  first.Reset();
  heard.clear();
  event(3);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(static_cast<bool>(event));
}

TEST(Event, ListenersChangingTheListenersWhileTheyAreCalled) {
  struct Case {
    const char *name;
    // What the first listener does on the first raise.
    enum { DropsItself, DropsTheNext, AddsOne, RaisesAgain } action;
    std::vector<std::string> firstRaise, secondRaise;
  } cases[] = {
      {"drops itself", Case::DropsItself, {"a", "b"}, {"b"}},
      {"drops the next", Case::DropsTheNext, {"a"}, {"a"}},
      {"adds one", Case::AddsOne, {"a", "b"}, {"a", "b", "c"}},
      {"raises again", Case::RaisesAgain, {"a", "a", "b", "b"}, {"a", "b"}},
  };
  for (const Case &c : cases) {
    Event<> event;
    std::vector<std::string> heard;
    Subscription a, b, added;
    int raises = 0;
    a = event.Subscribe([&] {
      heard.push_back("a");
      if (++raises > 1) return;
      switch (c.action) {
        case Case::DropsItself:
          a.Reset();
          break;
        case Case::DropsTheNext:
          b.Reset();
          break;
        case Case::AddsOne:
          added = event.Subscribe([&] { heard.push_back("c"); });
          break;
        case Case::RaisesAgain:
          event();
          break;
      }
    });
    b = event.Subscribe([&] { heard.push_back("b"); });
    event();
    EXPECT_EQ(heard, c.firstRaise) << c.name;
    heard.clear();
    event();
    EXPECT_EQ(heard, c.secondRaise) << c.name;
  }
}

TEST(Event, ASubscriptionOutlivingItsEventDoesNothing) {
  Subscription kept;
  {
    auto event = std::make_unique<Event<const std::string &>>();
    kept = event->Subscribe([](const std::string &) {});
    EXPECT_EQ(event->ListenerCount(), 1);
  }
  kept.Reset();  // the event is gone: nothing to undo, nothing to crash on
  EXPECT_FALSE(kept.Active());
}

TEST(Event, ASubscriptionsSetLetsGoOfEverything) {
  Event<int &> event;
  int total = 0;
  Subscriptions mine;
  mine += event.Subscribe([](int &n) { n += 1; });
  mine += event.Subscribe([](int &n) { n += 10; });
  event(total);
  EXPECT_EQ(total, 11);
  mine.Reset();
  event(total);
  EXPECT_EQ(total, 11);
}

}  // namespace
}  // namespace trawler::event
