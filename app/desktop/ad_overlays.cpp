/*
 * Keeps one flag for each kind of ad and turns those flags into items to draw and areas to press.
 * Trace events switch them once Attach has hooked the listener: outgoing host messages raise or
 * lower a flag, and an incoming reward result ends the rewarded video. Items and Press each build
 * a Layout from the size they are given, so a caller must pass both the same size or buttons will
 * not be where they are seen. Closing the rewarded video also sends a failed result into the game.
 */
#include "app/desktop/ad_overlays.h"

#include <algorithm>
#include <cmath>

#include "app/input_injector.h"
#include "engine/platform/host_service.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/ui/rect_transform.h"
#include "sdk/from_android.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/send_android.h"

namespace desktop {
namespace {

using engine::Color;
using engine::PixelRect;


// A message to the receiver whose type is the rewarded video's result.
bool IsRewardResult(const std::string& payload) {
  // Parsing with exceptions off turns malformed text into a discarded value, which is not an
  // object, so a broken payload is simply no reward result.
  nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
  if (!j.is_object() || !j.contains("type")) return false;
  const nlohmann::json& t = j["type"];
  // The type counts as a number or as its decimal text: 7 and "7" both match, 7.0 does not.
  return (t.is_number_integer() && t.get<long long>() == FromAndroid::onResult) ||
         (t.is_string() && t.get<std::string>() == std::to_string(FromAndroid::onResult));
}

UiItem Box(PixelRect r, Color c, bool rounded = false) {
  UiItem it;
  it.kind = UiItem::Kind::Image;
  it.rect = r;
  it.color = c;
  it.rounded = rounded;
  return it;
}

UiItem Label(PixelRect r, std::string text, float size, Color c, int align = 0) {
  UiItem it;
  it.kind = UiItem::Kind::Text;
  it.rect = r;
  it.text = std::move(text);
  it.fontSize = size;
  it.color = c;
  it.align = align;
  return it;
}

}  // namespace

// Every rectangle of the overlays for one screen size, so drawing and pressing agree.
struct AdOverlays::Layout {
  // The scale is the smaller of the two ratios to the reference, so nothing outgrows the tighter
  // side: 1920 x 1080 gives min(1.78, 0.5625) = 0.5625, and a banner about 96 pixels high.
  float w, h, s;
  Layout(int width, int height)
      : w(static_cast<float>(width)), h(static_cast<float>(height)), s(std::min(w / 1080.f, h / 1920.f)) {}
  PixelRect Screen() const { return {0, 0, w, h}; }
  PixelRect Banner() const { return {0, 0, w, 170 * s}; }
  PixelRect Card() const {
    // At 1080 x 1920 the card is 900 x 1200 with its corner at (90, 360), centred both ways.
    float cw = std::min(900 * s, w * 0.9f), ch = std::min(1200 * s, h * 0.8f);
    return {(w - cw) / 2, (h - ch) / 2, cw, ch};
  }
  PixelRect CardClose() const {
    PixelRect c = Card();
    // Measured back from the card's top right corner, since y grows upwards: at the reference size
    // the button starts at (760, 1430) and ends 30 short of both edges.
    return {c.x + c.width - 230 * s, c.y + c.height - 130 * s, 200 * s, 100 * s};
  }
  PixelRect RewardClose() const { return {w - 260 * s, h - 160 * s, 220 * s, 110 * s}; }
};

void AdOverlays::Attach(engine::Engine& e) {
  engine_ = &e;
  // The listener holds a bare pointer to this object and is not removed here, so this object has
  // to stay alive as long as the trace can report events.
  e.trace().AddListener([this](const nlohmann::json& j) { OnTrace(j); });
}

void AdOverlays::OnTrace(const nlohmann::json& j) {
  const std::string type = j.value("type", "");
  if (type == "host_out" && j.contains("code") && j["code"].is_number_integer()) {
    switch (j["code"].get<int>()) {
      case SendAndroid::BannerAD: banner_ = true; break;
      case SendAndroid::HideBanner: banner_ = false; break;
      // No message lowers this flag; the close button in Press does.
      case SendAndroid::ShowInterVideo: interstitial_ = true; break;
      case SendAndroid::showBigNative: native_ = true; break;
      case SendAndroid::hideBigNative: native_ = false; break;
      case SendAndroid::ShowRewardedVideo: rewarded_ = true; break;
      default: break;
    }
  } else if (type == "host_in" && j.value("object", "") == PonaSDKCallback::kObjectName &&
             IsRewardResult(j.value("payload", ""))) {
    // The result's value is not looked at: success and failure both take the video off the screen.
    rewarded_ = false;
  }
}

int AdOverlays::rewardSecondsLeft() const {
  if (!engine_) return 0;
  const auto* host = engine_->FindService<engine::HostService>();
  const double due = host ? host->NextDue(IsRewardResult) : -1;
  if (due < 0) return 0;
  // Rounded up, so 2.2 s left reads 3. The small subtraction keeps rounding noise from adding a
  // second (3.0000004 stays 3), and an overdue result gives 0.
  return std::max(0, static_cast<int>(std::ceil(due - engine_->time().unscaledTime - 1e-6)));
}

void AdOverlays::CloseReward() {
  // Lowered before the engine is needed, so the overlay goes away even when nothing is attached or
  // the message below fails.
  rewarded_ = false;
  if (!engine_) return;
  // Through the injector, so a recording has it: the scripted success goes, the failure comes.
  std::string err;
  if (!app::InputInjector::Get().HostMessage({{"type", FromAndroid::onResult}, {"msg", "0"}, {"drop_pending", true}}, err))
    engine::Log::Error(err);
}

// Later items cover earlier ones, so the order runs from the native card through banner and
// interstitial to the rewarded video; Press asks the full-screen ones first to match.
std::vector<UiItem> AdOverlays::Items(int width, int height) const {
  std::vector<UiItem> out;
  const Layout L(width, height);
  const float s = L.s;
  const Color white{1, 1, 1, 1}, ink{0.15f, 0.17f, 0.22f, 1}, muted{0.45f, 0.48f, 0.55f, 1}, tag{1, 0.76f, 0.2f, 1};
  if (native_) {
    // Used when the scene has no such area object, or one without a RectTransform.
    PixelRect area{L.w * 0.075f, L.h * 0.38f, L.w * 0.85f, L.h * 0.3f};
    if (engine_)
      if (engine::GameObject* o = engine_->Find("NativeAdArea"))
        if (auto* rt = o->GetComponent<engine::RectTransform>()) area = UiCollector::ScaledRect(*rt);
    // The card scales by its own area, not by the screen: the fallback area at 1080 x 1920 is 918
    // x 576, so the unit is min(0.998, 0.96) = 0.96.
    const float u = std::min(area.width / 920.f, area.height / 600.f);
    out.push_back(Box(area, Color{1, 1, 1, 0.96f}, true));
    PixelRect image{area.x + 40 * u, area.y + 150 * u, 300 * u, area.height - 190 * u};
    out.push_back(Box(image, Color{0.36f, 0.55f, 1, 1}, true));
    out.push_back(Label(image, "游戏", 72 * u, white));
    // The 110 units taken off are the 40 left of the image, the 36 between image and text, and 34
    // at the right edge.
    PixelRect text{image.x + image.width + 36 * u, area.y + area.height - 150 * u, area.width - image.width - 110 * u, 90 * u};
    out.push_back(Label(text, "精品游戏推荐", 60 * u, ink, -1));
    // Down the screen is towards smaller y, so this puts the second line under the first.
    text.y -= 90 * u;
    out.push_back(Label(text, "测试原生广告 · 大图", 40 * u, muted, -1));
    PixelRect cta{image.x + image.width + 36 * u, area.y + 150 * u, 320 * u, 110 * u};
    out.push_back(Box(cta, Color{1, 0.55f, 0.2f, 1}, true));
    out.push_back(Label(cta, "立即下载", 48 * u, white));
    PixelRect badge{area.x + 24 * u, area.y + 30 * u, 110 * u, 70 * u};
    out.push_back(Box(badge, tag, true));
    out.push_back(Label(badge, "广告", 38 * u, ink));
  }
  if (banner_) {
    PixelRect b = L.Banner();
    out.push_back(Box(b, Color{0.97f, 0.97f, 0.98f, 1}));
    out.push_back(Box({b.x, b.y + b.height - 4 * s, b.width, 4 * s}, Color{0.8f, 0.82f, 0.86f, 1}));
    out.push_back(Box({30 * s, b.y + (b.height - 70 * s) / 2, 110 * s, 70 * s}, tag, true));
    out.push_back(Label({30 * s, b.y + (b.height - 70 * s) / 2, 110 * s, 70 * s}, "广告", 38 * s, ink));
    out.push_back(Label({170 * s, b.y, b.width - 200 * s, b.height}, "测试横幅广告", 50 * s, ink, -1));
  }
  if (interstitial_) {
    out.push_back(Box(L.Screen(), Color{0, 0, 0, 0.72f}));
    PixelRect c = L.Card();
    out.push_back(Box(c, white, true));
    out.push_back(Box({c.x + 50 * s, c.y + 260 * s, c.width - 100 * s, c.height - 460 * s}, Color{0.98f, 0.62f, 0.26f, 1}, true));
    out.push_back(Label({c.x, c.y + c.height * 0.5f, c.width, 140 * s}, "插屏广告", 96 * s, white));
    out.push_back(Label({c.x, c.y + 90 * s, c.width, 120 * s}, "测试广告 · 点关闭继续游戏", 46 * s, muted));
    PixelRect x = L.CardClose();
    out.push_back(Box(x, Color{0.2f, 0.22f, 0.28f, 0.9f}, true));
    out.push_back(Label(x, "关闭", 48 * s, white));
  }
  if (rewarded_) {
    out.push_back(Box(L.Screen(), Color{0.05f, 0.06f, 0.09f, 0.96f}));
    out.push_back(Label({0, L.h * 0.58f, L.w, 160 * s}, "激励视频广告", 100 * s, white));
    const int left = rewardSecondsLeft();
    // Zero covers both a result that is due now and one that was never scheduled, hence the
    // waiting text instead of a count.
    const std::string count = left > 0 ? std::to_string(left) + " 秒后获得奖励" : "等待奖励结果…";
    out.push_back(Label({0, L.h * 0.45f, L.w, 140 * s}, count, 70 * s, tag));
    out.push_back(Label({0, L.h * 0.36f, L.w, 100 * s}, "提前关闭将不会获得奖励", 44 * s, muted));
    PixelRect x = L.RewardClose();
    out.push_back(Box(x, Color{1, 1, 1, 0.18f}, true));
    out.push_back(Label(x, "关闭", 50 * s, white));
  }
  return out;
}

bool AdOverlays::Press(engine::Vec2 p, int width, int height) {
  const Layout L(width, height);
  // A full-screen ad takes presses outside its button too, or they would act on the game hidden
  // below. With both up, the rewarded video, drawn on top, answers first. The native card is not
  // tested here, so presses on it go on to the game.
  if (rewarded_) {
    if (L.RewardClose().Contains(p)) CloseReward();
    return true;
  }
  if (interstitial_) {
    if (L.CardClose().Contains(p)) interstitial_ = false;
    return true;
  }
  // The banner is the ad's own space: a press on it is not a press in the game.
  return banner_ && L.Banner().Contains(p);
}

}  // namespace desktop
