/*
 * Turns the scene into a list of screen-space draw commands sorted for painting back to front.
 * Build fixes the view, the canvas and the game time for the frame, then Walk goes down the
 * transform tree and hands each drawing component to its Add method. Those methods project world
 * points, work out pixel sizes and colours, and queue items carrying a pass and a depth. Build
 * finally sorts the items and moves their commands into the list. The projecting helpers and Add
 * methods read the view, canvas and time members, so they mean something only after Build has set
 * them.
 */
#include "platform/render/world_list_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <typeinfo>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/graphic_commands.h"
#include "platform/render/world_box.h"
#include "platform/render/world_burst.h"
#include "platform/render/world_canvas.h"
#include "platform/render/world_glow.h"
#include "platform/render/world_ground.h"
#include "platform/render/world_sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/feedback_player.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Vec3 kUp{0, 1, 0};
// Light falls from above, a little from the camera's side, so fronts and tops differ.
const Vec3 kLight = Vec3{-0.35f, 1, -0.55f}.Normalized();
constexpr float kAmbient = 0.5f;
// Tile edges are drawn this far around the point the camera looks at.
constexpr float kGridReach = 40;
// Long boxes are cut into pieces this long, so each piece sorts against what stands beside it.
constexpr float kBoxPiece = 2;
constexpr Color kShadow{0, 0, 0, 0.32f};
constexpr Color kOutline{0.05f, 0.05f, 0.08f, 1};
constexpr Color kHalo{1, 1, 1, 0.25f};
constexpr Color kBadgeBack{0.08f, 0.08f, 0.12f, 0.8f};
constexpr float kFlashAlpha = 0.7f;
constexpr float kOutlineGrowth = 1.08f;
// A shot's glow, as a multiple of its radius: wide enough to catch the eye, small enough
// that fifty of them cost little to blend.
constexpr float kGlowReach = 2.4f;
constexpr int kTrailDots = 3;
constexpr float kRecoilReach = 0.3f;
constexpr float kLungeReach = 0.35f;
// The swing arc: either side of the facing, and its band's reach beyond the body.
constexpr float kSwingHalfAngle = 80;
constexpr float kSwingInner = 0.25f, kSwingOuter = 1.25f;
constexpr int kSwingSegments = 12;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Starting from a rectangle of zero size at the first point, repeated calls give the bounds of a
// set of points.
Rect Union(const Rect& r, Vec2 p) {
  const float left = std::min(r.x, p.x), top = std::min(r.y, p.y);
  return {left, top, std::max(r.x + r.width, p.x) - left, std::max(r.y + r.height, p.y) - top};
}

// The facing flattened onto the ground; +z when it points straight up or down.
Vec3 FlatForward(const Transform& transform) {
  // The test is written so that a zero length, or one that is not a number, takes the fallback
  // direction.
  const Vec3 flat = Flat(transform.forward()).Normalized();
  return flat.LengthSquared() > 0 ? flat : Vec3{0, 0, 1};
}

// Keeps the part of the segment from `a` to `b` inside `rect` (Liang-Barsky); false when none is.
bool ClipToRect(Vec2& a, Vec2& b, const Rect& rect) {
  // `enter` and `leave` are fractions of the way from `a` to `b`; each of the four edges can only
  // narrow them. With x from 0 to 99, a level segment from x = -50 to 150 enters at 50/200 = 0.25
  // and leaves at 149/200 = 0.745, so it is cut to x = 0 and x = 99.
  float enter = 0, leave = 1;
  const Vec2 d = b - a;
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  // The far edges are one pixel short of the full size, so a cut end lands on the last column or
  // row, not just past it.
  const float q[4] = {a.x - rect.x, rect.x + rect.width - 1 - a.x, a.y - rect.y, rect.y + rect.height - 1 - a.y};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge: it is either wholly outside it, or the edge does not
    // limit it and the division below must be skipped.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
  }
  if (enter > leave) return false;
  const Vec2 start = a;
  a = start + d * enter;
  b = start + d * leave;
  return true;
}

Color Shaded(Color color, Vec3 normal) {
  // A face turned away from the light keeps the ambient half of its colour, and one facing it
  // squarely keeps all of it. Alpha is left alone.
  const float light = kAmbient + (1 - kAmbient) * std::max(0.0f, Vec3::Dot(normal, kLight));
  return {color.r * light, color.g * light, color.b * light, color.a};
}

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// How far through its clip the state is: within a play for a loop, held at the end otherwise.
float ClipShare(const Animator& animator, int layer, const AnimatorState& state) {
  // A looping state at 2.25 plays gives 0.25; one that does not loop gives 1 from the end of its
  // first play onwards.
  const float played = animator.NormalizedTime(layer);
  return state.loop ? played - std::floor(played) : std::min(played, 1.0f);
}

Rect Around(Vec2 centre, float width, float height) {
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

DrawQuad Picture(DrawQuad::Picture picture, const Rect& pixels, Color color, bool additive = false) {
  DrawQuad quad;
  quad.picture = picture;
  quad.pixels = pixels;
  quad.color = color;
  quad.additive = additive;
  return quad;
}

DrawQuad Glyph(const std::string& glyph, const Rect& pixels, Color tint, float angle = 0) {
  DrawQuad quad = Picture(DrawQuad::Picture::Glyph, pixels, tint);
  quad.glyph = glyph;
  quad.angle = angle;
  return quad;
}

}  // namespace

float WorldListBuilder::RoundedSize(float pixels) {
  // Written as a negated comparison so that a size that is not a number also becomes 1, along with
  // zero and negative sizes, before the logarithm is taken.
  if (!(pixels > 1)) return 1;
  const float step = std::log1p(kSizeStep);
  // Rounding the logarithm makes the steps relative, not fixed in pixels. For 100 pixels, ln(100)
  // / ln(1.04) is about 117.4, which rounds to 117 and comes back as 98.4, so 98; whole sizes from
  // 97 to 100 all share that picture size.
  return std::max(1.0f, std::round(std::exp(std::round(std::log(pixels) / step) * step)));
}

void WorldListBuilder::Build(const Scene& scene, DrawList& list) {
  // Cleared before the checks below, so a frame with no camera or an empty canvas ends with no
  // world commands instead of keeping the previous ones.
  list.world.clear();
  items_.clear();
  const Camera* camera = Camera::Main(scene);
  canvas_ = list.canvas;
  if (!camera || canvas_.width <= 0 || canvas_.height <= 0) return;
  view_ = camera->ProjectionFor({canvas_.width, canvas_.height});
  // The projection is made from the canvas size alone, so its centre is moved by the canvas corner
  // to give positions on the output.
  view_.centre = view_.centre + canvas_.Min();
  now_ = scene.engine().time().time;
  for (const Transform* root : scene.roots()) Walk(*root);

  // Indices are sorted in place of the items, so the commands themselves are moved only once, into
  // the list.
  order_.resize(items_.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  // The sort must be stable: the parts of one sprite, glow or canvas share a pass and a depth, and
  // only the order in which they were added keeps an outline under its picture or a label over its
  // bar.
  std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    if (x.pass != y.pass) return x.pass < y.pass;
    return x.depth > y.depth;
  });
  list.world.reserve(order_.size());
  for (size_t i : order_) list.world.push_back(std::move(items_[i].command));
}

WorldListBuilder::Role WorldListBuilder::RoleOf(const Component& component) {
  // The key is the component's dynamic type, so the chain of casts runs when a class is first met
  // and later ones are a single lookup. A class derived from one of these types gets its role too.
  const std::type_info* type = &typeid(component);
  if (const auto known = roles_.find(type); known != roles_.end()) return known->second;
  Role role = Role::None;
  if (dynamic_cast<const WorldSprite*>(&component)) role = Role::Sprite;
  else if (dynamic_cast<const WorldGlow*>(&component)) role = Role::Glow;
  else if (dynamic_cast<const WorldBox*>(&component)) role = Role::Box;
  else if (dynamic_cast<const WorldBurst*>(&component)) role = Role::Burst;
  else if (dynamic_cast<const WorldGround*>(&component)) role = Role::Ground;
  else if (dynamic_cast<const WorldCanvas*>(&component)) role = Role::Canvas;
  return roles_[type] = role;
}

void WorldListBuilder::Walk(const Transform& node) {
  const GameObject& object = node.gameObject();
  // An inactive object ends the walk here for everything below it as well.
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    const Role role = RoleOf(*component);
    if (role == Role::None || !component->enabled() || component->IsDestroyRequested()) continue;
    const Component* c = component.get();
    // The static casts rely on RoleOf having matched the component's real type with a dynamic
    // cast.
    switch (role) {
      case Role::Sprite: AddSprite(*static_cast<const WorldSprite*>(c)); break;
      case Role::Glow: AddGlow(*static_cast<const WorldGlow*>(c)); break;
      case Role::Box: AddBox(*static_cast<const WorldBox*>(c)); break;
      case Role::Burst: AddBurst(*static_cast<const WorldBurst*>(c)); break;
      case Role::Ground: AddGround(*static_cast<const WorldGround*>(c)); break;
      // Leaving the whole method skips this object's remaining components and its children;
      // AddCanvas goes through the subtree itself, so walking on would visit it twice.
      case Role::Canvas: AddCanvas(object); return;  // its interface is drawn with it
      case Role::None: break;
    }
  }
  for (const Transform* child : node.children()) Walk(*child);
}

void WorldListBuilder::Add(Pass pass, float depth, WorldCommand command) {
  items_.push_back({pass, depth, std::move(command)});
}

Vec3 WorldListBuilder::ToView(Vec3 world) const { return view_.worldToView.Rotate(world - view_.eye); }

Vec2 WorldListBuilder::ViewToScreen(Vec3 view) const {
  // Perspective: at focal length 800 and depth 10 a world unit is 80 pixels, so a point 2 right
  // and 1 up lands 160 pixels right of the centre and 80 above it. The depth must be positive,
  // which callers ensure by checking it first. Screen y grows downwards, hence the minus.
  const float scale = view_.focalLength / view.z;
  return {view_.centre.x + view.x * scale, view_.centre.y - view.y * scale};
}

std::optional<Vec3> WorldListBuilder::Project(Vec3 world) const {
  const Vec3 view = ToView(world);
  if (!view_.InDepthRange(view.z)) return std::nullopt;
  const Vec2 screen = ViewToScreen(view);
  return Vec3{screen.x, screen.y, view.z};
}

bool WorldListBuilder::OnCanvas(const Rect& pixels) const { return pixels.Overlaps(canvas_); }

std::optional<Vec3> WorldListBuilder::Stand(Vec3 world) const {
  if (!view_.InDepthRange(ToView(world).z)) return std::nullopt;  // itself behind the camera
  // The spot on the ground is tested separately, as it can fall outside the depth range while the
  // point above it is inside. The result carries the depth of that spot, not of the point, so
  // things at different heights over one spot sort and scale alike.
  const std::optional<Vec3> foot = Project(Vec3{world.x, 0, world.z});
  if (!foot) return std::nullopt;
  return Vec3{foot->x, foot->y - view_.ScreenLength(world.y, foot->z), foot->z};
}

std::optional<Rect> WorldListBuilder::GroundEllipse(Vec3 centre, float radius) const {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool first = true;
  // The four outermost points of the circle give the ellipse's width and height. If one of them
  // has no place on the screen the whole ellipse is given up.
  for (Vec3 offset : {Vec3{radius, 0, 0}, Vec3{-radius, 0, 0}, Vec3{0, 0, radius}, Vec3{0, 0, -radius}}) {
    const std::optional<Vec3> point = Stand(centre + offset);
    if (!point) return std::nullopt;
    left = first ? point->x : std::min(left, point->x);
    right = first ? point->x : std::max(right, point->x);
    top = first ? point->y : std::min(top, point->y);
    bottom = first ? point->y : std::max(bottom, point->y);
    first = false;
  }
  const std::optional<Vec3> middle = Stand(centre);
  if (!middle) return std::nullopt;
  // Centred on the projected centre, not on the middle of the bounds, since perspective makes the
  // near half look larger than the far half.
  return Around({middle->x, middle->y}, RoundedSize(right - left), RoundedSize(bottom - top));
}

std::optional<DrawMesh> WorldListBuilder::Polygon(const std::vector<Vec3>& corners, Color color) const {
  DrawMesh polygon;
  for (Vec3 corner : corners) {
    const Vec3 view = ToView(corner);
    // One corner before the near plane drops the whole polygon, as nothing is cut here. The far
    // plane is not tested, so distant faces still come through.
    if (view.z < view_.nearClipPlane) return std::nullopt;
    polygon.vertices.push_back({ViewToScreen(view), color});
  }
  return polygon;
}

void WorldListBuilder::AddGround(const WorldGround& ground) {
  // The floor colour fills the whole canvas; only the tile edges are projected. Both are added
  // with the same pass and depth, so the fill has to come first for the lines to show on it.
  Add(Pass::Ground, 0, Picture(DrawQuad::Picture::Rectangle, canvas_, ground.color));
  if (!(ground.tileSize > 0)) return;
  const float height = ground.transform().position().y;
  // Around where the view's axis meets the ground, or under the camera when it looks up.
  const Vec3 axis = view_.worldToView.Inverse().Rotate({0, 0, 1});
  Vec3 focus = view_.eye;
  // Follows the view axis down to the floor: an eye 10 above it with axis.y = -0.5 travels 20
  // units. The small threshold keeps a nearly level view from dividing by almost zero and throwing
  // the grid far away.
  if (axis.y < -1e-3f) focus = view_.eye + axis * ((height - view_.eye.y) / axis.y);
  const float tile = ground.tileSize;
  const int reach = static_cast<int>(std::ceil(kGridReach / tile));
  // Snapped to whole tiles, so the lines stay put in the world while the camera moves. With tiles
  // of 2 and a focus at x = 7.3, the snapped x is 6, the reach is 20 tiles, and the lines run from
  // x = -34 to 46.
  const float firstX = std::floor(focus.x / tile) * tile - reach * tile;
  const float firstZ = std::floor(focus.z / tile) * tile - reach * tile;
  const float length = 2 * reach * tile;
  DrawMesh lines;
  lines.kind = DrawMesh::Kind::Lines;
  // The width follows the canvas, 2 pixels at a width of 1080, and never drops below 1.
  lines.lineWidth = std::max(1, static_cast<int>(std::lround(canvas_.width / 540)));
  const auto addLine = [&](Vec3 from, Vec3 to) {
    Vec3 a = ToView(from), b = ToView(to);
    const float near = view_.nearClipPlane;
    // Past this test at most one end lies behind the near plane, so the depths differ and the
    // divisions below cannot be by zero. The cut is made in view space because ViewToScreen needs
    // a positive depth.
    if (a.z < near && b.z < near) return;
    // The part behind the near plane is cut off.
    if (a.z < near) a = Vec3::Lerp(a, b, (near - a.z) / (b.z - a.z));
    if (b.z < near) b = Vec3::Lerp(b, a, (near - b.z) / (a.z - b.z));
    Vec2 from2 = ViewToScreen(a), to2 = ViewToScreen(b);
    // Cut to the canvas here: renderers clip long lines each their own way, a pixel apart.
    if (!ClipToRect(from2, to2, canvas_)) return;
    lines.vertices.push_back({from2, ground.lineColor});
    lines.vertices.push_back({to2, ground.lineColor});
  };
  // The upper bound is included: 2 * reach tiles need one more line than that to close the last
  // one.
  for (int i = 0; i <= 2 * reach; ++i) {
    const float x = firstX + i * tile, z = firstZ + i * tile;
    addLine({x, height, firstZ}, {x, height, firstZ + length});
    addLine({firstX, height, z}, {firstX + length, height, z});
  }
  Add(Pass::Ground, 0, std::move(lines));
}

void WorldListBuilder::AddBox(const WorldBox& box) {
  const auto* collider = box.gameObject().GetComponent<BoxCollider>();
  // The box has no size of its own: without a box collider there is nothing to draw.
  if (!collider) return;
  const ColliderShape shape = collider->WorldShape();
  const Vec3 forward{shape.forwardX, 0, shape.forwardZ};
  // The forward direction turned a quarter turn on the ground: forward along +z gives right along
  // +x.
  const Vec3 right{shape.forwardZ, 0, -shape.forwardX};
  // Cut along the longer side.
  const bool alongRight = shape.halfX >= shape.halfZ;
  const Vec3 along = alongRight ? right : forward;
  const Vec3 across = alongRight ? forward : right;
  const float halfAlong = alongRight ? shape.halfX : shape.halfZ;
  const float halfAcross = alongRight ? shape.halfZ : shape.halfX;
  // A box 5 long gets ceil(5 / 2) = 3 equal pieces of about 1.67, with their middles at -1.67, 0
  // and 1.67 along it. At least one piece is made even for a box of no length.
  const int pieces = std::max(1, static_cast<int>(std::ceil(2 * halfAlong / kBoxPiece)));
  const float halfPiece = halfAlong / pieces;
  const Vec3 footprint{shape.x, 0, shape.z};
  for (int i = 0; i < pieces; ++i) {
    const Vec3 middle = footprint + along * (-halfAlong + (2 * i + 1) * halfPiece);
    // `a` and `c` are -1 or 1 and pick an end along the piece and a side across it, while `y` is a
    // world height.
    const auto corner = [&](float a, float c, float y) {
      return Vec3{middle.x, y, middle.z} + along * (a * halfPiece) + across * (c * halfAcross);
    };
    struct Face {
      Vec3 normal;
      std::vector<Vec3> corners;
    };
    const float lo = shape.yMin, hi = shape.yMax;
    // The underside is left out. Each face lists its corners in order around its edge, which the
    // centre computed below and the polygon both depend on.
    std::vector<Face> faces = {
        {kUp, {corner(-1, -1, hi), corner(1, -1, hi), corner(1, 1, hi), corner(-1, 1, hi)}},
        {across, {corner(-1, 1, lo), corner(1, 1, lo), corner(1, 1, hi), corner(-1, 1, hi)}},
        {across * -1, {corner(-1, -1, lo), corner(1, -1, lo), corner(1, -1, hi), corner(-1, -1, hi)}},
    };
    // The ends of inner pieces touch the next piece and never show.
    if (i == 0) faces.push_back({along * -1, {corner(-1, -1, lo), corner(-1, 1, lo), corner(-1, 1, hi), corner(-1, -1, hi)}});
    // A box of a single piece gets both ends, as its index is first and last at once.
    if (i == pieces - 1) faces.push_back({along, {corner(1, -1, lo), corner(1, 1, lo), corner(1, 1, hi), corner(1, -1, hi)}});
    std::vector<DrawMesh> shown;
    std::optional<Rect> bounds;
    for (const Face& face : faces) {
      // Corners 0 and 2 are opposite each other, so their midpoint is the middle of the face.
      const Vec3 centre = (face.corners[0] + face.corners[2]) * 0.5f;
      if (Vec3::Dot(face.normal, view_.eye - centre) <= 0) continue;  // turned away
      std::optional<DrawMesh> polygon = Polygon(face.corners, Shaded(box.color, face.normal));
      if (!polygon) continue;
      for (const DrawVertex& v : polygon->vertices) bounds = bounds ? Union(*bounds, v.pixel) : Rect{v.pixel.x, v.pixel.y, 0, 0};
      shown.push_back(std::move(*polygon));
    }
    // No bounds means that each face was turned away or reached behind the near plane.
    if (!bounds || !OnCanvas(*bounds)) continue;
    // The piece's faces share one depth, taken at its middle. The faces of a convex box that look
    // towards the eye do not cover one another, so their order among themselves does not matter.
    const float depth = ToView(Vec3{middle.x, (lo + hi) / 2, middle.z}).z;
    for (DrawMesh& face : shown) Add(Pass::Standing, depth, std::move(face));
  }
}

void WorldListBuilder::AddSprite(const WorldSprite& sprite) {
  const GameObject& object = sprite.gameObject();
  Vec3 base = object.transform().position();
  float height = sprite.height, radius = sprite.radius;
  // A collider replaces the position as well as the size: the base becomes the bottom of its
  // shape, wherever the object's own origin sits.
  if (const auto* collider = object.GetComponent<Collider>()) {
    const ColliderShape shape = collider->WorldShape();
    base = {shape.x, shape.yMin, shape.z};
    height = shape.yMax - shape.yMin;
    radius = shape.kind == ShapeKind::Circle ? shape.radius : std::max(shape.halfX, shape.halfZ);
  }
  const Vec3 forward = FlatForward(object.transform());

  // The pose its animator's states give it.
  float fall = 0, swing = -1;
  if (const auto* animator = object.GetComponent<Animator>()) {
    // Several poses can act at once when their layers are in the named states. Recoil and lunge
    // offsets add up in the base, and so move the shadow, ring and arc too; for swing and fall the
    // last match counts.
    for (const SpritePose& pose : sprite.poses) {
      const AnimatorState* state = animator->CurrentState(pose.layer);
      if (!state || state->name != pose.state) continue;
      const float t = ClipShare(*animator, pose.layer, *state);
      switch (pose.motion) {
        case SpritePose::Motion::Swing: swing = t; break;
        // Strongest at the start: 0.3 units back at t = 0, 0.075 halfway, and none at the end.
        case SpritePose::Motion::Recoil: base = base - forward * (kRecoilReach * (1 - t) * (1 - t)); break;
        // Half a sine wave, so the sprite is 0.35 units forward halfway through the clip and back
        // in place at its end.
        case SpritePose::Motion::Lunge: base = base + forward * (kLungeReach * std::sin(kPi * t)); break;
        // The factor of 1.5 finishes the fall two thirds of the way through the clip; SmoothStep
        // clamps the rest to 1, so the sprite stays down.
        case SpritePose::Motion::Fall: fall = SmoothStep(t * 1.5f); break;
      }
    }
  }
  const auto* feedback = object.GetComponent<FeedbackPlayer>();
  const float punch = feedback ? std::max(0.0f, feedback->ScaleMultiplier()) : 1;
  const bool flash = feedback && feedback->IsPlaying();

  // The feet give the depth for size and sorting, and the lifted point gives the place of the
  // picture, so hovering changes neither size nor order.
  const std::optional<Vec3> feet = Stand(base);
  const std::optional<Vec3> lifted = Stand(base + kUp * sprite.lift);
  if (!feet || !lifted) return;
  const float depth = feet->z;
  const float side = RoundedSize(view_.ScreenLength(height, depth) * punch);
  // The picture's bottom edge rests on the lifted point, and a fall lowers it by up to 0.3 of its
  // side. With a side of 100 and the point at y = 500, its top goes from 400 to 430.
  Rect picture{lifted->x - side / 2, lifted->y - side + side * 0.3f * fall, side, side};
  // The test area is the picture grown by its own size on every side, to leave room for what is
  // drawn around it, such as the ring and the arc.
  if (!OnCanvas({picture.x - side, picture.y - side, 3 * side, 3 * side})) return;

  // The ring stands on the shadow, as one picture where it can.
  const std::optional<Rect> ground = GroundEllipse(base, radius);
  // The wider white ring is added first, so it lies under the coloured one and shows around it.
  if (sprite.ring && sprite.onTop)
    if (std::optional<Rect> outer = GroundEllipse(base, radius * 1.3f))
      Add(Pass::OnGround, depth, Picture(DrawQuad::Picture::Ring, *outer, Color::White()));
  if (ground && sprite.ring) {
    DrawQuad ring = Picture(DrawQuad::Picture::Ring, *ground, sprite.color.WithAlpha(0.95f));
    // The shadow goes inside the ring's own command as its fill, so the two take one quad instead
    // of two.
    if (sprite.shadow) ring.ringFill = kShadow;
    Add(Pass::OnGround, depth, std::move(ring));
  } else if (ground && sprite.shadow) {
    Add(Pass::OnGround, depth, Picture(DrawQuad::Picture::Circle, *ground, kShadow));
  }

  const Pass pass = sprite.onTop ? Pass::OnTop : Pass::Standing;
  if (swing >= 0) {
    // The arc sweeps from one side of the facing to the other over the clip, brightest at the blade.
    const Vec3 centre = base + kUp * (height * 0.35f);
    // The number of segments grows with the sweep to keep their angle about even: halfway there
    // are 6, covering 80 degrees from -80 to 0. At least one is kept, so the divisions by the
    // count hold at the very start.
    const int segments = std::max(1, static_cast<int>(std::ceil(kSwingSegments * swing)));
    const float sweep = 2 * kSwingHalfAngle * swing;
    DrawMesh arc;
    arc.kind = DrawMesh::Kind::Triangles;
    bool whole = true;
    for (int i = 0; i < segments && whole; ++i) {
      const float a0 = -kSwingHalfAngle + sweep * i / segments, a1 = -kSwingHalfAngle + sweep * (i + 1) / segments;
      const Vec3 d0 = Quat::Yaw(a0).Rotate(forward), d1 = Quat::Yaw(a1).Rotate(forward);
      const float inner = radius + kSwingInner, outer = radius + kSwingOuter;
      // Each segment starts at the alpha the one before it ended with, so the fade runs on without
      // a visible seam.
      const Color tail = sprite.accent.WithAlpha(0.85f * i / segments);
      const Color lead = sprite.accent.WithAlpha(0.85f * (i + 1) / segments);
      std::vector<Vec3> corners = {centre + d0 * inner, centre + d1 * inner, centre + d1 * outer, centre + d0 * outer};
      std::vector<Vec2> screen;
      for (Vec3 corner : corners) {
        const std::optional<Vec3> at = Stand(corner);
        // One corner that has no place on the screen drops the whole arc, not just its segment.
        if (!at) {
          whole = false;
          break;
        }
        screen.push_back({at->x, at->y});
      }
      if (!whole) break;
      const DrawVertex v0{screen[0], tail}, v1{screen[1], lead}, v2{screen[2], lead}, v3{screen[3], tail};
      // Two triangles sharing the diagonal from v0 to v2 make up the segment.
      arc.vertices.insert(arc.vertices.end(), {v0, v1, v2, v0, v2, v3});
    }
    if (whole) Add(pass, depth, std::move(arc));
  }

  const float angle = 90 * fall;
  if (sprite.onTop) {
    Add(pass, depth, Picture(DrawQuad::Picture::Circle, Around(picture.Centre(), side * 0.9f, side * 0.9f), kHalo));
    // A dark silhouette a little larger than the picture outlines it: one copy, not four.
    const float outline = RoundedSize(side * kOutlineGrowth);
    Add(pass, depth, Glyph(sprite.glyph, Around(picture.Centre(), outline, outline), kOutline, angle));
  }
  if (!sprite.glyph.empty()) {
    Add(pass, depth, Glyph(sprite.glyph, picture, Color::White(), angle));
    if (flash) {
      // The flash is a second copy of the picture blended additively over the first, so it
      // brightens only where the picture has pixels.
      DrawQuad lit = Glyph(sprite.glyph, picture, Color::White().WithAlpha(kFlashAlpha), angle);
      lit.additive = true;
      Add(pass, depth, std::move(lit));
    }
  }
  if (!sprite.badge.empty()) {
    // With a side of 100 the badge is centred 85 across and 15 down. It is given no angle, so it
    // stays upright at that corner while the picture tips over.
    const Vec2 corner{picture.x + side * 0.85f, picture.y + side * 0.15f};
    const float badge = RoundedSize(side * 0.36f);
    Add(pass, depth, Picture(DrawQuad::Picture::Circle, Around(corner, badge, badge), kBadgeBack));
    Add(pass, depth, Glyph(sprite.badge, Around(corner, badge * 0.75f, badge * 0.75f), Color::White()));
  }
}

void WorldListBuilder::AddGlow(const WorldGlow& glow) {
  const GameObject& object = glow.gameObject();
  const Vec3 position = object.transform().position();
  const std::optional<Vec3> at = Stand(position);
  if (!at) return;
  const float depth = at->z;
  const Vec2 centre{at->x, at->y};
  // At least one pixel, so a distant shot does not vanish.
  const float radius = std::max(1.0f, view_.ScreenLength(glow.radius, depth));
  if (!OnCanvas(Around(centre, 8 * radius, 8 * radius))) return;

  // The trail: smaller, fainter dots back along the flight.
  const auto* body = object.GetComponent<Rigidbody>();
  const Vec3 velocity = body ? body->velocity() : Vec3{};
  if (velocity.LengthSquared() > 0 && glow.trailSeconds > 0) {
    // From the farthest dot to the nearest, since they share the shot's depth and later ones cover
    // earlier ones. Going back along the trail the sizes are 0.8, 0.6 and 0.4 of the dot's, and
    // the alphas about 0.68, 0.42 and 0.15.
    for (int i = kTrailDots; i >= 1; --i) {
      const float back = static_cast<float>(i) / kTrailDots;
      if (const std::optional<Vec3> dot = Stand(position - velocity * (glow.trailSeconds * back))) {
        const float size = RoundedSize(2 * radius * (1 - 0.6f * back));
        Add(Pass::Standing, depth,
            Picture(DrawQuad::Picture::Circle, Around({dot->x, dot->y}, size, size), glow.color.WithAlpha(0.8f * (1 - back) + 0.15f)));
      }
    }
  }
  const float halo = RoundedSize(radius * kGlowReach);
  Add(Pass::Standing, depth, Picture(DrawQuad::Picture::Circle, Around(centre, halo, halo), glow.color.WithAlpha(0.5f)));
  // A hot centre, so the dot reads as light rather than paint.
  const Color core = Color::Lerp(glow.color, Color::White(), glow.shape == WorldGlow::Shape::Round ? 0.55f : 0.3f);
  if (glow.shape == WorldGlow::Shape::Round) {
    const float dot = RoundedSize(radius * 2);
    Add(Pass::Standing, depth, Picture(DrawQuad::Picture::Circle, Around(centre, dot, dot), core));
    return;
  }
  // A dark-edged diamond, unlike any round dot.
  for (const auto& [reach, color] : {std::pair{radius * 1.6f, kOutline}, std::pair{radius * 1.15f, core}}) {
    // The larger dark diamond goes in first and the core covers its middle, leaving a dark rim.
    DrawMesh diamond;
    for (Vec2 corner : {Vec2{0, -reach}, Vec2{reach, 0}, Vec2{0, reach}, Vec2{-reach, 0}})
      diamond.vertices.push_back({centre + corner, color});
    Add(Pass::Standing, depth, std::move(diamond));
  }
}

void WorldListBuilder::AddBurst(const WorldBurst& burst) {
  const float t = burst.Progress(now_);
  // Also skips a burst whose start still lies ahead of this frame's time.
  if (t < 0 || t >= 1) return;
  const Vec3 position = burst.transform().position();
  const std::optional<Vec3> at = Stand(position);
  if (!at) return;
  const float depth = at->z;
  // Fast at first and slowing down: halfway through the time the spread is already 0.75. The fade
  // runs evenly.
  const float spread = 1 - (1 - t) * (1 - t);
  const float fade = 1 - t;
  if (std::optional<Rect> ring = GroundEllipse(position, burst.radius * (0.25f + 0.75f * spread)))
    Add(Pass::Standing, depth, Picture(DrawQuad::Picture::Ring, *ring, burst.color.WithAlpha(fade)));
  if (t < 0.25f) {
    // The flash fills the first quarter of the burst, and its alpha of 0.6 * (1 - 4t) reaches zero
    // just as the quarter ends, so it does not cut off suddenly.
    const float flash = RoundedSize(view_.ScreenLength(burst.radius * 0.8f, depth));
    Add(Pass::Standing, depth,
        Picture(DrawQuad::Picture::Circle, Around({at->x, at->y}, flash, flash), burst.color.WithAlpha(0.6f * (1 - 4 * t)), true));
  }
  // With no sparks the loop does not run, so the division by their count is never reached. Eight
  // sparks stand 45 degrees apart.
  for (int i = 0; i < burst.sparks; ++i) {
    const float angle = 2 * kPi * i / burst.sparks;
    const Vec3 out{std::cos(angle), 0, std::sin(angle)};
    // Each spark rises 0.6 units by the middle of the burst and is back at its starting height at
    // the end.
    const Vec3 spark = position + out * (burst.radius * spread) + kUp * (0.6f * std::sin(kPi * t));
    if (const std::optional<Vec3> p = Stand(spark)) {
      const float size = RoundedSize(view_.ScreenLength(0.18f * (1 - 0.5f * t), p->z));
      // Sparks sort by their own depth, unlike the ring and flash, so those flying behind a nearby
      // object are covered by it.
      Add(Pass::Standing, p->z,
          Picture(DrawQuad::Picture::Circle, Around({p->x, p->y}, size, size), burst.color.WithAlpha(fade), true));
    }
  }
}

void WorldListBuilder::AddCanvas(const GameObject& root) {
  const Vec3 position = root.transform().position();
  const std::optional<Vec3> at = Stand(position);
  if (!at) return;
  // The whole interface uses the pixel scale and depth of its root, so it stays flat to the screen
  // and its parts keep the order in which they are added.
  AddCanvasNode(root.transform(), position, {at->x, at->y}, view_.ScreenLength(1, at->z), at->z, 1);
}

void WorldListBuilder::AddCanvasNode(const Transform& node, Vec3 rootPosition, Vec2 rootPixel, float pixelsPerUnit,
                                     float depth, float groupAlpha) {
  const GameObject& object = node.gameObject();
  if (!object.activeInHierarchy()) return;
  // The alpha is passed by value, so a group fades its own object and those below it but not its
  // siblings.
  for (const auto& component : object.components())
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) groupAlpha *= group->EffectiveAlpha();
  if (const auto* rect = object.GetComponent<RectTransform>()) {
    // World lengths from the root, y up.
    const Rect world = rect->WorldRect();
    const Vec2 middle = world.Centre();
    // Offsets from the root are world lengths: at 80 pixels a unit, a bar centred 1.5 above the
    // root lands 120 pixels higher on the screen.
    const Vec2 centre{rootPixel.x + (middle.x - rootPosition.x) * pixelsPerUnit,
                      rootPixel.y - (middle.y - rootPosition.y) * pixelsPerUnit};
    const Rect pixels = Around(centre, world.width * pixelsPerUnit, world.height * pixelsPerUnit);
    // Only this object's own graphics are skipped when it is off the canvas; its children are
    // still visited, as they can reach beyond it.
    if (OnCanvas(pixels)) {
      const Vec3 lossy = object.transform().lossyScale();
      for (const auto& component : object.components()) {
        if (!component->enabled() || component->IsDestroyRequested()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
          // The smaller of the two scales keeps corners from outgrowing the shorter direction of
          // an unevenly scaled image. Absolute values are taken because a mirrored object has a
          // negative scale.
          const float cornerScale = pixelsPerUnit * std::min(std::abs(lossy.x), std::abs(lossy.y));
          if (auto quad = ImageQuad(*image, pixels, cornerScale, groupAlpha, unknownNames_))
            Add(Pass::Bars, depth, std::move(*quad));
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
          if (auto label = TextLabel(*text, pixels, {world.width, world.height}, pixelsPerUnit, groupAlpha))
            Add(Pass::Bars, depth, std::move(*label));
        }
      }
    }
  }
  // Children follow their parent's graphics, so at the shared depth they are drawn over it.
  for (const Transform* child : node.children())
    AddCanvasNode(*child, rootPosition, rootPixel, pixelsPerUnit, depth, groupAlpha);
}
