#pragma once
// UTF-8 <-> UTF-16 conversion for what crosses to the host. Malformed input never fails:
// a bad UTF-8 sequence or a lone surrogate becomes U+FFFD.
#include <string>

namespace engine {

class Utf16 {
 public:
  static std::u16string FromUtf8(const std::string& utf8);
  static std::string ToUtf8(const std::u16string& utf16);
};

}  // namespace engine
