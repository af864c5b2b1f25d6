#include "app/desktop/desktop_app.h"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/desktop/ad_overlays.h"
#include "app/desktop/audio_player.h"
#include "app/desktop/debug_line_draws.h"
#include "app/desktop/dev_aids.h"
#include "app/desktop/frame_pacer.h"
#include "app/desktop/frame_time_overlay.h"
#include "app/desktop/grab_pass.h"
#include "app/desktop/imgui_layer.h"
#include "app/desktop/input_feeder.h"
#include "app/desktop/quit_prompt.h"
#include "app/desktop/scenario_feed.h"
#include "app/desktop/scene_collector.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/sprite_textures.h"
#include "app/desktop/ui_drawer.h"
#include "app/desktop/watch_banner.h"
#include "app/desktop/window.h"
#include "ads/channel_test_mode.h"
#include "app/game_session.h"
#include "app/input_injector.h"
#include "app/scenario_recorder.h"
#include "app/scene_watcher.h"
#include "app/trace_file.h"
#include "engine/input/cursor.h"
#include "engine/media/audio_mixer.h"
#include "engine/runtime/application.h"
#include "engine/runtime/component.h"
#include "engine/runtime/log.h"
#include "game/level/level_manager.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path UserDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "grapple-punch";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/grapple-punch";
  return {};
}

bool NoDisplay(const std::string& err) { return err.rfind("no display", 0) == 0; }

// Components draw their immediate-mode overlays (desktop only), in creation order. By index:
// an overlay pass may create objects or components, which must not upset the walk.
void DrawOverlays(engine::Engine& e) {
  const size_t objects = e.objects().size();
  for (size_t i = 0; i < objects && i < e.objects().size(); ++i) {
    engine::GameObject* obj = e.objects()[i].get();
    if (obj->destroyed() || !obj->inWorld() || !obj->activeInHierarchy()) continue;
    const size_t count = obj->components().size();
    for (size_t k = 0; k < count && k < obj->components().size(); ++k) {
      engine::Component* c = obj->components()[k].get();
      if (c->enabled()) engine::Engine::Guard("overlay", c, [c] { c->OnOverlay(); });
    }
  }
}

bool WritePng(const std::string& file, int w, int h, const std::vector<unsigned char>& rgb, std::string& err) {
  if (w <= 0 || h <= 0 || !stbi_write_png(file.c_str(), w, h, 3, rgb.data(), w * 3)) {
    err = "cannot write the screenshot " + file;
    return false;
  }
  return true;
}

// Calls back at the end of every engine frame, scenario steps included: a picture of any
// frame of the run can be taken.
class FrameHook : public engine::EngineService {
 public:
  std::function<void(long frame)> onEnd;
  void EndOfFrame() override {
    if (onEnd) onEnd(engine::Engine::Current().time().frameCount);
  }
};

// Ends SDL as a whole once everything built on it is gone.
struct SdlLifetime {
  SdlLifetime() = default;
  SdlLifetime(const SdlLifetime&) = delete;
  SdlLifetime& operator=(const SdlLifetime&) = delete;
  ~SdlLifetime() { SDL_Quit(); }
};

class PlayRun {
 public:
  explicit PlayRun(const PlayOptions& o) : o_(o), drawer_(imgui_.fonts(), sprites_) {}

  int Go() {
    std::string err;
    nlohmann::json overrides = nlohmann::json::object();
    if (!o_.sdk.empty()) overrides["sdk"] = o_.sdk;
    if ((!o_.scenario.empty() && !feed_.Load(o_.scenario, err, overrides)) ||
        (!o_.trace.empty() && !trace_.Open(o_.trace, err)) || (!o_.record.empty() && !recorder_.Open(o_.record, err))) {
      std::fprintf(stderr, "grapple play: %s\n", err.c_str());
      return 2;
    }
    int w = o_.width, h = o_.height;
    if (!o_.sizeGiven) feed_.ScreenSize(w, h);
    if (!window_.Open(w, h, true, err)) {
      std::fprintf(stderr, "grapple play: %s\n", err.c_str());
      return NoDisplay(err) ? kNoDisplay : 1;
    }
    if (!renderer_.Init(err) || !grab_.Init(err) || !imgui_.Init(window_, err)) {
      std::fprintf(stderr, "grapple play: %s\n", err.c_str());
      return 1;
    }
    window_.SetVSync(!Scripted());
    // A recording keeps one screen size: the game's layout follows it.
    if (recorder_.isOpen()) SDL_SetWindowResizable(window_.handle(), SDL_FALSE);
    if (!audio_.Open(err)) std::fprintf(stderr, "grapple play: playing without sound: %s\n", err.c_str());
    if (!StartSession(err)) {
      std::fprintf(stderr, "grapple play: %s\n", err.c_str());
      return 1;
    }
    overlay_.visible = o_.frameTime;
    return Loop();
  }

 private:
  // A scripted run (fixed steps, a picture, a scenario) rather than a played game.
  bool Scripted() const { return o_.frames > 0 || o_.at > 0 || !o_.screenshot.empty() || !o_.scenario.empty(); }

  bool StartSession(std::string& err) {
    app::SessionOptions so;
    so.headless = false;
    so.seed = o_.seed ? o_.seed : static_cast<uint64_t>(Clock::now().time_since_epoch().count()) | 1u;
    // Scripted runs keep no progress, so each repeats exactly; a played game keeps it.
    if (!o_.dataDir.empty()) so.dataDir = o_.dataDir;
    else if (!Scripted()) so.dataDir = UserDataDir();
    Geometry();
    so.screenWidth = window_.viewport().width;
    so.screenHeight = window_.viewport().height;
    feed_.Configure(so);
    // A host-less login never passes the startup gate, so such a run starts past it.
    so.sdk = o_.sdk;
    if (o_.sdk == "hostless") so.startScene = ChannelTestMode::BOOTSTRAP_SCENE;
    if (!o_.scene.empty()) so.startSceneName = o_.scene;
    session_ = std::make_unique<app::GameSession>(so);
    ads_.Attach(session_->engine());
    if (o_.at > 0)
      session_->engine().Service<FrameHook>().onEnd = [this](long frame) {
        if (frame == o_.at && !shot_) {
          Draw(session_->engine());
          shotStatus_ = Shot(frame);
          window_.Swap();
        }
      };
    if (!feed_.Prepare(*session_, err)) return false;
    if (recorder_.isOpen()) {
      nlohmann::json given = feed_.loaded() ? feed_.settings() : nlohmann::json::object();
      if (!o_.sdk.empty()) given["sdk"] = o_.sdk;
      recorder_.Begin(*session_, given);
    }
    trace_.Attach(session_->engine());
    if (!session_->Start(err)) {
      err = "cannot start the game: " + err;
      return false;
    }
    aids_.SetFrameTime(session_->engine(), o_.fps);
    aids_.SetTimeScale(session_->engine(), o_.timeScale);
    if (!feed_.RunSteps(*session_, err)) {
      err = "scenario " + o_.scenario + ": " + err;
      return false;
    }
    // The steps ran unseen; their sounds are not played all at once when the window starts.
    engine::AudioMixer::Get().Take();
    return true;
  }

  // The trace's summary and the recording, at the run's last frame; the exit status.
  int FinishRun(int status) {
    std::string err;
    if (!recorder_.Finish(err) || !trace_.Finish(err)) {
      std::fprintf(stderr, "grapple play: %s\n", err.c_str());
      return 1;
    }
    if (!o_.record.empty())
      std::printf("grapple play: recorded %s (grapple sim %s replays it)\n", o_.record.c_str(), o_.record.c_str());
    return status;
  }

  void Geometry() {
    window_.UpdateViewport();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_.handle(), &dw, &dh);
    feeder_.SetGeometry(window_.viewport(), dh, window_.pixelScale());
    drawer_.SetGeometry(window_.viewport(), dh, window_.pixelScale());
    if (session_) {
      engine::ApplicationState& app = session_->engine().app();
      app.screenWidth = window_.viewport().width;
      app.screenHeight = window_.viewport().height;
    }
  }

  // False when the window was closed or the player chose to quit.
  bool Events() {
    pointer_.pressed = pointer_.released = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      imgui_.Process(e);
      if (e.type == SDL_QUIT) return false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feeder_.ReleaseAll();
      if (e.type == SDL_WINDOWEVENT) Geometry();
      bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
      if (key && imgui_.wantsKeyboard()) continue;  // typing into a field is not gameplay
      if (key && Key(e.key)) continue;
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && TakePress(e.button.x, e.button.y))
        swallowing_ = true;
      const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION;
      if (mouse && (swallowing_ || ads_.modal() || quit_.open())) {
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) swallowing_ = false;
        continue;
      }
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) pointer_.pressed = true;
      if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) pointer_.released = true;
      feeder_.Feed(e);
    }
    int mx = 0, my = 0;
    Uint32 buttons = SDL_GetMouseState(&mx, &my);
    pointer_.position = feeder_.ToScreen(mx, my);
    pointer_.held = (buttons & SDL_BUTTON_LMASK) != 0;
    return !quitNow_;
  }

  // Writes the picture just drawn; the exit status.
  int Shot(long frame) {
    shot_ = true;
    std::string err;
    const Viewport& v = window_.viewport();
    if (!WritePng(o_.screenshot, v.width, v.height, window_.ReadPixels(), err)) {
      std::fprintf(stderr, "grapple play: %s\n", err.c_str());
      return 1;
    }
    std::printf("grapple play: wrote %s (%dx%d, frame %ld)\n", o_.screenshot.c_str(), v.width, v.height, frame);
    return 0;
  }

  // Desktop keys; true when the key was the desktop's own (the game does not see it).
  bool Key(const SDL_KeyboardEvent& k) {
    if (k.type != SDL_KEYDOWN || k.repeat) return k.keysym.sym == SDLK_F3;
    switch (k.keysym.sym) {
      case SDLK_F3: overlay_.visible = !overlay_.visible; return true;
      // The aids are objects in the game: a recorded run has none, so its replay matches.
      case SDLK_F4:
        if (session_ && !recorder_.isOpen()) aids_.SetFrameTime(session_->engine(), !aids_.frameTime());
        return true;
      case SDLK_F5:
        if (session_ && !recorder_.isOpen()) aids_.SetTimeScale(session_->engine(), !aids_.timeScale());
        return true;
      case SDLK_ESCAPE:
        // The device's back key exists on Android only; elsewhere Escape asks to quit.
        if (engine::Application::platform() == engine::Platform::Android && !quit_.open()) return false;
        if (quit_.open()) quit_.Close();
        else quit_.Ask();
        return true;
      case SDLK_RETURN:
        if (!quit_.open()) return false;
        quitNow_ = true;
        return true;
      case SDLK_r:
      case SDLK_n: {
        std::string none;  // no level running: the key does nothing
        app::InputInjector::Get().LevelShortcut(k.keysym.sym == SDLK_r ? "restart" : "next", none);
        return false;
      }
      default: return false;
    }
  }

  // A press that an overlay or the quit question takes never reaches the game.
  bool TakePress(int windowX, int windowY) {
    const engine::Vec2 p = feeder_.ToScreen(windowX, windowY);
    const Viewport& v = window_.viewport();
    if (quit_.open()) {
      if (quit_.Press(p, v.width, v.height) == QuitPrompt::Answer::Quit) quitNow_ = true;
      return true;
    }
    return ads_.Press(p, v.width, v.height);
  }

  // The game may hide or lock the pointer (developer aids); the window follows.
  void Pointer() {
    SDL_ShowCursor(engine::Cursor::visible() ? SDL_ENABLE : SDL_DISABLE);
    engine::CursorLockMode lock = engine::Cursor::lockState();
    SDL_SetRelativeMouseMode(lock == engine::CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(window_.handle(), lock == engine::CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
  }

  void Sounds() {
    for (const engine::PlayedSound& s : engine::AudioMixer::Get().Take()) {
      std::string err;
      if (!audio_.Play(s.clip, s.volume, err) && !err.empty()) engine::Log::Error(err);
    }
  }

  void Draw(engine::Engine& e) {
    SceneCollector::Collect(e, view_);
    DebugLineDraws::Add(e, view_);
    grab_.Render(e, &view_);
    grab_.Resolve(view_);
    std::vector<UiItem> items = UiCollector::Collect(e);
    const Viewport& v = window_.viewport();
    std::vector<UiItem> above = ads_.Items(v.width, v.height);
    for (UiItem& it : quit_.Items(v.width, v.height)) above.push_back(std::move(it));
    for (UiItem& it : WatchBanner::Items(watcher_.error(), v.width, v.height)) above.push_back(std::move(it));
    // Glyphs for this frame's texts go into the atlas before the frame starts.
    for (const UiItem& it : items) imgui_.fonts().Want(it.text);
    for (const UiItem& it : above) imgui_.fonts().Want(it.text);
    for (const LabelDraw& l : view_.labels) imgui_.fonts().Want(l.text);
    imgui_.Begin();
    window_.ClearBars();
    const Backdrop backdrop = UiCollector::TakeBackdrop(items, static_cast<float>(v.width), static_cast<float>(v.height));
    renderer_.Draw(view_, v.x, v.y, v.width, v.height, backdrop);
    glViewport(v.x, v.y, v.width, v.height);
    drawer_.SetBlurTexture(renderer_.blurredTexture());
    if (!backdrop.covers) drawer_.DrawLabels(view_);
    drawer_.DrawItems(items);
    app::InputInjector& input = app::InputInjector::Get();
    input.WatchPointerClicks(true);  // a button the pointer clicks is recorded as its click
    drawer_.HandlePointer(items, pointer_);
    input.WatchPointerClicks(false);
    drawer_.DrawItems(above);
    DrawOverlays(e);
    drawer_.DrawOverlay(engine::Overlay::Take());
    float scale = window_.pixelScale();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_.handle(), &dw, &dh);
    overlay_.Draw(static_cast<float>(v.x) / scale, static_cast<float>(dh - v.y - v.height) / scale,
                  static_cast<float>(v.height) / scale);
    glViewport(0, 0, dw, dh);
    imgui_.End();
  }

  int Loop() {
    engine::Engine& e = session_->engine();
    const bool fixed = o_.frames > 0 || o_.at > 0 || !o_.screenshot.empty();  // scenario-only runs play on live
    // Every run advances by the scenario's frame time, so a played run replays headless; real
    // time only decides how many frames run per picture (and sleeps where the display does not
    // wait for vertical sync: virtual servers, some drivers).
    const float step = feed_.loaded() ? feed_.frameTime() : 1.f / 60.f;
    FramePacer pacer(step);
    int status = shotStatus_;
    // Without extra frames, the picture is of the moment the steps ended.
    if (!o_.screenshot.empty() && o_.at == 0 && o_.frames == 0) {
      Draw(e);
      status = Shot(e.time().frameCount);
      window_.Swap();
    }
    auto last = Clock::now();
    for (int frame = 1; !shot_; ++frame) {
      if (!Events()) break;
      auto now = Clock::now();
      float real = std::chrono::duration<float>(now - last).count();
      last = now;
      if (frame > 1) overlay_.Add(real);
      if (o_.watch) watcher_.Poll(e, now);  // between frames: a reload replaces the scene whole
      const int due = fixed ? 1 : pacer.Due(now);
      for (int k = 0; k < due && !shot_ && !e.app().quitRequested; ++k) e.Frame(step);
      if (shot_) {  // taken at the end of that frame
        status = shotStatus_;
        break;
      }
      Sounds();
      Pointer();
      Draw(e);
      if (!o_.screenshot.empty() && o_.at == 0 && frame == o_.frames) status = Shot(e.time().frameCount);
      window_.Swap();
      if (e.app().quitRequested || (o_.at == 0 && o_.frames > 0 && frame >= o_.frames)) break;
      if (!fixed)
        SDL_Delay(static_cast<Uint32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(pacer.UntilNext(Clock::now())).count()));
    }
    if (o_.at > 0 && !shot_) {
      std::fprintf(stderr, "grapple play: the run ended at frame %ld, before frame %ld of --at\n", e.time().frameCount, o_.at);
      status = 1;
    }
    status = FinishRun(status);
    feeder_.ReleaseAll();
    e.NotifyQuit();
    if (audio_.isOpen()) std::printf("grapple play: %ld sounds played\n", audio_.played());
    if (overlay_.count() > 0)
      std::printf("grapple play: frame time %s mean over %ld frames, %s smoothed\n",
                  FrameTimeOverlay::Format(static_cast<float>(overlay_.mean())).c_str(), overlay_.count(),
                  FrameTimeOverlay::Format(overlay_.average()).c_str());
    return status;
  }

  PlayOptions o_;
  SdlLifetime sdl_;  // first member: destroyed last
  Window window_;
  SceneRenderer renderer_;
  GrabPass grab_;
  DevAids aids_;
  ImGuiLayer imgui_;
  SpriteTextures sprites_;
  UiDrawer drawer_;
  AudioPlayer audio_;
  InputFeeder feeder_;
  FrameTimeOverlay overlay_;
  ScenarioFeed feed_;
  AdOverlays ads_;  // before the session: it listens to the session's trace
  QuitPrompt quit_;
  std::unique_ptr<app::GameSession> session_;
  // After the session: they stop listening to it before it goes.
  app::TraceFile trace_;
  app::ScenarioRecorder recorder_;
  app::SceneWatcher watcher_;  // --watch
  SceneView view_;
  PointerState pointer_;
  bool swallowing_ = false;  // a press an overlay took: its drag and release are its too
  bool quitNow_ = false;
  bool shot_ = false;        // the screenshot is taken: the run ends
  int shotStatus_ = 0;
};

}  // namespace

int DesktopApp::Run(const PlayOptions& options) { return PlayRun(options).Go(); }

// Linking the front end in gives `grapple play` its window.
namespace {
const bool registered = [] {
  WindowRunner() = [](const PlayOptions& o) { return DesktopApp().Run(o); };
  return true;
}();
}  // namespace

}  // namespace desktop
