/*
 * Drives combat from two timed searches and a set of animation events. The zone check feeds
 * AttackTypeDecider, which picks a melee target or, with the zone empty, starts and stops the
 * ranged search by movement state. Both searches write closestEnemy, pass it on through
 * CheckLocked and change state through SwitchAttack, while the events time the hits and shots. The
 * bullet count links the two weapons: shots lower it, saber hits raise it through the charger, and
 * at zero the ranged search takes no new target. Awake must come before Start's routine, because
 * it fills the references the checks use.
 */
#include "character/char_battle.h"

#include <array>
#include <limits>

#include "battle/damageable.h"
#include "battle/enemy_base.h"
#include "battle/level_manager.h"
#include "battle/manager_provider.h"
#include "character/attack_sm.h"
#include "character/blaster.h"
#include "character/char_control.h"
#include "character/enemy_indicator.h"
#include "character/light_saber.h"
#include "character/main_char.h"
#include "character/movement_sm.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "widgets/audio_manager.h"

namespace {
constexpr double kZoneCheckSeconds = 0.1;
constexpr double kRangeSearchSeconds = 0.2;
constexpr double kRemoveAfterDeath = 1;
// The second saber sphere sits this far ahead of the hit point.
constexpr float kSecondSphereAhead = 0.5f;

// Height is left out, so from (0, 0, 0) to (3, 7, 4) the result is 5.
float FlatDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

void PlaySound(const char* tag) {
  if (AudioManager* audio = AudioManager::instance()) audio->Play(tag);
}
}  // namespace

void CharBattle::Awake() { SetupComponents(); }

void CharBattle::SetupComponents() {
  charControl = GetComponent<CharControl>();
  mainChar = GetComponent<MainChar>();
  attackSM = gameObject().AddComponent<AttackSM>();
  attackSM->Setup(this);
  lightSaber = GetComponentInChildren<LightSaber>(true);
  if (MainChar* owner = mainChar.Get()) owner->onDeathEvent.Add(this, &CharBattle::OnDeath);
  if (ManagerProvider* provider = ManagerProvider::Instance()) levelManager = provider->GetLevelManager();
  if (Animator* animator = GetComponent<Animator>()) {
    animator->On("SwingStartEvent").Add(this, &CharBattle::SwingStartEvent);
    animator->On("SwingHitEvent").Add(this, &CharBattle::SwingHitEvent);
    animator->On("SwingLastPointEvent").Add(this, &CharBattle::SwingLastPointEvent);
    animator->On("SwingEndEvent").Add(this, &CharBattle::SwingEndEvent);
    animator->On("BlasterFire").Add(this, &CharBattle::BlasterFire);
  }
}

void CharBattle::Start() { attackZoneRoutine = StartRoutine(CheckAttackZoneRoutine()); }

void CharBattle::OnDestroy() {
  // This component made the arrow, so it also removes it when it goes without OnDeath having run.
  if (EnemyIndicator* indicator = enemyIndicator.Get()) Destroy(&indicator->gameObject());
}

void CharBattle::SetupStats(const CharacterStats& stats) {
  blasterMagazineCapacity = stats.blasterCapacity;
  blasterRemainingBullets = stats.blasterCapacity;
  meleeDamage = stats.meleeDamage;
  blasterDamage = stats.blasterDamage;
}

void CharBattle::UpdateRemainingBullets(int amount) {
  blasterRemainingBullets = static_cast<float>(amount);
  UpdateAmmoBar();
}

void CharBattle::UpdateAmmoBar() {
  // With 3 bullets in a magazine of 5 the fill is 0.6; the raw count is passed along with it.
  const float fill = blasterMagazineCapacity > 0 ? blasterRemainingBullets / blasterMagazineCapacity : 0;
  if (MainChar* owner = mainChar.Get()) owner->UpdateAmmoBar(fill, blasterRemainingBullets);
}

// Callers compare the result by address with the machine's own state members, so null matches none
// of them.
const BaseState* CharBattle::MovementState() const {
  const CharControl* control = charControl.Get();
  const MovementSM* sm = control ? control->movementSM.Get() : nullptr;
  return sm ? sm->currentState : nullptr;
}

// States are told apart by address; one that is neither Melee nor Ranged reads as Idle.
CharBattle::Attack CharBattle::CurrentAttack() const {
  const AttackSM* sm = attackSM.Get();
  if (!sm || !sm->currentState) return Attack::None;
  if (sm->currentState == &sm->Melee) return Attack::Melee;
  if (sm->currentState == &sm->Ranged) return Attack::Ranged;
  return Attack::Idle;
}

void CharBattle::SwitchAttack(Attack state) {
  AttackSM* sm = attackSM.Get();
  if (!sm) return;
  if (state == Attack::Melee)
    sm->SwitchState(sm->Melee);
  else if (state == Attack::Ranged)
    sm->SwitchState(sm->Ranged);
  else
    sm->SwitchState(sm->Idle);
}

const char* CharBattle::AttackStateName() const {
  switch (CurrentAttack()) {
    case Attack::Idle: return "Idle";
    case Attack::Melee: return "Melee";
    case Attack::Ranged: return "Ranged";
    case Attack::None: break;
  }
  return "None";
}

Routine CharBattle::CheckAttackZoneRoutine() {
  co_await WaitSeconds(kZoneCheckSeconds);
  for (;;) {
    CheckAttackZone();
    co_await WaitSeconds(kZoneCheckSeconds);
  }
}

void CharBattle::CheckAttackZone() {
  // AttackTypeDecider bounds its loop by this array's size, so one check handles at most
  // kZoneSlots colliders.
  std::array<Collider*, kZoneSlots> found{};
  const int count = engine().physics().OverlapSphere(transform().position(), attackZoneRadius, found, enemyLayer);
  AttackTypeDecider(count, found);
}

// An empty zone ends melee and leaves the field to the ranged search; otherwise the nearest
// collider becomes the target. Melee is entered only from Idle, so a check that finds the state
// already set does not switch again.
void CharBattle::AttackTypeDecider(int count, std::span<Collider* const> colliders) {
  const BaseState* movement = MovementState();
  const CharControl* control = charControl.Get();
  const MovementSM* moves = control ? control->movementSM.Get() : nullptr;
  if (count <= 0) {
    UpdateEnemyIndicator();
    if (closestEnemy && CurrentAttack() == Attack::Melee) {
      // The reset has to come before CheckLocked, which releases the lock only when it finds no
      // target.
      closestEnemy.Reset();
      CheckLocked();
      SwitchAttack(Attack::Idle);
    }
    DeactivateLightSaber();
    // Standing still starts the search and running stops it; other movement states leave it as it
    // is. The handle doubles as the running flag, so it prevents a second search and must be
    // emptied after the stop, or no new one could start.
    if (moves && movement == &moves->Idle && !rangeAttackRoutine) {
      rangeAttackRoutine = StartRoutine(RangeAttackRoutine());
    } else if (moves && movement == &moves->Run && rangeAttackRoutine) {
      if (closestEnemy && CurrentAttack() == Attack::Ranged) {
        closestEnemy.Reset();
        CheckLocked();
        SwitchAttack(Attack::Idle);
        DeactivateBlaster();
      }
      StopRoutine(rangeAttackRoutine);
      rangeAttackRoutine = {};
    }
    return;
  }
  // A count of 25 with a span of 20 reads only 20 entries.
  const int used = std::min<int>(count, static_cast<int>(colliders.size()));
  for (int i = 0; i < used; ++i) enemyListInZone.push_back(colliders[i]);
  DetectClosestEnemy();
  CheckLocked();
  if (closestEnemy && CurrentAttack() == Attack::Idle) {
    SwitchAttack(Attack::Melee);
    if (EnemyIndicator* indicator = enemyIndicator.Get()) indicator->Disable();
  } else if (!closestEnemy && CurrentAttack() == Attack::Melee) {
    SwitchAttack(Attack::Idle);
  }
  // Entries are appended on each check, so leftovers would let enemies that have left the zone be
  // chosen again.
  enemyListInZone.clear();
}

void CharBattle::DetectClosestEnemy() {
  const Vec3 own = transform().position();
  GameObject* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (const Ref<Collider>& entry : enemyListInZone) {
    Collider* collider = entry.Get();
    if (!collider) return;  // a gone entry ends the search; the target stays as it was
    const float distance = FlatDistance(collider->transform().position(), own);
    // Starting from infinity, the first entry is always accepted; among equal distances the later
    // one wins.
    if (distance <= nearestDistance) {
      nearestDistance = distance;
      nearest = &collider->gameObject();
    }
  }
  closestEnemy = nearest;
}

// Mirrors closestEnemy into the movement component. Each change of the target must be followed by
// this call, or the character would go on facing the old one.
void CharBattle::CheckLocked() {
  CharControl* control = charControl.Get();
  if (!control) return;
  if (GameObject* target = closestEnemy.Get())
    control->LockOn(target);
  else
    control->LockOff();
}

Routine CharBattle::RangeAttackRoutine() {
  for (;;) {
    RangeSearch();
    co_await WaitSeconds(kRangeSearchSeconds);
  }
}

void CharBattle::RangeSearch() {
  LevelManager* levels = levelManager.Get();
  // The list is fetched anew on each search; without a level manager it is null, which
  // GetClosestEnemy answers with no enemy.
  allEnemiesOnBoard = levels ? &levels->GetEnemyList() : nullptr;
  RaycastToClosestEnemy(GetClosestEnemy());
}

EnemyBase* CharBattle::GetClosestEnemy() const {
  // The list is the level manager's own; it goes with it.
  if (!allEnemiesOnBoard || !levelManager) return nullptr;
  const Vec3 own = transform().position();
  EnemyBase* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (EnemyBase* enemy : *allEnemiesOnBoard) {
    if (!enemy) return nullptr;
    const float distance = FlatDistance(enemy->transform().position(), own);
    if (distance <= nearestDistance) {
      nearestDistance = distance;
      nearest = enemy;
    }
  }
  return nearest;
}

// Tests one candidate for sight, range and ammunition. Failing sight or range drops the target; an
// empty magazine just returns, leaving target and state untouched.
void CharBattle::RaycastToClosestEnemy(EnemyBase* enemy) {
  if (!enemy) {
    RangedToIdle();
    return;
  }
  const Vec3 own = transform().position();
  const Vec3 at = enemy->transform().position();
  const CharacterController* mover = GetComponent<CharacterController>();
  // The ray starts at half the mover's height above the position and runs level, whatever the
  // enemy's height.
  const Vec3 origin = own + Vec3{0, mover ? mover->height() / 2 : 0, 0};
  const Vec3 direction = Vec3{at.x - own.x, 0, at.z - own.z}.Normalized();
  const float distance = FlatDistance(at, own);
  // An enemy straight above or below leaves no way to look along; nothing can stand between.
  const bool blocked = direction != Vec3{} && engine().physics().Raycast(origin, direction, distance, ~enemyLayer);
  if (blocked || distance > rangedAttackLimit) {
    RangedToIdle();
    return;
  }
  if (blasterRemainingBullets <= 0) return;
  closestEnemy = &enemy->gameObject();
  CheckLocked();
  blasterFireDir = direction;
  // Target, lock and firing direction are refreshed on each successful search, but the state
  // change and the drawing of the blaster happen only on the way out of Idle.
  if (CurrentAttack() == Attack::Idle) {
    SwitchAttack(Attack::Ranged);
    ActivateBlaster();
  }
}

// The state test keeps this from ending a melee swing: only Ranged is switched back and has its
// blaster put away.
void CharBattle::RangedToIdle() {
  closestEnemy.Reset();
  CheckLocked();
  if (CurrentAttack() == Attack::Ranged) {
    SwitchAttack(Attack::Idle);
    DeactivateBlaster();
  }
}

void CharBattle::ActivateBlaster() {
  // The flag lets the gun's Activate and Deactivate run once per change, however often the callers
  // ask.
  if (blasterActive) return;
  blasterActive = true;
  if (Blaster* gun = blaster.Get()) gun->Activate();
  if (LightSaber* saber = lightSaber.Get()) {
    saber->Close();
    saber->DisableTrail();
  }
}

void CharBattle::DeactivateBlaster() {
  if (!blasterActive) return;
  blasterActive = false;
  if (Blaster* gun = blaster.Get()) gun->Deactivate();
}

void CharBattle::BlasterFire() {
  // A shot needs a bullet: the count can be set to 0 while the blaster is out.
  if (blasterRemainingBullets <= 0) {
    RangedToIdle();
    return;
  }
  PlaySound("BlasterShot");
  // The shot takes the direction stored by the latest successful search, not the enemy's position
  // at this moment.
  if (Blaster* gun = blaster.Get()) gun->Fire(blasterFireDir, enemyLayer, blasterSpeed, blasterDamage);
  blasterRemainingBullets -= 1;
  UpdateAmmoBar();
  // Firing the last bullet has to leave Ranged here, because the search returns early on an empty
  // magazine while the enemy stays visible and in range.
  if (blasterRemainingBullets <= 0) RangedToIdle();
}

void CharBattle::SwingStartEvent() {
  ActivateLightSaber();
  if (LightSaber* saber = lightSaber.Get()) saber->EnableTrail();
  // The list remembers the colliders struck during one swing, so several hit events don't damage
  // the same one twice.
  damagedEnemies.clear();
  PlaySound("Swing");
}

void CharBattle::SwingHitEvent() {
  if (LightSaber* saber = lightSaber.Get(); saber && saber->hitPoint)
    CheckSaberHitZone(saber->hitPoint->transform().position());
}

void CharBattle::SwingLastPointEvent() {
  // The last hit test must run before the list is cleared; otherwise enemies struck earlier in
  // this swing would be damaged again.
  SwingHitEvent();
  if (LightSaber* saber = lightSaber.Get()) saber->DisableTrail();
  DeactivateLightSaber();
  damagedEnemies.clear();
}

void CharBattle::SwingEndEvent() { damagedEnemies.clear(); }

void CharBattle::CheckSaberHitZone(Vec3 hitPosition) {
  // The first sphere sits on the hit point, the second 0.5 further along the character's forward.
  // With a radius of 2 this stretches the forward reach to 2.5, and the list filters out colliders
  // found in both.
  for (int i = 0; i < 2; ++i) {
    const Vec3 centre = hitPosition + transform().forward() * (static_cast<float>(i) * kSecondSphereAhead);
    std::array<Collider*, kZoneSlots> found{};
    const int count = engine().physics().OverlapSphere(centre, saberHitZoneRadius, found, enemyLayer);
    for (int k = 0; k < count; ++k) {
      Collider* enemy = found[k];
      bool already = false;
      for (const Ref<Collider>& hit : damagedEnemies) already = already || hit == enemy;
      if (already) continue;
      damagedEnemies.push_back(enemy);
      GiveDamageToEnemy(*enemy);
      ChargeBlaster();
    }
  }
}

void CharBattle::GiveDamageToEnemy(Collider& enemy) {
  if (Damageable* target = enemy.GetComponent<Damageable>()) target->GetDamage(meleeDamage);
}

// Gathers fractions of a bullet. At 0.1 per hit the tenth hit adds one; any excess is dropped, so
// at 0.4 the third hit reaches 1.2, adds one bullet and restarts from 0. A full magazine gains no
// charge but keeps what was gathered before.
void CharBattle::ChargeBlaster() {
  if (blasterMagazineCapacity <= blasterRemainingBullets) return;
  charger += blasterChargePerHit;
  if (charger >= 1) {
    blasterRemainingBullets += 1;
    PlaySound("Reload");
    UpdateAmmoBar();
    charger = 0;
  }
}

void CharBattle::ActivateLightSaber() {
  if (LightSaber* saber = lightSaber.Get(); saber && !saber->isActive) saber->Open();
}

void CharBattle::DeactivateLightSaber() {
  LightSaber* saber = lightSaber.Get();
  if (!saber || !saber->isActive) return;
  saber->Close();
  saber->DisableTrail();
}

void CharBattle::UpdateEnemyIndicator() {
  // The arrow is made on first need and reused as long as it exists.
  if (!enemyIndicator && indicatorTemplate) {
    GameObject* made = scene().Instantiate(indicatorTemplate);
    enemyIndicator = made->GetComponent<EnemyIndicator>();
    if (EnemyIndicator* indicator = enemyIndicator.Get()) indicator->SetupParent(&gameObject());
  }
  // GetClosestEnemy reads the list stored by the latest RangeSearch, so until one has run the
  // arrow is given null.
  if (EnemyIndicator* indicator = enemyIndicator.Get()) indicator->UpdateTarget(GetClosestEnemy());
}

void CharBattle::OnDeath() {
  if (AudioManager* audio = AudioManager::instance()) {
    audio->Pause("Background");
    audio->Play("Fail");
  }
  if (EnemyIndicator* indicator = enemyIndicator.Get()) Destroy(&indicator->gameObject());
  if (LightSaber* saber = lightSaber.Get()) {
    saber->Close();
    saber->DisableTrail();
  }
  DeactivateBlaster();
  // Neither search loop has an exit of its own, so both are ended here and their handles emptied.
  StopAllRoutines();
  attackZoneRoutine = {};
  rangeAttackRoutine = {};
  // Idle must be entered while the machine still exists, since SwitchAttack does nothing without
  // it. The component itself stays for another second.
  SwitchAttack(Attack::Idle);
  if (AttackSM* sm = attackSM.Get()) Destroy(sm);
  Invoke([this] { Destroy(this); }, kRemoveAfterDeath);
}
