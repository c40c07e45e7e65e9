#pragma once
// Reads character.json: the battle character's template, its crystal pick-up and the
// battle camera. Every member is required; points are {"x", "y", "z"}.
//
//   {"character": {"emoji": "🧑‍🚀", "radius": 0.5, "height": 2, "deadDelay": 0.3,
//                  "healthBarHeight": 2.3, "saberHitPoint": {"x": 0, "y": 1, "z": 1.2},
//                  "blasterFirePoint": {"x": 0, "y": 1.2, "z": 0.9}, "projectileRadius": 0.15,
//                  "saberEmoji": "🗡️", "blasterEmoji": "🔫", "indicatorEmoji": "🔺"},
//    "crystal": {"emoji": "✨", "size": {"x": 0.6, "y": 0.5, "z": 0.6}, "speed": 0.0001,
//                "acceleration": 30},
//    "camera": {"offset": {"x": 0, "y": 13, "z": -8.5}, "fieldOfView": 50,
//               "modifiedOffsetCoeff": 2.5, "modifierOffsetLerpCoeff": 2, "lerpCoef": 6}}

#include <filesystem>
#include <vector>

#include "catalogue/character_template.h"
#include "platform/io/content_error.h"

inline constexpr const char* kCharacterFile = "character.json";

/// Reads and checks `folder`/character.json; problems are appended to `errors`.
CharacterContent ReadCharacter(const std::filesystem::path& folder, std::vector<ContentError>& errors);
