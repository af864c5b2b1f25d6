// The watched run's error banner: the whole error, wrapped to the screen, at the top.
#include <gtest/gtest.h>

#include "app/desktop/watch_banner.h"

namespace watch_banner_test {

using desktop::UiItem;
using desktop::WatchBanner;

TEST(WatchBanner, WrapsTheWholeErrorAcrossTheTopOfTheScreen) {
  EXPECT_TRUE(WatchBanner::Items("", 540, 960).empty());
  const std::string error =
      "scenes/level3.json: object 'Wall (2)': component GrappleWall: setting 'bounce': expected true or false, got 3";
  std::vector<UiItem> items = WatchBanner::Items(error, 540, 960);
  ASSERT_GT(items.size(), 2u);  // the box and more than one line
  const UiItem& box = items[0];
  EXPECT_EQ(box.kind, UiItem::Kind::Image);
  EXPECT_FLOAT_EQ(box.rect.y + box.rect.height, 960);
  EXPECT_LT(box.rect.height, 960 / 2);
  std::string joined;
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_EQ(items[i].kind, UiItem::Kind::Text);
    EXPECT_GE(items[i].rect.y, box.rect.y);
    joined += (i > 1 ? " " : "") + items[i].text;
  }
  EXPECT_NE(joined.find(error), std::string::npos) << joined;

  // Breaks at spaces, never inside a character; a very long error is cut, not overflowing.
  EXPECT_EQ(WatchBanner::Wrap("abcd efgh ijkl", 10), (std::vector<std::string>{"abcd efgh", "ijkl"}));
  EXPECT_EQ(WatchBanner::Wrap("关卡关卡关卡关卡关卡", 9).front(), "关卡关");
  EXPECT_EQ(WatchBanner::Items(std::string(5000, 'x'), 540, 960).size(), 1u + WatchBanner::kMaxLines);
}

}  // namespace watch_banner_test
