#pragma once
// StatModifier: one change to one character stat, carried by a stat reward. The names
// stay text, as authored; the stats calculation compares them exactly and warns about
// names it does not know. StatOperation names the four operations it knows.

#include <optional>
#include <string>
#include <string_view>

enum class StatOperation { Add, Subtract, Multiply, Divide };

/// The operation named exactly (case-sensitive) "Add", "Subtract", "Multiply" or
/// "Divide"; empty for any other text.
std::optional<StatOperation> ParseStatOperation(std::string_view name);

struct StatModifier {
  std::string statName = "Not Defined";
  std::string operationName = "Add";
  float value = 0;
  /// Application order: lower first.
  int priority = 0;
};
