/*
 * Turns a level into plain shapes, symbols and paths that a drawing back end can render without
 * knowing the engine. GatherLevelPicture reads the title and notes from the scene file, loads the
 * scene once without playing it to collect the layout, then plays the winning recording and notes
 * the grapple's aim at each throw. The back end is reached through the slot in LevelDrawer, and it
 * shares the symbol names with SymbolOfType.
 */
#include "app/tools/level_picture.h"

#include <map>

#include "app/game_session.h"
#include "app/level_demo.h"
#include "engine/physics/collider.h"
#include "engine/runtime/project_settings.h"
#include "engine/runtime/type_registry.h"
#include "game/grapple/grapple_shooter.h"

namespace app {

namespace {

// Drops z, as the picture is a view along that axis.
engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

PictureShape ShapeOf(const engine::Collider& c) {
  const engine::WorldShape w = c.worldShape();
  PictureShape s;
  s.layer = c.gameObject().layer();
  s.layerName = engine::ProjectSettings::Get().LayerName(s.layer);
  s.trigger = c.isTrigger;
  if (w.kind == engine::ShapeKind::Box) {
    s.kind = PictureShape::Box;
    // Each axis is scaled to reach from the centre to a side, so rotation is kept. The corners
    // then go round the outline: an unturned box with half extents 2 and 1 at the origin gives
    // (-2, -1), (2, -1), (2, 1), (-2, 1).
    const engine::Vec3 x = w.axes[0] * w.halfExtents.x, y = w.axes[1] * w.halfExtents.y;
    const engine::Vec3 c0 = w.center;
    s.corners[0] = Flat(c0 - x - y);
    s.corners[1] = Flat(c0 + x - y);
    s.corners[2] = Flat(c0 + x + y);
    s.corners[3] = Flat(c0 - x + y);
  } else if (w.kind == engine::ShapeKind::Sphere) {
    s.kind = PictureShape::Circle;
    s.a = Flat(w.center);
    s.radius = w.radius;
  } else {
    // Whatever is neither box nor sphere is treated as a capsule; a new shape kind needs its own
    // branch before this one.
    s.kind = PictureShape::Capsule;
    s.a = Flat(w.SegmentA());
    s.b = Flat(w.SegmentB());
    s.radius = w.radius;
  }
  return s;
}

// Adds a shape for each enabled collider and a symbol for each component whose type has one, so
// one object can yield several of both.
void GatherLayout(engine::Engine& e, LevelPicture& out) {
  for (auto& obj : e.objects()) {
    if (!obj->inWorld() || obj->destroyed() || !obj->activeInHierarchy()) continue;
    // The first object tagged "Finish" sets the line; later ones are ignored.
    if (obj->CompareTag("Finish") && !out.hasFinish) {
      out.hasFinish = true;
      out.finishX = obj->transform().position().x;
    }
    for (auto& c : obj->components()) {
      if (auto* col = dynamic_cast<engine::Collider*>(c.get()); col && col->enabled())
        out.shapes.push_back(ShapeOf(*col));
      if (!c->type()) continue;
      if (const char* kind = SymbolOfType(c->type()->name)) {
        engine::Vec3 p = obj->transform().position();
        float size = 1;
        // With a collider the symbol sits at the centre of its bounds and takes the larger side as
        // its size, at least 0.6: bounds of 1 by 1.8 give 1.8. Without one it keeps the object's
        // position and size 1.
        if (auto* col = obj->GetComponentInChildren<engine::Collider>()) {
          engine::Bounds b = col->bounds();
          p = b.center;
          size = std::max(0.6f, std::max(b.size().x, b.size().y));
        }
        out.symbols.push_back({kind, Flat(p), size, obj->name()});
      }
    }
  }
}

}  // namespace

// Maps a component's type name to the kind that DrawSymbol compares against, so a new kind has to
// be added in both places. Null means the component gets no symbol.
const char* SymbolOfType(const std::string& t) {
  static const std::map<std::string, const char*> kinds = {
      {"GrappleShooter", "player"},      {"Enemy", "enemy"},   {"Bomb", "bomb"},
      {"Key", "key"},                    {"Unlockable", "lock"}, {"LayeredFraggedGate", "gate"},
      {"FraggedObject", "fragments"},    {"PickupItem", "pickup"}, {"ChasePlayerInView", "chaser"}};
  auto it = kinds.find(t);
  return it == kinds.end() ? nullptr : it->second;
}

// Returns a reference so that a back end can store its function here. It holds null until one
// does, so callers have to test it before the call.
DrawLevelsFn& LevelDrawer() {
  static DrawLevelsFn fn = nullptr;
  return fn;
}

// Returns false with err set if the scene cannot be found, read or loaded; `out` may then be
// partly filled.
bool GatherLevelPicture(const std::filesystem::path& assetsRoot, int level, LevelPicture& out, std::string& err) {
  LevelDemo demo(assetsRoot);
  out.level = level;
  out.scene = demo.ScenePath(level, err);
  if (out.scene.empty()) return false;
  nlohmann::json scene;
  if (!demo.ReadScene(level, scene, err)) return false;
  out.title = scene.is_object() ? scene.value("name", out.scene) : out.scene;
  out.notes = scene.is_object() && scene.contains("notes") && scene["notes"].is_string() ? scene["notes"].get<std::string>() : "";
  {
    // The layout as authored, before anything moves.
    SessionOptions o;
    o.assetsRoot = demo.assetsRoot();
    o.sdk = "hostless";
    // The enclosing braces end this session before the recording is loaded and played below.
    GameSession session(o);
    if (!session.Start(err) || !session.engine().LoadSceneNow(level + 1, err)) return false;
    GatherLayout(session.engine(), out);
  }
  // The paths: at each throw (its "shoot" sound) the grapple's aim as it stands.
  if (!demo.Load(level, err, LevelDemo::Line::Win, false)) return true;  // the scene loaded above
  demo.Play([&](const nlohmann::json& e) {
    if (e["type"] != "sound" || e.value("clip", "") != "shoot") return;
    GrappleShooter* s = GrappleShooter::Instance();
    // Skips the throw if there is no shooter, or if either end of its line is missing.
    if (!s || !s->origin || !s->grapple) return;
    PicturePath p;
    // The points run from origin through the bounces to the grapple, so two bounces make four
    // points. The bounces are stored a second time because they get rings of their own.
    p.points.push_back(Flat(s->origin->transform().position()));
    for (auto& b : s->points) {
      p.points.push_back(Flat(b));
      p.bounces.push_back(Flat(b));
    }
    p.points.push_back(Flat(s->grapple->transform().position()));
    p.hooked = s->lastHit;
    out.paths.push_back(std::move(p));
  });
  return true;
}

}  // namespace app
