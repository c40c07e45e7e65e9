// settings.json read where the game reads it: the stored settings at start, then the energy
// store's first frame, which reads its amount and its two times from them and writes them
// back. Whatever was kept must then read back unchanged, without being set aside.

#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "merge/energy_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/io/clock.h"
#include "platform/io/save_file.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"
#include "saved_files.h"

namespace {

// Every key the game stores; each must read back as it was left.
constexpr const char* kKeys[] = {"CurrentLevel", "totalEnergy", "nextEnergyTime", "lastAddedTime", "MergeTutorial",
                                 "Music",        "Sound",       "Notifications",  "PP",            "deviceId"};

std::string Values(const Settings& settings) {
  std::string values;
  for (const char* key : kKeys)
    values += std::string(key) + (settings.HasKey(key) ? "=" : " absent") + std::to_string(settings.GetInt(key)) +
              "/" + std::to_string(settings.GetFloat(key)) + "/" + settings.GetString(key) + "\n";
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BoardContent& board = fuzz::ShippedContent().merge.board;
  fuzz::ClearScratch();
  fuzz::WriteInput(Settings::kFileName, data, size);
  Storage storage(fuzz::ScratchFolder());
  std::string left;
  {
    Settings settings(storage);
    Clock clock(DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0);
    Engine engine(clock, storage, settings, 1);
    engine.scenes().Register(0, "Energy", [&](Scene& scene) {
      EnergyManager* energy = scene.CreateObject("EnergyManager")->AddComponent<EnergyManager>();
      energy->maxEnergy = board.energy.maxEnergy;
      energy->restoreDuration = board.energy.restoreDuration;
      energy->energyUsagePerLevel = board.energy.energyUsagePerLevel;
    });
    engine.scenes().LoadNow(0);
    engine.Frame(1.0 / 60);
    engine.Quit();
    left = Values(settings);
  }
  const std::string corrupt = SaveFile::CorruptName(Settings::kFileName);
  storage.Remove(corrupt);
  const Settings reread(storage);
  if (storage.Exists(corrupt)) fuzz::Fail(Settings::kFileName, "set aside when read again");
  if (Values(reread) != left) fuzz::Fail(Settings::kFileName, "reads back otherwise:\n" + left + "---\n" + Values(reread));
  return 0;
}
