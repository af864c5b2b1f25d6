#pragma once
// An animation state graph, shared by every animator that names it: states that each play a
// clip, and transitions between them driven by the animator's bool parameters and triggers
// or by a clip reaching its end.
//
// Guarantees: transitions are tried in file order, those leaving the current state and those
// from "Any" alike; the first whose conditions all hold is taken, at most one per update; a
// trigger it names is consumed; an "Any" transition never re-enters its own target (so a held
// condition does not restart the state every frame). A bad file is refused whole with an
// error naming the file and the state, clip or transition.
//
// File (assets/animations/*.json):
//   {"clips": {"idle": {clip, see AnimationClip}},
//    "states": [{"name": "Idle", "clip": "idle", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Run", "bools": {"running": true}},
//                    {"from": "Any", "to": "Throw", "trigger": "fly"},
//                    {"from": "Throw", "to": "Fly", "atEnd": true}]}
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/animation_clip.h"

namespace engine {

class AnimatorController {
 public:
  struct State {
    std::string name;
    int hash = 0;
    const AnimationClip* clip = nullptr;  // may be null: a state that poses nothing
    float speed = 1;
  };
  struct Transition {
    int from = 0;        // state hash; 0 for any state
    int to = 0;
    std::vector<std::pair<int, bool>> bools;  // parameter hash, wanted value
    int trigger = 0;     // 0 for none
    bool atEnd = false;  // the current clip has played once through
  };

  std::string path;
  std::map<std::string, AnimationClip> clips;
  std::vector<State> states;
  std::vector<Transition> transitions;

  const State* FindState(int hash) const;

  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& where,
                                                      std::string& err);
  static std::shared_ptr<AnimatorController> LoadAsset(const std::string& path, std::string& err);
};

}  // namespace engine
