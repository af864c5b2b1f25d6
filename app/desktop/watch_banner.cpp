/*
 * Turns a load error into interface items for a banner along the top of the screen. Items scales
 * the font to the screen, estimates how many columns fit, has Wrap cut the message, and emits the
 * box before its lines so the text is drawn over it.
 */
#include "app/desktop/watch_banner.h"

#include <algorithm>

namespace desktop {

namespace {

// Whole UTF-8 characters: a cut never splits one.
size_t CharStart(const std::string& s, size_t i) {
  while (i > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

}  // namespace

// Columns count bytes, with a minimum of 8. Spaces and breaks after a cut are dropped, so several
// breaks in a row act as one.
std::vector<std::string> WatchBanner::Wrap(const std::string& text, size_t columns) {
  std::vector<std::string> lines;
  columns = std::max<size_t>(columns, 8);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = std::min(text.size(), at + columns);
    size_t nl = text.find('\n', at);
    if (nl != std::string::npos && nl < end) end = nl;
    else if (end < text.size()) {
      // The search includes the position just past the limit, so with 10 columns "hello wide
      // world" gives "hello wide" in full.
      size_t space = text.rfind(' ', end);
      end = space != std::string::npos && space > at ? space : CharStart(text, end);
      // Keeps the loop moving if stepping back to a character's start reached the line's start.
      if (end <= at) end = std::min(text.size(), at + columns);
    }
    lines.push_back(text.substr(at, end - at));
    at = end;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
  }
  return lines;
}

std::vector<UiItem> WatchBanner::Items(const std::string& error, int width, int height) {
  if (error.empty()) return {};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // At 1080 by 1920 the scale is 1: font 30, padding 24, line height 39 and room for 62 columns.
  // Smaller screens stop at font 13 and padding 8.
  const float s = std::min(w / 1080.f, h / 1920.f);
  const float font = std::max(13.f, 30 * s), pad = std::max(8.f, 24 * s), lineHeight = font * 1.3f;
  // Glyphs of the interface font are about half as wide as they are tall.
  std::vector<std::string> lines =
      Wrap("Scene not reloaded, the last good one keeps running: " + error,
           static_cast<size_t>((w - 2 * pad) / (font * 0.55f)));
  if (lines.size() > kMaxLines) {
    lines.resize(kMaxLines);
    lines.back() += " …";
  }
  const float boxHeight = lines.size() * lineHeight + 2 * pad;
  std::vector<UiItem> out;
  UiItem box;
  box.kind = UiItem::Kind::Image;
  box.rect = {0, h - boxHeight, w, boxHeight};
  box.color = {0.45f, 0.05f, 0.05f, 0.9f};
  out.push_back(box);
  for (size_t i = 0; i < lines.size(); ++i) {
    UiItem t;
    t.kind = UiItem::Kind::Text;
    // Rectangles count y from the bottom, so the first line at that size has its lower edge at
    // 1857 and later ones go down from there.
    t.rect = {pad, h - pad - (i + 1) * lineHeight, w - 2 * pad, lineHeight};
    t.text = lines[i];
    t.fontSize = font;
    t.color = {1, 1, 1, 1};
    t.align = -1;
    out.push_back(t);
  }
  return out;
}

}  // namespace desktop
