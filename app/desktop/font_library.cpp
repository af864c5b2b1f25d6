#include "app/desktop/font_library.h"

#include <imgui.h>

#include <cstdlib>
#include <filesystem>

#include "engine/runtime/log.h"

namespace desktop {

std::string FontLibrary::FindFontFile() {
  if (const char* env = std::getenv("GP_FONT"); env && *env) return env;
  const char* known[] = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
  };
  std::error_code ec;
  for (const char* f : known)
    if (std::filesystem::is_regular_file(f, ec)) return f;
  return {};
}

std::vector<unsigned> FontLibrary::CodePoints(const std::string& s) {
  std::vector<unsigned> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    unsigned cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xc0) != 0x80) ok = false;
      else cp = (cp << 6) | (n & 0x3f);
    }
    if (!ok) {
      out.push_back(0xfffd);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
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
  font_ = nullptr;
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
