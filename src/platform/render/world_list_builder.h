#pragma once
// WorldListBuilder: fills a frame's world list from the scene as its main camera sees it,
// projected onto the list's canvas. Drawing order, each group far to near: the ground and
// its tile edges (WorldGround); what lies on the ground (shadows and rings); what stands
// on it (boxes, sprites with their poses, flashes and badges, glowing shots with their
// trails, bursts); the sprites kept on top, outlined; and last the bars standing in the
// world (WorldCanvas), so a crowd never hides one. Pictures' sizes are rounded to steps of
// a few per cent, so a moving camera keeps reusing the same few scaled pictures. It reads
// the scene, its colliders, animators, rigid bodies and feedback players, and changes
// nothing. Boxes and the ground are projected as they are; everything else stands up
// straight on the screen over its spot on the ground (Stand), as a billboard does.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"

class Component;
class GameObject;
class Scene;
class Transform;
class WorldBox;
class WorldBurst;
class WorldGlow;
class WorldGround;
class WorldSprite;

class WorldListBuilder {
 public:
  /// Relative step between the sizes pictures are drawn at.
  static constexpr float kSizeStep = 0.04f;

  /// Replaces `list.world`, for the list's output and canvas, which must be set. A scene
  /// without a camera has no world to draw.
  void Build(const Scene& scene, DrawList& list);

  /// `pixels` rounded to the nearest of the sizes pictures are drawn at (whole pixels,
  /// kSizeStep apart); never below 1.
  static float RoundedSize(float pixels);

 private:
  enum class Pass { Ground, OnGround, Standing, OnTop, Bars };
  /// What a component class draws, worked out once per class: the walk meets every
  /// component of the scene each frame, and most draw nothing.
  enum class Role { None, Sprite, Glow, Box, Burst, Ground, Canvas };
  struct Item {
    Pass pass;
    /// Along the view axis; farther is drawn first within a pass.
    float depth;
    WorldCommand command;
  };

  Role RoleOf(const Component& component);
  void Walk(const Transform& node);
  void Add(Pass pass, float depth, WorldCommand command);
  void AddGround(const WorldGround& ground);
  void AddBox(const WorldBox& box);
  void AddSprite(const WorldSprite& sprite);
  void AddGlow(const WorldGlow& glow);
  void AddBurst(const WorldBurst& burst);
  void AddCanvas(const GameObject& root);
  void AddCanvasNode(const Transform& node, Vec3 rootPosition, Vec2 rootPixel, float pixelsPerUnit, float depth,
                     float groupAlpha);

  /// A world point in view space: x right, y up, z the depth along the view axis.
  Vec3 ToView(Vec3 world) const;
  /// A view-space point in front of the camera onto the output.
  Vec2 ViewToScreen(Vec3 view) const;
  /// A world point onto the output, with its depth; empty outside the clip planes.
  std::optional<Vec3> Project(Vec3 world) const;
  /// Where a point of something standing on the ground shows: straight up the screen from
  /// where the ground (height 0) below it lands, by its height at that depth. Pictures
  /// face the screen, so what stands on one spot lines up with them: a bar over its
  /// character, a shot leaving its shooter.
  std::optional<Vec3> Stand(Vec3 world) const;
  /// The output rectangle an ellipse lying flat at `centre` covers.
  std::optional<Rect> GroundEllipse(Vec3 centre, float radius) const;
  /// A flat convex polygon of the world on the output; empty when part of it is behind the camera.
  std::optional<DrawMesh> Polygon(const std::vector<Vec3>& corners, Color color) const;
  bool OnCanvas(const Rect& pixels) const;

  ScreenProjection view_;
  Rect canvas_;
  double now_ = 0;
  std::vector<Item> items_;
  std::vector<size_t> order_;
  std::set<std::string> unknownNames_;
  std::unordered_map<const std::type_info*, Role> roles_;
};
