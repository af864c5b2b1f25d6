/*
 * Converts between UTF-8 and UTF-16 one code point at a time. FromUtf8 and CodePoints share the
 * strict decoder Next, while ToUtf8 joins surrogate pairs itself and writes through Append. Bad
 * input yields a replacement character and the loops go on.
 */
#include "engine/platform/utf16.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` (advancing it); strict: no overlongs, no surrogates, <= 10FFFF.
char32_t Next(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // 80 to C1 cannot start a valid sequence and give 0. F5 and above fall into the 3-byte case
  // here, which is why the next test names them again.
  int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 <= 0xDF ? 2 : 0;
  if (len == 0 || (b0 >= 0xF5)) {
    ++i;
    return kReplacement;
  }
  // Keeps the lead byte's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t cp = b0 & (0xFF >> (len + 1));
  size_t k = i + 1;
  for (; k < i + len; ++k) {
    if (k >= s.size() || (byte(k) & 0xC0) != 0x80) break;
    cp = (cp << 6) | (byte(k) & 0x3F);
  }
  bool complete = k == i + len;
  bool valid = complete && !(len == 3 && cp < 0x800) && !(len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
               !(cp >= 0xD800 && cp <= 0xDFFF);
  // A broken sequence ends before the byte that did not fit: E2 82 41 gives one U+FFFD, then "A".
  // At least one byte is consumed, so the callers' loops end.
  i = complete ? k : (k > i + 1 ? k : i + 1);
  return valid ? cp : kReplacement;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

std::u16string Utf16::FromUtf8(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = Next(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::u32string Utf16::CodePoints(const std::string& utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) out += Next(utf8, i);
  return out;
}

std::string Utf16::ToUtf8(const std::u16string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      Append(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      // The low half was used with the high one, so it is skipped.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      Append(out, kReplacement);
    } else {
      Append(out, u);
    }
  }
  return out;
}

}  // namespace engine
