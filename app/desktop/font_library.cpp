#include "app/desktop/font_library.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/utf16.h"
#include "engine/runtime/log.h"

namespace desktop {

std::string FontLibrary::FindFontFile() {
  if (const char* env = std::getenv("GP_FONT"); env && *env) return env;
  // The system's best font for Simplified Chinese, taken only if it really has the glyphs.
  if (!FcInit()) return {};
  std::string file;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn"));
  if (want) {
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* got = FcFontMatch(nullptr, want, &result)) {
      FcChar8* path = nullptr;
      FcCharSet* chars = nullptr;
      if (FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch && path &&
          FcPatternGetCharSet(got, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
          FcCharSetHasChar(chars, 0x5173 /* the first character of the level label */)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(reinterpret_cast<const char*>(path), ec))
          file = reinterpret_cast<const char*>(path);
      }
      FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
  }
  return file;
}

std::vector<unsigned> FontLibrary::CodePoints(const std::string& s) {
  const std::u32string cps = engine::Utf16::CodePoints(s);
  return {cps.begin(), cps.end()};
}

void FontLibrary::Init(const std::string& file, float pixelSize) {
  file_ = file;
  pixelSize_ = pixelSize;
  if (file_.empty())
    engine::Log::Error("no CJK font found (install fonts-wqy-microhei); using the built-in font");
  for (unsigned c = 0x20; c < 0x7f; ++c) glyphs_.insert(c);
  // Punctuation the game's Chinese texts use all the time.
  for (unsigned c : CodePoints("，。！？：；、“”‘’（）《》…—·￥")) glyphs_.insert(c);
  Build();
}

void FontLibrary::Want(const std::string& utf8) {
  if (file_.empty()) return;
  for (unsigned c : CodePoints(utf8)) {
    // ImGui keeps glyphs as 16-bit code points: characters beyond the BMP are not drawn.
    if (c < 0x20 || c > 0xffff) continue;
    if (glyphs_.insert(c).second) dirty_ = true;
  }
}

bool FontLibrary::RebuildIfNeeded() {
  if (!dirty_) return false;
  dirty_ = false;
  Build();
  return true;
}

void FontLibrary::Build() {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  font_ = small_ = nullptr;
  if (!file_.empty()) {
    // Ranges are inclusive pairs, zero-terminated; runs of neighbouring glyphs share a pair.
    ranges_.clear();
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
      unsigned first = *it, last = *it;
      for (++it; it != glyphs_.end() && *it == last + 1; ++it) last = *it;
      ranges_.push_back(static_cast<unsigned short>(first));
      ranges_.push_back(static_cast<unsigned short>(last));
    }
    ranges_.push_back(0);
    ImFontConfig cfg;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    font_ = atlas->AddFontFromFileTTF(file_.c_str(), pixelSize_, &cfg, reinterpret_cast<const ImWchar*>(ranges_.data()));
    // Text drawn far below the atlas size loses strokes when shrunk: a second, small face.
    smallSize_ = std::round(pixelSize_ * 0.4f);
    if (font_) small_ = atlas->AddFontFromFileTTF(file_.c_str(), smallSize_, &cfg, reinterpret_cast<const ImWchar*>(ranges_.data()));
    if (!font_) {
      engine::Log::Error("cannot read the font " + file_ + "; using the built-in font");
      file_.clear();
    }
  }
  if (!font_) {
    ImFontConfig cfg;
    cfg.SizePixels = 13;
    font_ = atlas->AddFontDefault(&cfg);
  }
  atlas->Build();
}

}  // namespace desktop
