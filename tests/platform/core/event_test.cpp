/*
 * Checks the rules Event keeps for its subscribers: the order they run in, what happens when the
 * list changes during a raise, which entry a removal takes, and that handlers of destroyed
 * components are passed over. Handlers append to a log or bump a counter, so the record after
 * Raise shows who ran and in what order.
 */
#include "platform/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

// Listeners in a test write to the same log, which is what makes the order between them visible.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnPing() { log->push_back(name + ".ping"); }
  void OnValue(int v) { log->push_back(name + "." + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderAndEmptyRaiseDoesNothing) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> ev;
  EXPECT_FALSE(ev.HasSubscribers());
  ev.Raise(1);  // nothing to run
  // b is added before a, so an order by name or by where the listeners were declared would show up
  // as a failure.
  ev.Add(&b, &Listener::OnValue);
  ev.Add(&a, &Listener::OnValue);
  ev.Subscribe([&](int v) { log.push_back("lambda." + std::to_string(v)); });
  EXPECT_TRUE(ev.HasSubscribers());
  ev.Raise(7);
  EXPECT_EQ(log, (std::vector<std::string>{"b.7", "a.7", "lambda.7"}));
}

TEST(EventTest, ChangesDuringARaiseTakeEffectOnTheNextRaise) {
  std::vector<std::string> log;
  Listener late{&log, "late"}, gone{&log, "gone"};
  Event<> ev;
  ev.Subscribe([&] {
    log.push_back("first");
    ev.Add(&late, &Listener::OnPing);
    ev.Remove(&gone, &Listener::OnPing);
  });
  ev.Add(&gone, &Listener::OnPing);
  ev.Raise();
  // "gone" still runs although the first handler has just removed it, and "late" does not run yet:
  // a raise works through the subscribers it began with.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "gone.ping"}));
  log.clear();
  ev.Raise();
  // The first handler adds another "late" each raise; only the earlier one runs now.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "late.ping"}));
}

TEST(EventTest, RemoveTakesOutTheLastMatchingSubscription) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<> ev;
  ev.Add(&a, &Listener::OnPing);
  ev.Add(&b, &Listener::OnPing);
  ev.Add(&a, &Listener::OnPing);
  ev.Remove(&a, &Listener::OnPing);
  ev.Raise();
  // Removing the first instead would leave b before a.
  EXPECT_EQ(log, (std::vector<std::string>{"a.ping", "b.ping"}));
  ev.Remove(&a, &Listener::OnPing);
  ev.Remove(&a, &Listener::OnPing);  // nothing left to match: harmless
  log.clear();
  ev.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"b.ping"}));
}

TEST(EventTest, RemoveMatchesObjectAndMethodTogether) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> ev;
  ev.Add(&a, &Listener::OnValue);
  ev.Remove(&b, &Listener::OnValue);
  Event<> ping;
  ping.Add(&a, &Listener::OnPing);
  // Had Remove gone by the method alone, taking out b would have dropped a's subscription and the
  // log would be empty.
  ev.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a.1"}));
}

TEST(EventTest, TokensRemoveTheirOwnLambda) {
  std::vector<int> seen;
  Event<> ev;
  EventToken one = ev.Subscribe([&] { seen.push_back(1); });
  ev.Subscribe([&] { seen.push_back(2); });
  ev.Unsubscribe(one);
  // A spent token must match nothing; the second lambda has to survive this call.
  ev.Unsubscribe(one);
  ev.Raise();
  EXPECT_EQ(seen, (std::vector<int>{2}));
}

struct Counter : Component {
  int calls = 0;
  void Count() { ++calls; }
};

TEST(EventTest, HandlersOfDestroyedComponentsAreSkipped) {
  Harness h;
  GameObject* go = h.scene().CreateObject("Listener");
  Counter* counter = go->AddComponent<Counter>();
  Event<> ev;
  ev.Add(counter, &Counter::Count);
  ev.Raise();
  EXPECT_EQ(counter->calls, 1);
  h.scene().Destroy(go);
  // The step carries out the destruction, after which `counter` must not be read; hence its calls
  // are checked before.
  h.Step();
  ev.Raise();  // would touch freed memory if it ran
  // A skipped handler keeps its place in the list and is still counted.
  EXPECT_EQ(ev.SubscriberCount(), 1);
}

}  // namespace
