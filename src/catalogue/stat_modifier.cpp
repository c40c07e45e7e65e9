/*
 * Turns an operation's authored name into its enum value by scanning a small table fixed at
 * compile time.
 */
#include "catalogue/stat_modifier.h"

#include <array>
#include <utility>

std::optional<StatOperation> ParseStatOperation(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, StatOperation>, 4> kOperations{{
      {"Add", StatOperation::Add},
      {"Subtract", StatOperation::Subtract},
      {"Multiply", StatOperation::Multiply},
      {"Divide", StatOperation::Divide},
  }};
  // Text such as "add" equals no row and falls through to nullopt.
  for (const auto& [text, operation] : kOperations)
    if (text == name) return operation;
  return std::nullopt;
}
