/*
 * Lays out a modal quit question and answers presses on it. Items and Press both derive their
 * rectangles from Layout, so what is drawn and what can be hit agree as long as both get the same
 * width and height. While the prompt is closed, Items is empty and Press returns None.
 */
#include "app/desktop/quit_prompt.h"

#include <algorithm>

namespace desktop {
namespace {

struct Layout {
  float w, h, s;
  // The smaller ratio keeps the card whole on any screen shape: 540×960 gives s = 0.5 and a card
  // of 410×260 at (65, 350). The members must stay declared in this order, since s is computed
  // from w and h.
  Layout(int width, int height)
      : w(static_cast<float>(width)), h(static_cast<float>(height)), s(std::min(w / 1080.f, h / 1920.f)) {}
  engine::PixelRect Card() const { return {(w - 820 * s) / 2, (h - 520 * s) / 2, 820 * s, 520 * s}; }
  engine::PixelRect QuitButton() const {
    engine::PixelRect c = Card();
    return {c.x + 60 * s, c.y + 60 * s, 320 * s, 130 * s};
  }
  engine::PixelRect StayButton() const {
    engine::PixelRect c = Card();
    // 380 is the button's 320 plus the 60 margin, mirroring the quit button.
    return {c.x + c.width - 380 * s, c.y + 60 * s, 320 * s, 130 * s};
  }
};

UiItem Item(UiItem::Kind kind, engine::PixelRect r, engine::Color c, std::string text = {}, float size = 0) {
  UiItem it;
  it.kind = kind;
  it.rect = r;
  it.color = c;
  it.text = std::move(text);
  it.fontSize = size;
  it.rounded = true;
  return it;
}

}  // namespace

std::vector<UiItem> QuitPrompt::Items(int width, int height) const {
  if (!open_) return {};
  const Layout L(width, height);
  const engine::PixelRect card = L.Card();
  const engine::Color white{1, 1, 1, 1};
  std::vector<UiItem> out;
  UiItem dim = Item(UiItem::Kind::Image, {0, 0, L.w, L.h}, {0, 0, 0, 0.55f});
  dim.rounded = false;
  out.push_back(dim);
  out.push_back(Item(UiItem::Kind::Image, card, white));
  out.push_back(Item(UiItem::Kind::Text, {card.x, card.y + card.height - 220 * L.s, card.width, 140 * L.s},
                     {0.15f, 0.17f, 0.22f, 1}, "退出游戏？", 72 * L.s));
  out.push_back(Item(UiItem::Kind::Image, L.QuitButton(), {1, 0.45f, 0.35f, 1}));
  out.push_back(Item(UiItem::Kind::Text, L.QuitButton(), white, "退出", 56 * L.s));
  out.push_back(Item(UiItem::Kind::Image, L.StayButton(), {0.3f, 0.75f, 0.4f, 1}));
  out.push_back(Item(UiItem::Kind::Text, L.StayButton(), white, "继续", 56 * L.s));
  return out;
}

QuitPrompt::Answer QuitPrompt::Press(engine::Vec2 p, int width, int height) {
  if (!open_) return Answer::None;
  const Layout L(width, height);
  // Quit leaves the prompt open and only reports the answer; Stay closes it. A press elsewhere,
  // even outside the card, changes nothing.
  if (L.QuitButton().Contains(p)) return Answer::Quit;
  if (L.StayButton().Contains(p)) {
    open_ = false;
    return Answer::Stay;
  }
  return Answer::None;
}

}  // namespace desktop
