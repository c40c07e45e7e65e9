// merge-arena: the game. See --help for the command line.
#include <iostream>

#include "app/run/command_line.h"
#include "app/run/game_app.h"
#include "platform/sdl/sdl_front_end.h"

int main(int argc, char** argv) {
  Parsed<CommandLineOptions> options = ParseCommandLine(argc, argv);
  if (!options.value) {
    GameApp::PrintError(options.error);
    return GameApp::kBadInput;
  }
  if (options.value->help) {
    std::cout << UsageText();
    return GameApp::kOk;
  }
  // Exporting sounds runs no game, so it needs no window or audio device either.
  const bool headless = options.value->headless || options.value->exportSounds.has_value();
  SdlFrontEnd frontEnd(headless, options.value->size.width, options.value->size.height);
  if (!frontEnd.Error().empty()) {
    GameApp::PrintError(frontEnd.Error());
    return frontEnd.NoDisplay() ? GameApp::kBadInput : GameApp::kRunFailed;
  }
  return GameApp(*options.value).Run(frontEnd);
}
