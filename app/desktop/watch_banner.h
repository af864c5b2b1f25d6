#pragma once
// The banner a watched run shows while its scene files do not load: the loader's error across
// the top of the screen, wrapped to its width (at most kMaxLines lines, the rest cut with "…"),
// over the level that keeps running below it.
#include <string>
#include <vector>

#include "app/desktop/ui_collector.h"

namespace desktop {

class WatchBanner {
 public:
  static constexpr int kMaxLines = 8;
  // Nothing for an empty error.
  static std::vector<UiItem> Items(const std::string& error, int width, int height);
  // `text` in lines of at most `columns` characters, broken at spaces where there are some.
  static std::vector<std::string> Wrap(const std::string& text, size_t columns);
};

}  // namespace desktop
