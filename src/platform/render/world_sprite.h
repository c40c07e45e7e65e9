#pragma once
// WorldSprite: how a character or a pick-up looks in the world: a colour-emoji picture
// standing on its object and facing the screen, as tall as the object's collider, with a
// soft shadow and a ring in its colour on the ground. A badge tells kinds apart by more
// than colour; a sprite kept on top is drawn over every other one and outlined, so it stays
// in sight in a crowd. Poses follow the object's Animator: while a layer plays a named
// state the sprite swings an arc, kicks back, lunges or falls over, by that state's clip
// time. The renderer only reads it.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/color.h"

/// What a sprite does while its animator plays `state` on `layer`.
struct SpritePose {
  enum class Motion {
    Swing,   ///< an arc in the accent colour sweeps around the front
    Recoil,  ///< kicks back against its facing, easing off over the clip
    Lunge,   ///< leans forward and back once
    Fall,    ///< tips over onto its side and stays there
  };
  int layer = 0;
  std::string state;
  Motion motion = Motion::Recoil;
};

class WorldSprite : public Component {
 public:
  /// The emoji drawn; nothing when empty.
  std::string glyph;
  /// The ring's colour, and the kind's colour wherever it shows.
  Color color = Color::White();
  /// The swing arc's colour.
  Color accent{0.7f, 0.95f, 1, 1};
  /// The size of an object without a collider, in world units; with one, its shape counts.
  float height = 1;
  float radius = 0.5f;
  /// Raises the picture above the ground (a hovering pick-up); the shadow stays below.
  float lift = 0;
  bool shadow = true;
  bool ring = true;
  /// A small emoji at the picture's top corner; none when empty.
  std::string badge;
  /// Drawn over every other sprite, with an outline.
  bool onTop = false;
  std::vector<SpritePose> poses;
};
