/*
 * Turns scene and template JSON into a detached set of game objects, in two phases. The first
 * walks the JSON, creating objects, filling the id table and decoding component settings; work
 * that has to wait, such as references, is queued in the shared load context. The second, Finish,
 * runs that queue once every id is known. A template placement re-enters the same walk under its
 * own id prefix, then lays its changes over the result. The first error stops the build, and the
 * caller's result is written only after both phases succeed.
 */
#include "engine/runtime/scene_loader.h"

#include <map>
#include <set>
#include <vector>

#include "engine/runtime/assets.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/json_reader.h"
#include "engine/runtime/project_settings.h"
#include "engine/runtime/template.h"
#include "engine/runtime/type_registry.h"

namespace engine {

namespace {

using nlohmann::json;

// A template file is read once per engine: levels place the same rigs and walls, and every
// load would read them again. Forgetting asset paths (a changed file) reads it anew.
std::shared_ptr<Template> KeptTemplate(const std::string& path, std::string& err) {
  // Without a current engine there is no cache to keep the template in, so the file is read
  // directly; within one build, templates_ still spares repeated reads.
  if (!Engine::CurrentOrNull()) return Template::LoadAsset(path, err);
  return detail::CachedAsset<Template>(path, err, /*keep=*/true);
}

// One build: every object made so far, the id table and the deferred references.
class Builder {
 public:
  // The lookup captures `this`, so a Builder must stay where it was constructed. It sees the id
  // table as it stands at the call: an id further down the file is found only once the walk has
  // passed it, which is why references wait for Finish.
  explicit Builder(std::string file) : file_(std::move(file)) {
    ctx_.findId = [this](const std::string& id) -> GameObject* {
      auto it = ids_.find(id);
      return it == ids_.end() ? nullptr : it->second;
    };
  }

  // `withId` false: the object's own "id" is not registered (a placed template's root, whose
  // placement names the instance).
  bool BuildObject(const json& j, GameObject* parent, const std::string& prefix, int depth, bool withId = true) {
    // Scene roots start at 0 and each child level adds 1. A placement hands its own depth on to
    // the template's root, so levels inside templates count towards the same limit.
    if (depth > 64) return Fail("", "objects nested deeper than 64 levels");
    if (!j.is_object()) return Fail("", "an object entry must be a JSON object, got " + JsonTypeName(j));
    if (j.contains("template")) return BuildPlacement(j, parent, prefix, depth, withId);
    static const std::set<std::string> known = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                                "scale", "surviveLoads", "components", "children"};
    // Each key looked up once: this runs for every object of every load.
    const auto nameIt = j.find("name");
    // A name of the wrong type is not refused yet: the object is first created under the fallback
    // name, so that the error can give its path.
    const bool named = nameIt != j.end() && nameIt->is_string();
    auto obj = std::make_unique<GameObject>(named ? nameIt->get<std::string>() : "GameObject");
    GameObject* o = obj.get();
    if (parent) o->transform().SetParent(&parent->transform(), false);
    // Stored before its children are built, which puts parents first in the list and lets
    // BuildPlacement find a template's root by index. From here out_ owns the object, so a failed
    // build frees it with the Builder.
    out_.objects.push_back(std::move(obj));
    if (!parent) out_.roots.push_back(o);
    std::string where = Path(o);
    for (auto& [k, v] : j.items())
      if (!known.count(k)) return Fail(where, "unknown key '" + k + "'");
    if (nameIt != j.end() && !named) return Fail(where, "'name' must be a string");
    if (!ApplyCommon(j, o, prefix, where, withId)) return false;
    if (const auto cs = j.find("components"); cs != j.end()) {
      if (!cs->is_array()) return Fail(where, "'components' must be a list");
      for (const json& c : *cs)
        if (!BuildComponent(c, o, prefix, where)) return false;
    }
    if (const auto ch = j.find("children"); ch != j.end()) {
      if (!ch->is_array()) return Fail(where, "'children' must be a list");
      for (const json& c : *ch)
        if (!BuildObject(c, o, prefix, depth + 1)) return false;
    }
    return true;
  }

  // Call once, after the walk. A walk error is reported first and no fix-up runs then, since the
  // id table may be incomplete.
  bool Finish(std::string& err) {
    if (!error_.empty()) {
      err = error_;
      return false;
    }
    // By index, each fix-up moved out first: resolving one may defer more (a binding's
    // fixed arguments), which grows the list.
    for (size_t i = 0; i < ctx_.fixups.size(); ++i) {
      LoadContext::Fixup f = std::move(ctx_.fixups[i]);
      // Points the context back at the setting the fix-up came from; otherwise it would still
      // describe the last one decoded, and anything deferred from here would be tied to that.
      ctx_.key = f.key;
      ctx_.where = f.where;
      std::string e;
      if (!f.fix(e)) {
        err = file_ + ": " + f.where + ": " + e;
        return false;
      }
    }
    return true;
  }

  SceneLoader::Result& result() { return out_; }
  const std::string& error() const { return error_; }

 private:
  // Puts the placing file in front of an error that is already set, where Fail would keep the old
  // text. Call it after file_ is restored. Each nesting level adds one part: `level.json: template
  // placement "prefabs/rig.json": prefabs/rig.json: object 'Rig': unknown key 'x'`.
  bool Placed(const std::string& where) {
    error_ = file_ + ": " + where + ": " + error_;
    return false;
  }

  // Keeps the first error, the one closest to the cause. It returns false so that callers can
  // record and leave in one statement.
  bool Fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + (where.empty() ? "" : where + ": ") + what;
    return false;
  }

  // Names an object by its ancestors, outermost first, as in `object 'Rig/Arm/Tip'`. The walk goes
  // upwards, so names are gathered first and joined in reverse.
  static std::string Path(GameObject* o) {
    std::vector<const std::string*> names;
    // 9 covers the opening `object '` (8 characters) and the closing quote. Each name adds its
    // length and a slash, one slash more than needed: 'Rig/Tip' reserves 9 + 4 + 4 = 17 for 16
    // characters.
    size_t size = 9;
    for (GameObject* a = o; a; a = a->parentObject()) {
      names.push_back(&a->name());
      size += a->name().size() + 1;
    }
    std::string p;
    p.reserve(size);
    p += "object '";
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      if (it != names.rbegin()) p += '/';
      p += **it;
    }
    p += '\'';
    return p;
  }

  // Ids are unique per build after prefixing: "tip" under prefix "rig/" becomes "rig/tip", so two
  // placements of one template do not clash as long as their prefixes differ. An object without an
  // id is fine, but no "@" reference can reach it.
  bool RegisterId(const json& j, GameObject* o, const std::string& prefix, const std::string& where) {
    if (!j.contains("id")) return true;
    if (!j["id"].is_string() || j["id"].get<std::string>().empty()) return Fail(where, "'id' must be a non-empty string");
    std::string id = prefix + j["id"].get<std::string>();
    if (!ids_.emplace(id, o).second) return Fail(where, "duplicate id '" + id + "'");
    return true;
  }

  // Name, tag, layer, active flag and pose: shared by objects, placements and overrides.
  bool ApplyCommon(const json& j, GameObject* o, const std::string& prefix, const std::string& where,
                   bool withId = true) {
    if (withId && !RegisterId(j, o, prefix, where)) return false;
    // Pose values are decoded with a throwaway context, which leaves the current setting and the
    // queued fix-ups in ctx_ alone.
    LoadContext none;
    std::string e;
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return Fail(where, "'tag' must be a string");
      o->SetTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      const json& l = j["layer"];
      // Accepts a layer name or a whole number. Any other type becomes -1 and fails the range
      // check below, as 32 does; 3.0 is refused too, because JSON reads it as a float.
      long long idx = l.is_string() ? ProjectSettings::Get().LayerIndex(l.get<std::string>())
                                    : (l.is_number_integer() ? l.get<long long>() : -1);
      if (idx < 0 || idx > 31) return Fail(where, "unknown layer " + l.dump());
      o->SetLayer(static_cast<int>(idx));
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail(where, "'active' must be true or false");
      o->SetActive(j["active"].get<bool>());
    }
    if (j.contains("surviveLoads")) {
      if (!j["surviveLoads"].is_boolean()) return Fail(where, "'surviveLoads' must be true or false");
      // The mark can only be added. A placement or override saying false does not remove it from
      // an object whose template said true.
      if (j["surviveLoads"].get<bool>()) o->MarkSurvivesLoads();
    }
    Vec3 v;
    Quat q;
    if (j.contains("position")) {
      if (!FieldCodec<Vec3>::Decode(j["position"], v, none, e)) return Fail(where, "'position': " + e);
      o->transform().SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
      if (!FieldCodec<Quat>::Decode(j["rotation"], q, none, e)) return Fail(where, "'rotation': " + e);
      o->transform().SetLocalRotation(q);
    }
    if (j.contains("scale")) {
      if (!FieldCodec<Vec3>::Decode(j["scale"], v, none, e)) return Fail(where, "'scale': " + e);
      // A zero axis flattens colliders and children beyond repair (their inverse is infinite).
      if (v.x == 0 || v.y == 0 || v.z == 0) return Fail(where, "'scale': no axis may be zero");
      o->transform().SetLocalScale(v);
    }
    return true;
  }

  bool BuildComponent(const json& c, GameObject* o, const std::string& prefix, const std::string& where) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return Fail(where, "a component needs a \"type\" string");
    std::string type = c["type"].get<std::string>();
    std::string at = where + ": component '" + type + "'";
    for (auto& [k, v] : c.items())
      if (k != "type" && k != "settings" && k != "enabled" && k != "id") return Fail(at, "unknown key '" + k + "'");
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) return Fail(where, "unknown component type '" + type + "'");
    // Attached before its settings are decoded, so the object already owns the component if a
    // setting fails, and later overrides can find it among the object's components.
    Component* comp = o->AddComponent(info->create(), info);
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) return Fail(at, "'enabled' must be true or false");
      comp->SetEnabled(c["enabled"].get<bool>());
    }
    if (c.contains("settings")) return ApplySettings(c["settings"], *comp, *info, prefix, at);
    return true;
  }

  // Serves both a component's own settings and a placement's overrides, so one field may be set
  // twice in a build. Fields that are not mentioned keep their current value. `prefix` is the id
  // prefix under which references in these settings are looked up first.
  bool ApplySettings(const json& s, Component& comp, const TypeInfo& info, const std::string& prefix,
                     const std::string& at) {
    if (!s.is_object()) return Fail(at, "'settings' must be an object");
    void* self = info.self(comp);
    for (auto& [k, v] : s.items()) {
      const FieldInfo* f = info.FindField(k);
      if (!f) return Fail(at, "unknown setting '" + k + "'");
      // The context must describe this setting before it is decoded, because errors and deferred
      // work take their location from it.
      ctx_.where.assign(at).append(": setting '").append(k).append("'");  // keeps its buffer
      ctx_.idPrefix = prefix;
      ctx_.BeginSetting(f->address(self));
      std::string e;
      if (!f->set(self, v, ctx_, e)) return Fail(ctx_.where, e);
    }
    return true;
  }

  // `withId` false: the placement's "id" is passed over, as an object's is (a template whose
  // root places another template); the instance is then unnamed.
  bool BuildPlacement(const json& j, GameObject* parent, const std::string& prefix, int depth, bool withId) {
    // Dumped rather than read as a string, so the message also works when "template" has the wrong
    // type, which is checked only further down.
    std::string where = "template placement " + j["template"].dump();
    static const std::set<std::string> known = {"template", "id", "name", "tag", "layer", "active",
                                                "position", "rotation", "scale", "surviveLoads", "overrides"};
    for (auto& [k, v] : j.items())
      if (!known.count(k)) return Fail(where, "unknown key '" + k + "'");
    if (!j["template"].is_string()) return Fail(where, "'template' must be a path");
    std::string e;
    // Read each template file once per build: a level places the same one many times.
    auto& t = templates_[j["template"].get<std::string>()];
    // `t` refers into templates_. Nested placements may insert into that map while this one is
    // being built, which is fine because std::map keeps references to its elements valid.
    if (!t) t = KeptTemplate(j["template"].get<std::string>(), e);
    if (!t) return Fail(where, e);
    // Stops templates that place themselves. The object depth alone would not: a template whose
    // root is itself a placement recurses without adding a level. Sixteen nested placements pass
    // and the seventeenth fails; the counter is not wound back then, as the build is over.
    if (++templateDepth_ > 16) return Fail(where, "templates nested deeper than 16 levels");
    // An id that is not a string counts as missing here; ApplyCommon refuses it later, when the
    // placement's own id is registered.
    std::string placementId = withId && j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
    // The prefix for everything inside: id "gun" placed under "rig/" gives "rig/gun/", and without
    // an id it gives "rig/#1/". The number runs through the whole build, so two unnamed placements
    // never share a prefix.
    std::string inner = prefix + (placementId.empty() ? "#" + std::to_string(++anonymous_) : placementId) + "/";
    size_t first = out_.objects.size();
    std::string savedFile = file_;
    // Errors inside the template should name its file. The name is put back before the result is
    // looked at, so later errors name the placing file again.
    file_ = t->path();
    // The placement's id names the instance, not the template's own.
    bool ok = BuildObject(t->root(), parent, inner, depth, false);
    file_ = savedFile;
    --templateDepth_;
    // The template's own error names its file; say which scene placed it, too.
    if (!ok) return Placed(where);
    // The first object added since `first` was noted is the template's root, even if that root
    // came from another template. It already has the template's values, so whatever is applied now
    // wins. Its id is registered under the outer prefix: the instance is "rig", its contents
    // "rig/...".
    GameObject* o = out_.objects[first].get();
    if (j.contains("name")) {
      if (!j["name"].is_string()) return Fail(where, "'name' must be a string");
      o->SetName(j["name"].get<std::string>());
    }
    // The common keys only: "template", "overrides" and "name" are not among them.
    if (!ApplyCommon(j, o, prefix, Path(o), withId)) return false;
    // Last, because overrides address children and components that must exist by now. They get the
    // inner prefix, so "@tip" in an override tries the instance's own "tip" first.
    if (j.contains("overrides")) return ApplyOverrides(j["overrides"], o, inner);
    return true;
  }

  bool ApplyOverrides(const json& ov, GameObject* root, const std::string& inner) {
    if (!ov.is_object()) return Fail(Path(root), "'overrides' must map child paths to changes");
    for (auto& [path, change] : ov.items()) {
      GameObject* target = root;
      if (!path.empty()) {
        // Paths start below the root, so renaming the instance does not change them.
        Transform* t = root->transform().Find(path);
        if (!t) return Fail(Path(root), "override of missing child '" + path + "'");
        target = &t->gameObject();
      }
      std::string where = Path(target);
      if (!change.is_object()) return Fail(where, "an override must be an object");
      for (auto& [k, v] : change.items())
        if (k == "id" || k == "components" || k == "children") return Fail(where, "cannot override '" + k + "'");
      // "settings" is not a common key: the change itself serves.
      if (!ApplyCommon(change, target, inner, where)) return false;
      if (!change.contains("settings")) continue;
      if (!change["settings"].is_object()) return Fail(where, "override 'settings' must map types to settings");
      for (auto& [type, settings] : change["settings"].items()) {
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        Component* comp = nullptr;
        // The loop does not stop at a match: with two components of one type, the last is changed.
        // For an unknown type `info` is null and the check below refuses it, whatever the loop
        // found.
        for (auto& c : target->components())
          if (c->type() == info) comp = c.get();
        if (!info || !comp) return Fail(where, "override of missing component '" + type + "'");
        if (!ApplySettings(settings, *comp, *info, inner, where + ": component '" + type + "'")) return false;
      }
    }
    return true;
  }

  // The file that messages name: the scene's, or a template's while its contents are being built.
  std::string file_;
  // Empty as long as the walk has succeeded.
  std::string error_;
  LoadContext ctx_;
  // Keyed by the full prefixed id. The pointers are borrowed from out_.
  std::map<std::string, GameObject*> ids_;
  std::map<std::string, std::shared_ptr<Template>> templates_;
  SceneLoader::Result out_;
  int templateDepth_ = 0;
  int anonymous_ = 0;
};

}  // namespace

namespace detail {

// Checks the form and strips the "@" without looking anything up: "@rig/tip" gives "rig/tip",
// while a lone "@" is refused.
bool ResolveRefString(const nlohmann::json& j, std::string& id, std::string& err) {
  if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@') {
    err = "expected a reference \"@id\", got " + (j.is_string() ? "\"" + j.get<std::string>() + "\"" : JsonTypeName(j));
    return false;
  }
  id = j.get<std::string>().substr(1);
  return true;
}

// The reverse of a reference lookup. A null object and an object without an id both fail, with
// different messages, and `out` is then left untouched.
bool EncodeObjectRef(const GameObject* o, nlohmann::json& out, EncodeContext& ctx, std::string& err) {
  std::string id = o && ctx.idOf ? ctx.idOf(o) : "";
  if (id.empty()) {
    err = o ? "object '" + o->name() + "' has no id to refer to it by" : "the referenced object is gone";
    return false;
  }
  out = "@" + id;
  return true;
}

// Tries the template's own ids before those of the whole scene: "tip" under "rig/" looks for
// "rig/tip", then "tip". The levels between are not tried, so from "rig/gun/" the same id does not
// reach "rig/tip". Null if neither exists.
GameObject* FindReferenced(LoadContext& ctx, const std::string& prefix, const std::string& id) {
  if (!prefix.empty())
    if (GameObject* o = ctx.findId(prefix + id)) return o;
  return ctx.findId(id);
}

}  // namespace detail

bool SceneLoader::BuildSceneFile(const std::string& path, Result& out, std::string& err) {
  auto full = Assets::Resolve(path, err);
  if (!full) {
    err = path + ": " + err;
    return false;
  }
  nlohmann::json j;
  if (!JsonReader::ReadFile(*full, path, j, err)) return false;
  return BuildSceneJson(path, j, out, err);
}

// The error from a failed object stays in the builder; the loop just stops, and Finish reports it.
bool SceneLoader::BuildSceneJson(const std::string& file, const nlohmann::json& scene, Result& out, std::string& err) {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    err = file + ": a scene is {\"objects\": [...]}";
    return false;
  }
  for (auto& [k, v] : scene.items())
    if (k != "objects" && k != "name" && k != "notes" && k != "demo" && k != "lose") {
      err = file + ": unknown key '" + k + "'";
      return false;
    }
  Builder b(file);
  for (const auto& o : scene["objects"])
    if (!b.BuildObject(o, nullptr, "", 0)) break;
  if (!b.Finish(err)) return false;
  // Moving the lists does not move the objects, so the root pointers and resolved references stay
  // valid.
  out = std::move(b.result());
  return true;
}

// The result of BuildObject can be dropped because Finish returns its error. Unlike in a
// placement, the root's own id is registered here, without a prefix.
bool SceneLoader::BuildTemplate(const Template& t, Result& out, std::string& err) {
  Builder b(t.path());
  b.BuildObject(t.root(), nullptr, "", 0);
  if (!b.Finish(err)) return false;
  out = std::move(b.result());
  return true;
}

// Only the outer shape is checked here; keys and values are checked each time the template is
// built.
std::shared_ptr<Template> Template::LoadAsset(const std::string& path, std::string& err) {
  auto full = Assets::Resolve(path, err);
  if (!full) return nullptr;
  nlohmann::json j;
  if (!JsonReader::ReadFile(*full, path, j, err)) return nullptr;
  if (!j.is_object()) {
    err = path + ": a template is one object";
    return nullptr;
  }
  return std::make_shared<Template>(path, std::move(j));
}

}  // namespace engine
