/*
 * Builds a state graph from JSON, resolving names to hashes and pointers while loading so that
 * playing it needs no text lookups. Clips are read first, then states, which point at clips, then
 * transitions, which refer to states; each step relies on the one before being complete. The first
 * error stops the load with a message and no controller is returned, so a half-read graph does not
 * reach an animator.
 */
#include "engine/media/animator_controller.h"

#include "engine/media/animator.h"
#include "engine/runtime/assets.h"
#include "engine/runtime/json_reader.h"

namespace engine {

// The pointer leads into `states` and is valid only while that list does not change.
const AnimatorController::State* AnimatorController::FindState(int hash) const {
  for (const State& s : states)
    if (s.hash == hash) return &s;
  return nullptr;
}

namespace {

bool ReadStates(const nlohmann::json& j, AnimatorController& c, const std::string& where, std::string& err) {
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
    err = where + ": needs a non-empty 'states' list";
    return false;
  }
  for (auto& sj : j["states"]) {
    if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string()) {
      err = where + ": every state needs a 'name'";
      return false;
    }
    AnimatorController::State s;
    s.name = sj["name"].get<std::string>();
    s.hash = Animator::ParameterId(s.name);
    std::string at = where + ": state '" + s.name + "'";
    // "Any" is reserved for transitions. Comparing hashes rather than names also refuses two
    // different names that share a hash, which the graph could not tell apart.
    if (s.name == "Any" || c.FindState(s.hash)) {
      err = at + ": the name is taken";
      return false;
    }
    if (sj.contains("clip")) {
      // A 'clip' that is not a string is treated like an unknown name and gets the same error.
      auto it = sj["clip"].is_string() ? c.clips.find(sj["clip"].get<std::string>()) : c.clips.end();
      if (it == c.clips.end()) {
        err = at + ": 'clip' names no clip of this file";
        return false;
      }
      // Points into the controller's own map, whose entries stay put. The clip must not be erased
      // while the state exists, and a copied controller would still point at the clips of the one
      // it was copied from.
      s.clip = &it->second;
    }
    if (sj.contains("speed")) {
      if (!sj["speed"].is_number()) {
        err = at + ": 'speed' must be a number";
        return false;
      }
      s.speed = sj["speed"].get<float>();
    }
    c.states.push_back(s);
  }
  return true;
}

bool ReadTransitions(const nlohmann::json& j, AnimatorController& c, const std::string& where, std::string& err) {
  if (!j.contains("transitions")) return true;
  if (!j["transitions"].is_array()) {
    err = where + ": 'transitions' must be a list";
    return false;
  }
  size_t n = 0;
  for (auto& tj : j["transitions"]) {
    // Transitions have no names, so errors give their position, counted from 0.
    std::string at = where + ": transition " + std::to_string(n++);
    // Resolves one end of the transition. "Any" becomes 0 and is accepted only where `anyAllowed`
    // is true, so it can be a source but not a target. A missing key, a value that is not a string
    // and an unknown state all give false, and the caller reports them with one message.
    auto state = [&](const char* key, bool anyAllowed, int& out) {
      if (!tj.contains(key) || !tj[key].is_string()) return false;
      std::string name = tj[key].get<std::string>();
      if (anyAllowed && name == "Any") {
        out = 0;
        return true;
      }
      const auto* s = c.FindState(Animator::ParameterId(name));
      if (!s) return false;
      out = s->hash;
      return true;
    };
    AnimatorController::Transition t;
    if (!tj.is_object() || !state("from", true, t.from) || !state("to", false, t.to)) {
      err = at + ": 'from' and 'to' must name states of this file";
      return false;
    }
    if (tj.contains("bools")) {
      if (!tj["bools"].is_object()) {
        err = at + ": 'bools' must map parameter names to true or false";
        return false;
      }
      for (auto& [name, v] : tj["bools"].items()) {
        if (!v.is_boolean()) {
          err = at + ": bool '" + name + "' must be true or false";
          return false;
        }
        // Parameters are not declared anywhere in the file, so a misspelt name is not an error
        // here. GetBool reads a parameter that was never set as false, so a condition wanting
        // false then holds from the start.
        t.bools.emplace_back(Animator::ParameterId(name), v.get<bool>());
      }
    }
    if (tj.contains("trigger")) {
      if (!tj["trigger"].is_string()) {
        err = at + ": 'trigger' must be a parameter name";
        return false;
      }
      t.trigger = Animator::ParameterId(tj["trigger"].get<std::string>());
    }
    t.atEnd = tj.value("atEnd", false);
    // A transition without conditions would hold at once and be taken in the first update that
    // reaches it. An empty 'bools' object or an 'atEnd' of false counts as no condition.
    if (t.bools.empty() && t.trigger == 0 && !t.atEnd) {
      err = at + ": needs a condition ('bools', 'trigger' or 'atEnd')";
      return false;
    }
    c.transitions.push_back(std::move(t));
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& where,
                                                                 std::string& err) {
  if (!j.is_object()) {
    err = where + ": an animation graph must be an object";
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->path = where;
  if (j.contains("clips")) {
    if (!j["clips"].is_object()) {
      err = where + ": 'clips' must map names to clips";
      return nullptr;
    }
    for (auto& [name, cj] : j["clips"].items()) {
      AnimationClip clip;
      clip.name = name;
      // Keys missing from the clip's object leave the defaults in place: a length of 1 second,
      // looping.
      if (!AnimationClip::FromJson(cj, where + ": clip '" + name + "'", clip, err)) return nullptr;
      c->clips.emplace(name, std::move(clip));
    }
  }
  // The || fixes the order: transitions are read only after all states are in, so a transition may
  // name a state from anywhere in the list.
  if (!ReadStates(j, *c, where, err) || !ReadTransitions(j, *c, where, err)) return nullptr;
  return c;
}

// `path` also serves as the name in error messages and is kept as the controller's path. Each call
// reads the file again and makes a new controller; sharing one between animators is left to the
// caller.
std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& path, std::string& err) {
  auto file = Assets::Resolve(path, err);
  if (!file) return nullptr;
  auto text = Assets::ReadText(*file);
  if (!text) {
    err = "cannot read animation graph '" + path + "'";
    return nullptr;
  }
  nlohmann::json j;
  if (!JsonReader::Parse(path, *text, j, err)) return nullptr;
  return FromJson(j, path, err);
}

}  // namespace engine
