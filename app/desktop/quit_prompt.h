#pragma once
// The desktop's "quit?" question, asked when Escape is pressed where there is no device back
// key: a card over the game with "退出" (quit) and "继续" (carry on). Escape again or "继续"
// closes it; Return or "退出" quits. Items are in game screen pixels, origin bottom-left.
#include <vector>

#include "app/desktop/ui_collector.h"

namespace desktop {

class QuitPrompt {
 public:
  enum class Answer { None, Quit, Stay };

  void Ask() { open_ = true; }
  void Close() { open_ = false; }
  bool open() const { return open_; }

  std::vector<UiItem> Items(int width, int height) const;
  // A press while open: the answer it gives (None when it misses both buttons).
  Answer Press(engine::Vec2 p, int width, int height);

 private:
  bool open_ = false;
};

}  // namespace desktop
