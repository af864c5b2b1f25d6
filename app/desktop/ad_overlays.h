#pragma once
// What the channel SDK's test mode shows on a desktop where a phone would show ads: each
// overlay follows the host messages it answers, read from the engine's trace.
//   banner        shown by "show banner" (4), hidden by "hide banner" (14): a strip at the bottom
//   interstitial  shown by "show interstitial" (3): a full-screen card with a close button
//   native ad     shown by "show large native" (19), hidden by "hide large native" (16): a card
//                 in the area the win panel keeps for it (the object named "NativeAdArea")
//   rewarded      shown by "show rewarded video" (5): a full-screen video stand-in counting down
//                 to the scripted host's pending result; gone when a result reaches the game
//                 (type 7). Its close button ends it early: the pending result is dropped and
//                 a failure ("0") is sent instead, as a player who skips a video gets.
// Items are in game screen pixels (origin bottom-left), sized from a 1080 x 1920 reference.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/ui_collector.h"

namespace engine {
class Engine;
}

namespace desktop {

class AdOverlays {
 public:
  // Starts following `engine`'s trace; the engine must outlive this object's use of it.
  void Attach(engine::Engine& engine);
  void OnTrace(const nlohmann::json& event);

  // The overlays to draw on a `width` x `height` screen, in draw order.
  std::vector<UiItem> Items(int width, int height) const;
  // A press at `p`: true when an overlay took it (the game must not see it).
  bool Press(engine::Vec2 p, int width, int height);
  // True while an overlay covers the game.
  bool modal() const { return interstitial_ || rewarded_; }

  bool banner() const { return banner_; }
  bool interstitial() const { return interstitial_; }
  bool native() const { return native_; }
  bool rewarded() const { return rewarded_; }
  // Whole seconds left of the rewarded video (0 when its result is not scheduled).
  int rewardSecondsLeft() const;

 private:
  struct Layout;
  void CloseReward();

  engine::Engine* engine_ = nullptr;
  bool banner_ = false, interstitial_ = false, native_ = false, rewarded_ = false;
};

}  // namespace desktop
