#pragma once
// An engine over a scratch data folder and a fixed clock, for benchmarks.

#include <filesystem>

#include "platform/io/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/settings.h"
#include "platform/io/storage.h"

struct BenchEngine {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "merge-arena-bench";
  Storage storage{dir};
  Clock clock{DateTime(2026, 12, 23, 12, 0, 0, DateTimeKind::Local), 0};
  Settings settings{storage};
  Engine engine{clock, storage, settings, 1};
  BenchEngine() { Log::SetEcho(false); }
};
