#include "battle/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace battle_test {
namespace {

// States that write what happens to them into one shared journal.
struct Journal {
  std::vector<std::string> lines;
};

class Named : public IState {
 public:
  Named(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Tick() override { journal_.lines.push_back("tick " + name_); }
  void OnEnter() override { journal_.lines.push_back("enter " + name_); }
  void OnExit() override { journal_.lines.push_back("exit " + name_); }

 private:
  Journal& journal_;
  std::string name_;
};

// Two classes of state, so transitions of one class are not tried from the other.
class Walking : public Named {
  using Named::Named;
};
class Standing : public Named {
  using Named::Named;
};

using Lines = std::vector<std::string>;

TEST(StateMachineTest, TransitionsAreTriedFromEveryStateFirstThenFromTheCurrentClassOnly) {
  Journal j;
  Walking walk(j, "walk");
  Walking run(j, "run");
  Standing stand(j, "stand");
  StateMachine machine;
  bool tired = false;
  bool alarm = false;
  std::vector<std::string> tried;
  machine.AddTransition(&walk, &stand, [&] {
    tried.push_back("walk->stand");
    return tired;
  });
  machine.AddTransition(&stand, &run, [&] {
    tried.push_back("stand->run");
    return true;
  });
  machine.AddAnyTransition(&run, [&] {
    tried.push_back("any->run");
    return alarm;
  });

  machine.SetState(&walk);
  EXPECT_EQ(j.lines, (Lines{"enter walk"}));
  machine.Tick();
  EXPECT_EQ(tried, (Lines{"any->run", "walk->stand"})) << "the standing state's list is not tried";
  EXPECT_EQ(j.lines.back(), "tick walk");

  // Both would hold: the one from every state wins; one transition per tick.
  tired = alarm = true;
  j.lines.clear();
  tried.clear();
  machine.Tick();
  EXPECT_EQ(tried, (Lines{"any->run"}));
  EXPECT_EQ(j.lines, (Lines{"exit walk", "enter run", "tick run"}));
  // Run is a walking state too, so it shares walk's list.
  alarm = false;
  j.lines.clear();
  machine.Tick();
  EXPECT_EQ(j.lines, (Lines{"exit run", "enter stand", "tick stand"}));
  EXPECT_EQ(machine.GetCurrentState(), &stand);
}

TEST(StateMachineTest, SettingTheCurrentStateDoesNothingAndAStateWithoutTransitionsStays) {
  Journal j;
  Walking walk(j, "walk");
  Standing stand(j, "stand");
  StateMachine machine;
  machine.AddTransition(&walk, &stand, [] { return true; });
  machine.SetState(&stand);
  machine.SetState(&stand);
  EXPECT_EQ(j.lines, (Lines{"enter stand"}));
  // Standing has no list of its own: the empty one, so it stays.
  machine.Tick();
  machine.Tick();
  EXPECT_EQ(j.lines, (Lines{"enter stand", "tick stand", "tick stand"}));
  EXPECT_EQ(machine.GetCurrentState(), &stand);

  StateMachine empty;
  empty.Tick();
  EXPECT_EQ(empty.GetCurrentState(), nullptr) << "a machine without a state ticks nothing";
}

}  // namespace
}  // namespace battle_test
