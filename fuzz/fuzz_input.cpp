/*
 * Keeps what the targets share in function-local statics, each made on first use and kept until
 * exit, so later inputs don't pay for loading again. Inputs reach the readers as files in a folder
 * named after the process id. Shipped content that fails to load aborts, which the fuzzer reports
 * as a crash.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "content/catalogue_reader.h"
#include "content/enemies_reader.h"
#include "platform/core/log.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path path;
  Scratch() {
    path = fs::temp_directory_path() / ("merge-arena-fuzz-" + std::to_string(getpid()));
    // A process that aborted never ran the destructor, so a reused process id could find its old
    // files here.
    fs::remove_all(path);
    fs::create_directories(path);
    // Readers warn about much of what a fuzzer feeds them; those lines are noise here.
    Log::SetEcho(false);
  }
  ~Scratch() {
    // The overload taking an error code reports failure without throwing a filesystem error, which
    // would end the program if it left a destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

const fs::path& ScratchFolder() { return TheScratch().path; }

void WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
  // Truncating matters: a 10-byte input after a 50-byte one must not keep the last 40 bytes.
  std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();  // a target that cannot write its input tests nothing
}

void ClearScratch() {
  for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder())) fs::remove_all(entry.path());
}

const GameContent& ShippedContent() {
  static const GameContent content = [] {
    GameContentLoad load = LoadGameContent(MERGE_ARENA_SOURCE_CONTENT_DIR);
    if (!load.content) std::abort();  // the shipped content must load
    return std::move(*load.content);
  }();
  return content;
}

const CatalogueIndex& ShippedCatalogueIndex() {
  static const CatalogueIndex index = [] {
    std::vector<ContentError> errors;
    CatalogueContent catalogue = ReadCatalogue(MERGE_ARENA_SOURCE_CONTENT_DIR, errors);
    if (!errors.empty() || !catalogue.index) std::abort();
    return std::move(*catalogue.index);
  }();
  return index;
}

const EnemyContent& ShippedEnemies() {
  static const EnemyContent enemies = [] {
    std::vector<ContentError> errors;
    std::optional<EnemyContent> read = ReadEnemies(MERGE_ARENA_SOURCE_CONTENT_DIR, errors);
    if (!errors.empty() || !read) std::abort();
    return std::move(*read);
  }();
  return enemies;
}

}  // namespace fuzz
