// Board.data read where the game reads it: the board's first frame over the shipped board
// and catalogue, which puts every item read on its tile or the stack, then a quit, which
// saves it again. A scene per input is slow; board_data_fuzz takes the record reader alone
// through many more.

#include <memory>
#include <string_view>

#include "fuzz_input.h"
#include "merge/board_fixture.h"
#include "saved_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const GameContent& content = fuzz::ShippedContent();
  static const auto database =
      std::make_shared<const MergeDatabase>(content.merge.itemDatabase, content.merge.taskDatabase);
  board_test::BoardHarness game(content.merge.board);
  game.db = database;
  game.storage.WriteAll(MergeBoard::saveFileName, std::string_view(reinterpret_cast<const char*>(data), size));
  game.Launch();
  game.Step(2);
  game.engine.Quit();
  fuzz::ExpectReadable<MergeBoardSaveObj>(game.storage, MergeBoard::saveFileName);
  return 0;
}
