#pragma once
// The frame-time overlay (F3): an exponential moving average of the real frame time (factor
// 0.1, blind to the time scale), shown top-left as "16.7 ms (60 fps)". It also keeps the plain
// mean over the run, which the window prints when it ends.
#include <string>

namespace desktop {

class FrameTimeOverlay {
 public:
  void Add(float seconds);
  float average() const { return smoothed_; }
  double mean() const { return count_ ? total_ / count_ : 0; }
  long count() const { return count_; }
  static std::string Format(float seconds);

  bool visible = false;
  // Draws at the top-left of the viewport (points), text height 2 % of the viewport's.
  void Draw(float left, float top, float viewportHeight) const;

 private:
  float smoothed_ = 0;
  double total_ = 0;
  long count_ = 0;
};

}  // namespace desktop
