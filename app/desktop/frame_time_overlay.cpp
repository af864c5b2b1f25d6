/*
 * Gathers frame times into a running average and a total, and draws the average as text on a
 * translucent box.
 */
#include "app/desktop/frame_time_overlay.h"

#include <imgui.h>

#include <cstdio>

namespace desktop {

void FrameTimeOverlay::Add(float s) {
  // The first sample is taken whole, so the average does not climb from zero; 10 ms followed by 20
  // ms gives 11 ms.
  smoothed_ = count_ == 0 ? s : smoothed_ + (s - smoothed_) * 0.1f;
  total_ += s;
  ++count_;
}

std::string FrameTimeOverlay::Format(float s) {
  char buf[64];
  if (s <= 0) return "0.0 ms (0 fps)";
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", s * 1000.0, 1.0 / s);
  return buf;
}

void FrameTimeOverlay::Draw(float left, float top, float viewportHeight) const {
  if (!visible) return;
  // Whole-number division: a height of 720 gives 1440 / 100 = 14; heights under 400 get the
  // minimum of 8.
  float size = static_cast<float>(static_cast<int>(viewportHeight * 2) / 100);
  if (size < 8) size = 8;
  std::string text = Format(smoothed_);
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  ImVec2 box = ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0, text.c_str());
  dl->AddRectFilled(ImVec2(left, top), ImVec2(left + box.x + 8, top + box.y + 4), IM_COL32(255, 255, 255, 160));
  dl->AddText(ImGui::GetFont(), size, ImVec2(left + 4, top + 2), IM_COL32(0, 0, 128, 255), text.c_str());
}

}  // namespace desktop
