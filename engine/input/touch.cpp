#include "engine/input/touch.h"

#include <algorithm>
#include <string>

#include "engine/runtime/log.h"

namespace engine {

Touch& Touch::Get() { return Engine::Current().Service<Touch>(); }

std::vector<Finger> Touch::fingers() const {
  std::vector<Finger> out;
  for (auto& [i, f] : fingers_) out.push_back(f);
  return out;
}

const Finger* Touch::FindFinger(int index) const {
  auto it = fingers_.find(index);
  return it == fingers_.end() ? nullptr : &it->second;
}

void Touch::Age() {
  float dt = Engine::Current().time().unscaledDeltaTime;
  for (auto& [i, f] : fingers_) {
    f.lastScreenPosition = f.screenPosition;
    f.down = f.up = false;
    f.age += dt;
  }
}

bool Touch::Apply(const Report& r) {
  const std::string which = "finger " + std::to_string(r.index);
  if (r.index < 0) {
    Log::Error("Touch: ignored a report for " + which + ": finger indices start at 0");
    return true;
  }
  auto it = fingers_.find(r.index);
  bool touching = it != fingers_.end() && !it->second.up;
  switch (r.kind) {
    case Kind::Down: {
      if (touching) {
        Log::Error("Touch: ignored the down of " + which + ", which is already down");
        return true;
      }
      // Lifted and put down again within one frame: the new touch starts next frame, so
      // that the first one is reported in full.
      if (it != fingers_.end()) return false;
      Finger f;
      f.index = r.index;
      f.screenPosition = f.lastScreenPosition = f.startScreenPosition = r.position;
      f.down = true;
      fingers_[r.index] = f;
      downs_.push_back(f);
      return true;
    }
    case Kind::Move:
      if (!touching) {
        Log::Error("Touch: ignored a move of " + which + ", which is not down");
        return true;
      }
      it->second.screenPosition = r.position;
      return true;
    case Kind::Up:
      if (!touching) {
        Log::Error("Touch: ignored the up of " + which + ", which is not down");
        return true;
      }
      it->second.screenPosition = r.position;
      it->second.up = true;
      return true;
  }
  return true;
}

void Touch::InputPhase() {
  Age();
  std::vector<Report> reports;
  reports.swap(queue_);  // handlers may queue reports: those wait for the next frame
  for (size_t k = 0; k < reports.size(); ++k)
    if (!Apply(reports[k])) {
      queue_.assign(reports.begin() + static_cast<long>(k), reports.end());
      break;
    }

  // Snapshots: handlers get a stable record even if reports are queued meanwhile.
  // Downs show the finger where it went down; later reports of this frame show in its update.
  std::vector<Finger> downs;
  downs.swap(downs_);
  std::sort(downs.begin(), downs.end(), [](const Finger& a, const Finger& b) { return a.index < b.index; });
  for (const Finger& f : downs) fingerDown_.Raise(f);
  for (auto& [i, f] : fingers_) {
    Finger copy = f;
    fingerUpdate_.Raise(copy);
  }
  for (auto& [i, f] : fingers_)
    if (f.up) {
      Finger copy = f;
      fingerUp_.Raise(copy);
    }
  std::erase_if(fingers_, [](const auto& kv) { return kv.second.up; });
}

}  // namespace engine
