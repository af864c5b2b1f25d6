/*
 * Turns parameter and trigger changes from game code into poses on a hierarchy of objects. Setters
 * only store values and record the call; Animate, run once per phase, acts on them by choosing the
 * state, advancing its time, posing the bones and then running the IK callbacks. Layer 0 alone
 * follows the controller's graph and poses the rig; higher layers just count time. Bones are
 * looked up by path once and cached with their rest pose, and the per-clip lists point into that
 * cache, so its entries must outlive the lists.
 */
#include "engine/media/animator.h"

#include <cmath>
#include <cstring>
#include <map>

#include "engine/media/animation_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(Animator) {
  t.Field("controller", &Animator::controller)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("stateLength", &Animator::stateLength)
      .Field("layerCount", &Animator::layerCount)
      .Field("ikPass", &Animator::ikPass);
}

namespace {
// Names by hash, one table per engine; hashes made while no engine ran (static set-up) are
// in the process table, which is also searched.
struct HashNameTable {
  std::map<int, std::string> names;
};
std::map<int, std::string>& HashNames() { return PerEngine<HashNameTable>().names; }
// Starts at 1 because an order of 0 marks an animator that Ensure has not set up yet.
long nextOrder = 1;

// Compares bytes, which is stricter than ==: 0 and -0 count as different, costing at most a
// needless write. T must be trivially copyable and free of padding.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

int Animator::ParameterId(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    // Each byte is mixed in before the multiply, as FNV-1a demands; swapping the two steps would
    // change the hashes. Unsigned arithmetic lets the product wrap.
    h ^= c;
    h *= 16777619u;
  }
  int hash = static_cast<int>(h);
  // emplace keeps the first name stored for a hash, so a later name that collides with it does not
  // replace it.
  HashNames().emplace(hash, std::string(name));
  return hash;
}

std::string Animator::HashName(int hash) {
  for (auto* table : {&HashNames(), &ProcessStore().Get<HashNameTable>().names}) {
    auto it = table->find(hash);
    if (it != table->end()) return it->second;
  }
  return "#" + std::to_string(hash);
}

void Animator::Record(Call c) {
  // With no engine running the frame stays 0.
  if (Engine* e = Engine::CurrentOrNull()) c.frame = e->time().frameCount;
  calls_.push_back(c);
}

void Animator::SetBool(int hash, bool value) {
  bools_[hash] = value;
  Record({Call::Kind::SetBool, hash, value});
}

bool Animator::GetBool(int hash) const {
  auto it = bools_.find(hash);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(int hash) {
  triggers_[hash] = true;
  Record({Call::Kind::SetTrigger, hash});
}

void Animator::ResetTrigger(int hash) {
  triggers_[hash] = false;
  Record({Call::Kind::ResetTrigger, hash});
}

bool Animator::IsTriggerSet(int hash) const {
  auto it = triggers_.find(hash);
  return it != triggers_.end() && it->second;
}

void Animator::OnCreate() { Ensure(); }

// Does its work once, whether OnCreate, Play or Animate gets here first. A later change of
// layerCount or defaultState therefore does not resize or restart the states.
void Animator::Ensure() {
  if (order_ != 0) return;
  order_ = nextOrder++;
  if (layerCount < 1) layerCount = 1;
  states_.assign(static_cast<size_t>(layerCount), {});
  int h = ParameterId(defaultState);
  // front() needs a controller with at least one state; AnimatorController::FromJson refuses an
  // empty list.
  if (controller && !controller->FindState(h)) h = controller->states.front().hash;
  for (auto& s : states_) s.shortNameHash = s.fullPathHash = h;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  Ensure();
  // Layer -1 means the first layer, as the state is looked up there.
  int l = layer < 0 ? 0 : layer;
  // Recorded before the range check and with the layer as passed, so the record shows -1, and also
  // calls that name a layer that does not exist.
  Record({Call::Kind::Play, stateHash, false, layer, normalizedTime});
  if (l >= static_cast<int>(states_.size())) return;
  AnimatorStateInfo& s = states_[static_cast<size_t>(l)];
  // Switching state restarts its time, while playing the current state again with a negative
  // normalizedTime lets it run on.
  if (s.shortNameHash != stateHash) s.normalizedTime = 0;
  s.shortNameHash = s.fullPathHash = stateHash;
  if (normalizedTime >= 0) s.normalizedTime = normalizedTime;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // An unknown layer, or a call before Ensure has made the states, yields a default info with hash
  // 0.
  if (layer < 0 || layer >= static_cast<int>(states_.size())) return {};
  return states_[static_cast<size_t>(layer)];
}

void Animator::SetIKPosition(LimbGoal g, Vec3 p) { goals_[Index(g)].position = p; }
void Animator::SetIKPositionWeight(LimbGoal g, float w) { goals_[Index(g)].positionWeight = Clamp01(w); }
void Animator::SetIKRotation(LimbGoal g, Quat q) { goals_[Index(g)].rotation = q; }
void Animator::SetIKRotationWeight(LimbGoal g, float w) { goals_[Index(g)].rotationWeight = Clamp01(w); }

void Animator::Animate(float dt) {
  Ensure();
  if (controller) {
    TakeTransition();
    AnimatorStateInfo& s = states_[0];
    const AnimatorController::State* state = controller->FindState(s.shortNameHash);
    // A state without a clip is timed by stateLength, so an atEnd transition can still leave it.
    float length = state && state->clip ? state->clip->length : stateLength;
    // Time is counted in passes of the clip and is not wrapped: dt 0.5, speed 1, state speed 2 and
    // length 4 add 0.25. Passing 1 is what atEnd waits for.
    if (length > 0) s.normalizedTime += dt * speed * (state ? state->speed : 1.f) / length;
    for (size_t l = 1; l < states_.size(); ++l)
      if (stateLength > 0) states_[l].normalizedTime += dt * speed / stateLength;
    PoseRig();
  } else if (stateLength > 0) {
    for (auto& s : states_) s.normalizedTime += dt * speed / stateLength;
  }
  if (!ikPass) return;
  ++ikPassCount_;
  for (int layer = 0; layer < layerCount; ++layer) {
    // A copy of the list: a callback may add or remove components. Components that keep
    // the default hook are left out, and most objects then need no copy at all.
    std::vector<Ref<Component>> targets;
    for (auto& c : gameObject().components())
      if (!c->skipsAnimatorIK()) targets.emplace_back(c.get());
    for (auto& r : targets) {
      Component* c = r.get();
      // Checked again for each target, since an earlier callback may have destroyed or disabled
      // it.
      if (!c || !c->enabledAndActive()) continue;
      Engine::Guard("OnAnimatorIK", c, [c, layer] { c->OnAnimatorIK(layer); });
    }
  }
}

void Animator::TakeTransition() {
  AnimatorStateInfo& s = states_[0];
  for (const AnimatorController::Transition& t : controller->transitions) {
    if (t.from != 0 && t.from != s.shortNameHash) continue;
    if (t.from == 0 && t.to == s.shortNameHash) continue;
    bool holds = true;
    for (auto [hash, want] : t.bools) holds = holds && GetBool(hash) == want;
    if (t.trigger != 0) holds = holds && IsTriggerSet(t.trigger);
    if (t.atEnd) holds = holds && s.normalizedTime >= 1;
    if (!holds) continue;
    // The trigger is cleared only once all conditions hold, so one set too early waits for its
    // transition. When two transitions share a trigger, the first to be taken uses it up.
    if (t.trigger != 0) triggers_[t.trigger] = false;
    s.shortNameHash = s.fullPathHash = t.to;
    s.normalizedTime = 0;
    return;
  }
}

GameObject* Animator::Bone(const std::string& path) {
  BoundBone* b = Bind(path);
  return b ? b->object.get() : nullptr;
}

// Walks the path one name at a time, taking the first child that matches: "Pelvis/Spine" looks for
// Pelvis under this object, then Spine under Pelvis. The rest pose is whatever the bone has at
// that moment, so binding must come before the first pose is written.
Animator::BoundBone* Animator::Bind(const std::string& path) {
  auto it = bones_.find(path);
  // Misses are cached too, so a bone that was absent at first is not searched for again, even if
  // it is added later. A bone destroyed since also gives null.
  if (it != bones_.end()) return it->second.object ? &it->second : nullptr;
  GameObject* at = &gameObject();
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t end = path.find('/', start);
    std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    GameObject* next = nullptr;
    for (Transform* ch : at->transform().children())
      if (ch->gameObject().name() == name) {
        next = &ch->gameObject();
        break;
      }
    at = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Map entries do not move when others are inserted, which keeps the pointers held in curveBones_
  // valid.
  BoundBone& b = bones_[path];
  if (at) b = {Ref<GameObject>(at), at->transform().localPosition(), at->transform().localRotation(), {}, {}};
  return at ? &b : nullptr;
}

const std::vector<Animator::BoundBone*>& Animator::CurveBones(const AnimationClip& clip) {
  // The lists are keyed by clip address, which means nothing under another controller, so a change
  // of controller drops them. The bones and their rest poses stay.
  if (curveBonesFor_ != controller.get()) {
    curveBones_.clear();
    curveBonesFor_ = controller.get();
  }
  for (auto& [c, list] : curveBones_)
    if (c == &clip) return list;
  std::vector<BoundBone*> list;
  list.reserve(clip.curves.size());
  for (const AnimationCurve& curve : clip.curves) list.push_back(Bind(curve.bone));
  curveBones_.emplace_back(&clip, std::move(list));
  // The reference lasts only until another clip's list is added, as that may move the vector's
  // elements.
  return curveBones_.back().second;
}

void Animator::PoseRig() {
  // Bind every bone any clip moves, so a state that leaves a bone alone puts it back at rest.
  if (bones_.empty())
    for (auto& [name, clip] : controller->clips)
      for (auto& curve : clip.curves) Bind(curve.bone);
  const AnimatorStateInfo& s = states_[0];
  const AnimatorController::State* state = controller->FindState(s.shortNameHash);
  const AnimationClip* clip = state ? state->clip : nullptr;
  const std::vector<BoundBone*>* curveBones = clip ? &CurveBones(*clip) : nullptr;
  // Rest pose, then the curves on top, the last curve of a bone's property winning; each
  // transform is written once per property.
  for (auto& [path, b] : bones_) {
    b.posedPosition = b.restPosition;
    b.posedRotation = b.restRotation;
  }
  if (clip) {
    // Turns passes back into seconds: 1.25 passes of a 2 second clip are 2.5, which wraps to 0.5
    // when looping and holds at 2 otherwise.
    float t = clip->ClipTime(s.normalizedTime * clip->length);
    for (size_t i = 0; i < clip->curves.size(); ++i) {
      BoundBone* b = (*curveBones)[i];
      if (!b || !b->object) continue;
      const AnimationCurve& curve = clip->curves[i];
      // Both kinds start from the rest pose, not from the bone's current pose, so offsets do not
      // pile up from frame to frame.
      if (curve.property == AnimationCurve::Property::Rotation)
        b->posedRotation = b->restRotation * curve.SampleRotation(t);
      else
        b->posedPosition = b->restPosition + curve.SamplePosition(t);
    }
  }
  for (auto& [path, b] : bones_)
    if (GameObject* o = b.object.get()) {
      // A bone already in its pose is not stamped: what follows transforms (the physics
      // step) then has nothing to update for it.
      Transform& tr = o->transform();
      if (!SameBits(tr.localPosition(), b.posedPosition)) tr.SetLocalPosition(b.posedPosition);
      if (!SameBits(tr.localRotation(), b.posedRotation.Normalized())) tr.SetLocalRotation(b.posedRotation);
    }
}

void Animator::OnEnable() { Engine::Current().Service<AnimationSystem>().Register(*this); }
void Animator::OnDisable() {
  // Both lookups may give null, so disabling also works with no engine or no animation system;
  // there is then no list to leave.
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* s = e->FindService<AnimationSystem>()) s->Unregister(*this);
}

}  // namespace engine
