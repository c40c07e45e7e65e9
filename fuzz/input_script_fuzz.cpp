// A --script file through the script parser.

#include <string_view>

#include "app/play/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "script.txt");
  return 0;
}
