#pragma once
// The interface font: the CJK font found on the system (the game's texts are Chinese), or
// ImGui's built-in font with one warning when none is found.
// The atlas holds only the glyphs the game has shown so far: a full CJK range would take
// seconds to rasterise on software OpenGL. Texts are offered through Want(); glyphs the atlas
// lacks are added at the next Rebuild(), called between frames.
#include <set>
#include <string>
#include <vector>

struct ImFont;

namespace desktop {

class FontLibrary {
 public:
  // The font file to use: $GP_FONT when set, else the one fontconfig matches for Simplified
  // Chinese when it has Chinese glyphs; empty when there is none.
  static std::string FindFontFile();

  // Builds the first atlas. `file` empty: the built-in font (warned about once).
  void Init(const std::string& file, float pixelSize);
  // Notes the characters of `utf8` that the atlas lacks.
  void Want(const std::string& utf8);
  // True when glyphs were added: the caller recreates the GPU texture.
  bool RebuildIfNeeded();

  ImFont* font() const { return font_; }
  // The face rasterised nearest above `pixelSize` (a small one keeps small text crisp).
  ImFont* fontFor(float pixelSize) const { return small_ && pixelSize <= smallSize_ ? small_ : font_; }
  float pixelSize() const { return pixelSize_; }
  bool usingSystemFont() const { return !file_.empty(); }

  // Code points of a UTF-8 string; malformed sequences become U+FFFD.
  static std::vector<unsigned> CodePoints(const std::string& utf8);

 private:
  void Build();
  std::string file_;
  float pixelSize_ = 32;
  ImFont* font_ = nullptr;
  ImFont* small_ = nullptr;
  float smallSize_ = 0;
  std::set<unsigned> glyphs_;
  bool dirty_ = false;
  std::vector<unsigned short> ranges_;
};

}  // namespace desktop
