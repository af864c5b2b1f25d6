/*
 * Parses JSON text in one forward pass, writing each value straight into its final place in the
 * result. Run drives the pass: it fills the current slot, then either asks NextSlot for another
 * place after a comma or closes containers until the root is complete. Scalar, Word, Number and
 * String each consume one token from the shared cursor p_. The first refusal ends the whole pass
 * with false, and nothing is rewound.
 */
#include "engine/runtime/json_parser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Serves one parse of one text. It holds pointers into the caller's bytes, which must outlive it;
// reads are checked against end_, so no terminating zero is needed.
class Pass {
 public:
  explicit Pass(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Run(int maxDepth, json& out) {
    // Each open container, and for an object whether a key may come next.
    std::vector<json*> open;
    json* slot = &out;  // where the next value goes
    for (;;) {
      SkipSpace();
      if (p_ == end_) return false;
      char c = *p_;
      if (c == '{' || c == '[') {
        ++p_;
        // Tested before the push, so maxDepth 2 accepts [[1]] and declines a third open bracket.
        if (static_cast<int>(open.size()) >= maxDepth) return false;
        *slot = c == '{' ? json(json::value_t::object) : json(json::value_t::array);
        // These pointers stay valid while their containers are open: a parent array gains an
        // element, and may move its old ones, only after the child has been closed and popped.
        open.push_back(slot);
        SkipSpace();
        if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
          ++p_;
          // An empty container is already a complete value, so control falls to the closing loop
          // below without asking for a slot.
          open.pop_back();
        } else if (!(slot = NextSlot(*open.back()))) {
          return false;
        } else {
          continue;
        }
      } else if (!Scalar(*slot)) {
        return false;
      }
      // A value is complete: close what ends here, or find the next slot.
      for (;;) {
        // The root value is complete, so only white space may remain; a second value after it is
        // declined.
        if (open.empty()) {
          SkipSpace();
          return p_ == end_;
        }
        SkipSpace();
        if (p_ == end_) return false;
        json& top = *open.back();
        if (*p_ == ',') {
          ++p_;
          if (!(slot = NextSlot(top))) return false;
          // Leaves only the closing loop; the outer loop then reads a value into the new slot.
          // After a trailing comma in an array that value would start with a bracket, which Number
          // refuses.
          break;
        }
        if (*p_ != (top.is_object() ? '}' : ']')) return false;
        ++p_;
        open.pop_back();
      }
    }
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // The place for the next element of `container`: an array's new last element, or the
  // value of an object's next key (a repeated key starts over, so the last one counts).
  json* NextSlot(json& container) {
    if (container.is_array()) {
      auto& a = container.get_ref<json::array_t&>();
      a.emplace_back();
      return &a.back();
    }
    SkipSpace();
    std::string key;
    if (p_ == end_ || *p_ != '"' || !String(key)) return nullptr;
    SkipSpace();
    if (p_ == end_ || *p_ != ':') return nullptr;
    ++p_;
    json& v = container.get_ref<json::object_t&>()[std::move(key)];
    v = json();
    return &v;
  }

  // Needs p_ before end_, which Run has checked. The first byte decides the kind, and whatever
  // starts no string or word must be a number.
  bool Scalar(json& out) {
    switch (*p_) {
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return Word("true", out, json(true));
      case 'f': return Word("false", out, json(false));
      case 'n': return Word("null", out, json(nullptr));
      default: return Number(out);
    }
  }

  // Looks at the word's own length only. In "truex" the word matches, and Run then declines the x
  // because it is neither a comma nor a closing bracket.
  bool Word(std::string_view w, json& out, json value) {
    if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
    p_ += w.size();
    out = std::move(value);
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as the general parser types it: integers
  // that fit 64 bits as such (unsigned unless negative), the rest as doubles.
  bool Number(json& out) {
    const char* start = p_;
    const char* q = p_;
    if (q != end_ && *q == '-') ++q;
    if (q == end_ || !Digit(*q)) return false;
    // A leading zero stands alone: "012" ends as the number 0 here, and Run declines the 1 that
    // follows.
    if (*q == '0') {
      ++q;
    } else {
      while (q != end_ && Digit(*q)) ++q;
    }
    bool integer = true;
    if (q != end_ && *q == '.') {
      integer = false;
      ++q;
      if (q == end_ || !Digit(*q)) return false;
      while (q != end_ && Digit(*q)) ++q;
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
      integer = false;
      ++q;
      if (q != end_ && (*q == '+' || *q == '-')) ++q;
      if (q == end_ || !Digit(*q)) return false;
      while (q != end_ && Digit(*q)) ++q;
    }
    p_ = q;
    // An integer too large for its 64-bit type falls through to the double below:
    // 18446744073709551615 stays unsigned, while 18446744073709551616 becomes a double.
    if (integer) {
      if (*start == '-') {
        int64_t v = 0;
        auto r = std::from_chars(start, q, v);
        if (r.ec == std::errc() && r.ptr == q) {
          out = v;
          return true;
        }
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(start, q, v);
        if (r.ec == std::errc() && r.ptr == q) {
          out = v;
          return true;
        }
      }
    }
    double d = 0;
    auto r = std::from_chars(start, q, d);
    // Out of range either way (overflow, or underflow the general parser rounds): declined.
    if (r.ec != std::errc() || r.ptr != q || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  // Checks the n bytes after the lead byte at q. The first has its own range lo to hi, since some
  // lead bytes allow fewer values there; the others must be 0x80 to 0xBF.
  static bool Tail(const unsigned char* q, const unsigned char* end, int n, unsigned char lo, unsigned char hi) {
    if (end - q < n + 1) return false;
    if (q[1] < lo || q[1] > hi) return false;
    for (int i = 2; i <= n; ++i)
      if (q[i] < 0x80 || q[i] > 0xBF) return false;
    return true;
  }

  // A string at p_ (on its quote), well-formed UTF-8, simple escapes only.
  bool String(std::string& out) {
    ++p_;
    // Start of the plain bytes not yet copied. They are appended in one piece at the closing quote
    // or before an escape, and run then restarts after the escape.
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        out.append(run, p_);
        if (end_ - p_ < 2) return false;
        char e = p_[1];
        char x = e == '"' ? '"' : e == '\\' ? '\\' : e == '/' ? '/' : e == 'b' ? '\b' : e == 'f' ? '\f'
               : e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : 0;
        if (!x) return false;  // "\u" and anything unknown
        out.push_back(x);
        p_ += 2;
        run = p_;
        continue;
      }
      if (c < 0x80) {
        ++p_;
        continue;
      }
      auto* q = reinterpret_cast<const unsigned char*>(p_);
      auto* e = reinterpret_cast<const unsigned char*>(end_);
      int n = 0;
      bool ok = false;
      // Each call also sets n, the number of bytes after the lead. The narrowed ranges refuse
      // overlong forms (after E0 and F0), surrogates (after ED) and code points above U+10FFFF
      // (after F4). Stray continuation bytes and the leads C0, C1 and F5 upwards match no case, so
      // ok stays false.
      if (c >= 0xC2 && c <= 0xDF) ok = Tail(q, e, n = 1, 0x80, 0xBF);
      else if (c == 0xE0) ok = Tail(q, e, n = 2, 0xA0, 0xBF);
      else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) ok = Tail(q, e, n = 2, 0x80, 0xBF);
      else if (c == 0xED) ok = Tail(q, e, n = 2, 0x80, 0x9F);
      else if (c == 0xF0) ok = Tail(q, e, n = 3, 0x90, 0xBF);
      else if (c >= 0xF1 && c <= 0xF3) ok = Tail(q, e, n = 3, 0x80, 0xBF);
      else if (c == 0xF4) ok = Tail(q, e, n = 3, 0x80, 0x8F);
      if (!ok) return false;
      // Steps over the lead and its n followers: the three bytes E2 82 AC have n = 2.
      p_ += n + 1;
    }
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool JsonParser::Parse(std::string_view text, int maxDepth, nlohmann::json& out) {
  out = nlohmann::json();
  return Pass(text).Run(maxDepth, out);
}

}  // namespace engine
