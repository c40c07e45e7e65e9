/*
 * Checks how a stat panel turns character stats into field texts, and when a field bounces. The
 * fixture builds a panel whose fields each have their own text and bounce feedback, and keeps them
 * in creation order, so tests address a field by index. A test calls Build or BuildAll first, then
 * sets a baseline with SetStats and alters it with ChangeStats. Bounces are stopped between steps,
 * so that a later check sees only a new one. The captured log shows which fields the panel reports
 * as duplicate or missing.
 */
#include "tasks/stat_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/text.h"
#include "tasks/stat_field.h"

namespace {

struct StatPanelTest : ::testing::Test {
  Harness h;
  LogCapture log;
  StatPanel* panel = nullptr;
  std::vector<StatField*> fields;

  /// A panel with one field per name, in order.
  void Build(const std::vector<std::string>& names) {
    // The scope lasts until Build returns, so the panel and its fields are created and wired
    // inside it. Tests then use the panel without stepping a frame first.
    Scene::BuildScope build(h.scene());
    GameObject* root = h.scene().CreateObject("StatPanel");
    panel = root->AddComponent<StatPanel>();
    for (const std::string& name : names) {
      GameObject* go = h.scene().CreateObject(name, &root->transform());
      StatField* field = go->AddComponent<StatField>();
      field->statName = name;
      field->textField = go->AddComponent<Text>();
      field->bounceFeedback = go->AddComponent<FeedbackPlayer>();
      field->bounceFeedback->effects = {FeedbackEffect::ScalePunch(0.2f, 0.3f)};
      panel->statFields.emplace_back(field);
      fields.push_back(field);
    }
  }
  // This order fixes the indexes used below: 0 health, 1 melee damage, 2 blaster damage, 3 ammo, 4
  // attack speed.
  void BuildAll() { Build({"Health", "MeleeDamage", "BlasterDamage", "Ammo", "AttackSpeed"}); }

  StatField& Field(int index) { return *fields[index]; }
  std::string TextOf(int index) { return fields[index]->textField->text; }
  bool Bounced(int index) { return fields[index]->bounceFeedback->IsPlaying(); }
  void StopBounces() {
    for (StatField* field : fields) field->bounceFeedback->Reset();
  }
};

// Initialised by position, so the order must follow the members of CharacterStats. Health is 1500,
// ammo 6, melee damage 10 and attack speed 1.5.
CharacterStats Stats() { return {1500, 5, 6, 10, 5, 1.5f}; }

TEST_F(StatPanelTest, EachStatIsShownInItsFormatWithoutABounce) {
  BuildAll();
  panel->SetStats(Stats());
  EXPECT_EQ(TextOf(0), "1,500");
  EXPECT_EQ(TextOf(1), "10");
  EXPECT_EQ(TextOf(2), "5");
  EXPECT_EQ(TextOf(3), "6");
  EXPECT_EQ(TextOf(4), "1.50");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Bounced(i)) << i;
}

TEST_F(StatPanelTest, HealthAndDamageBounceWhenTheirTextChanges) {
  BuildAll();
  panel->SetStats(Stats());
  // Starts from the same stats, so only the three members altered below differ and melee damage
  // stays at 10 as the unchanged case.
  CharacterStats changed = Stats();
  changed.maxHealth = 1510;
  changed.blasterCapacity = 11;
  changed.attackSpeed = 1.65f;
  panel->ChangeStats(changed);

  EXPECT_EQ(TextOf(0), "1,510");
  EXPECT_TRUE(Bounced(0));
  EXPECT_FALSE(Bounced(1)) << "melee damage did not change";
  EXPECT_EQ(TextOf(3), "11");
  EXPECT_FALSE(Bounced(3)) << "ammo changes quietly";
  EXPECT_EQ(TextOf(4), "1.65");
  EXPECT_FALSE(Bounced(4)) << "attack speed changes quietly";

  StopBounces();
  // 1510.2 still shows as "1,510", so the bounce depends on the shown text and not on the raw
  // number.
  changed.maxHealth = 1510.2f;  // the same text once formatted
  panel->ChangeStats(changed);
  EXPECT_FALSE(Bounced(0));
}

TEST_F(StatPanelTest, MissingAndDuplicateFieldsAreReportedAndTheFirstOfANameWins) {
  // Indexes differ from BuildAll here: 0 and 1 are both "Health", and 2 is "Ammo".
  Build({"Health", "Health", "Ammo"});
  EXPECT_TRUE(log.HasInfo("Duplicate Stat Field"));
  panel->SetStats(Stats());
  EXPECT_EQ(TextOf(0), "1,500");
  EXPECT_EQ(TextOf(1), "") << "the duplicate is not used";
  EXPECT_EQ(TextOf(2), "6");
  for (const char* missing : {"MeleeDamage", "BlasterDamage", "AttackSpeed"})
    EXPECT_TRUE(log.HasInfo(std::string(missing) + " Field Not Available")) << missing;
  // The duplicate and missing fields are reported at info level only, so no warning may appear.
  EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(StatPanelTest, AFieldWhoseObjectIsGoneIsNotAvailable) {
  BuildAll();
  h.scene().Destroy(&Field(3).gameObject());
  h.Step();
  EXPECT_FALSE(panel->IsFieldAvailable("Ammo"));
  EXPECT_TRUE(log.HasInfo("Ammo Field Not Available"));
  EXPECT_TRUE(panel->IsFieldAvailable("Health"));
}

TEST_F(StatPanelTest, AFieldWithoutAFeedbackStillChanges) {
  BuildAll();
  // Only the text can be checked afterwards, because Bounced dereferences the feedback.
  Field(0).bounceFeedback = nullptr;
  Field(0).ChangeValue("7");
  EXPECT_EQ(TextOf(0), "7");
}

}  // namespace

namespace {

TEST_F(StatPanelTest, AFieldHoldsItsOldValueBackUntilTheRewardLandsThenTicks) {
  BuildAll();
  panel->SetStats(Stats());
  CharacterStats changed = Stats();
  changed.maxHealth = 1510;
  changed.blasterCapacity = 11;
  panel->ChangeStats(changed);
  // Health has just bounced from the change, so it is silenced here to let the check after Tick
  // see only the tick's own bounce.
  StopBounces();

  // One field that bounces on a change (health) and one that changes quietly (ammo).
  for (int field : {0, 3}) {
    SCOPED_TRACE(field);
    // Kept before holding back, while the new value is still shown: "1,510" or "11". Tick must
    // bring this text back.
    const std::string after = TextOf(field);
    Field(field).HoldBack();
    EXPECT_EQ(TextOf(field), field == 0 ? "1,500" : "6") << "the value before the change";
    Field(field).Tick();
    EXPECT_EQ(TextOf(field), after);
    EXPECT_TRUE(Bounced(field)) << "a tick bounces, also for a stat that changes quietly";
  }
  StopBounces();
  // Melee damage was 10 in both SetStats and ChangeStats, so there is no earlier text to return to
  // and "10" stays.
  Field(1).HoldBack();
  EXPECT_EQ(TextOf(1), "10") << "a field that never changed has nothing to hold back";
}

}  // namespace
