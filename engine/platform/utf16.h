#pragma once
// UTF-8 <-> UTF-16 conversion for what crosses to the host, and UTF-8 decoding for whoever
// needs code points (the one decoder of the program). Malformed input never fails:
// a bad UTF-8 sequence or a lone surrogate becomes U+FFFD.
#include <string>

namespace engine {

class Utf16 {
 public:
  static std::u16string FromUtf8(const std::string& utf8);
  static std::string ToUtf8(const std::u16string& utf16);
  // The code points of `utf8`, each malformed sequence one U+FFFD.
  static std::u32string CodePoints(const std::string& utf8);
};

}  // namespace engine
