// Every test, and every game a test starts, keeps its synthesised sounds in the build
// folder's own cache: a test run never writes to the user's ~/.cache.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kCacheFolderSet = ::setenv("XDG_CACHE_HOME", MERGE_ARENA_TEST_CACHE_DIR, 1) == 0;
}  // namespace
