#pragma once
// An engine over a scratch data folder and a fixed clock, for benchmarks.

#include <filesystem>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/storage.h"

struct BenchEngine {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "merge-arena-bench";
  Storage storage{dir};
  Clock clock{DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0};
  Settings settings{storage};
  Engine engine{clock, storage, settings, 1};
  BenchEngine() { Log::SetEcho(false); }
};
