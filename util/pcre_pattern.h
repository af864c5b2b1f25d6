#pragma once
// A compiled regular expression (PCRE2, 8-bit, byte-wise) used to split text. Compiled once,
// matched with the JIT when the machine offers it. A pattern that does not compile, or a
// match that gives up (the engine's backtracking limit on a pathological line), throws
// std::runtime_error naming the pattern: never a silently wrong split.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PcrePattern {
 public:
  explicit PcrePattern(std::string pattern);
  ~PcrePattern();
  PcrePattern(const PcrePattern&) = delete;
  PcrePattern& operator=(const PcrePattern&) = delete;

  // The pieces between matches, in order: no match gives the whole text, an empty text one
  // empty piece, and two adjacent matches an empty piece between them.
  std::vector<std::string> Split(std::string_view text) const;
  const std::string& pattern() const { return pattern_; }

 private:
  struct Impl;
  std::string pattern_;
  std::unique_ptr<Impl> impl_;
};
