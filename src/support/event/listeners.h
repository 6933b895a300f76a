#pragma once
// An event any number of parties listen to. Subscribing returns a Subscription; the
// listener stays subscribed while the subscription lives (or until Reset), so a party that
// owns its subscriptions lets go of every event when it goes, and no listener can replace
// another's.
//
// Raising calls the listeners in the order they subscribed. A listener may subscribe,
// unsubscribe (itself or others) and raise events while it is called: a listener that
// unsubscribes before its turn is not called, one that subscribes during a raise is called
// from the next raise on. An event may go before its subscriptions; they then do nothing.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trawler::event {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : FCancel(std::move(cancel)) {}
  ~Subscription() { Reset(); }
  Subscription(Subscription &&other) noexcept : FCancel(std::exchange(other.FCancel, {})) {}
  Subscription &operator=(Subscription &&other) noexcept {
    if (this != &other) {
      Reset();
      FCancel = std::exchange(other.FCancel, {});
    }
    return *this;
  }
  Subscription(const Subscription &) = delete;
  Subscription &operator=(const Subscription &) = delete;

  // Unsubscribes now; a second call does nothing.
  void Reset() {
    if (auto cancel = std::exchange(FCancel, {})) cancel();
  }
  bool Active() const { return static_cast<bool>(FCancel); }

 private:
  std::function<void()> FCancel;
};

// Subscriptions a listener keeps together and lets go of together.
class Subscriptions {
 public:
  Subscriptions &operator+=(Subscription subscription) {
    FItems.push_back(std::move(subscription));
    return *this;
  }
  void Reset() { FItems.clear(); }
  bool Empty() const { return FItems.empty(); }

 private:
  std::vector<Subscription> FItems;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event &) = delete;
  Event &operator=(const Event &) = delete;

  // Adds a listener; it is called until the returned subscription goes or is reset. An
  // empty handler subscribes nothing.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    if (!handler) return {};
    auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
    FState->Slots.push_back(slot);
    std::weak_ptr<State> state = FState;
    std::weak_ptr<Slot> weakSlot = slot;
    return Subscription([state, weakSlot] {
      const auto owner = state.lock();
      const auto gone = weakSlot.lock();
      if (!gone) return;
      gone->Alive = false;
      if (!owner) return;
      // ("slots" is a word Qt takes for itself.)
      auto &listeners = owner->Slots;
      for (auto it = listeners.begin(); it != listeners.end(); ++it)
        if (*it == gone) {
          listeners.erase(it);
          break;
        }
    });
  }

  // Calls every listener subscribed now, in subscription order.
  void operator()(Args... args) const {
    if (FState->Slots.empty()) return;
    // A copy: listeners may subscribe and unsubscribe while they are called.
    const std::vector<std::shared_ptr<Slot>> listeners = FState->Slots;
    for (const auto &slot : listeners)
      if (slot->Alive) slot->Call(args...);
  }

  // True while anyone listens.
  explicit operator bool() const { return !FState->Slots.empty(); }
  int ListenerCount() const { return static_cast<int>(FState->Slots.size()); }

 private:
  struct Slot {
    Handler Call;
    bool Alive;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> Slots;
  };
  std::shared_ptr<State> FState = std::make_shared<State>();
};

}  // namespace trawler::event
