/*
 * Wraps the PCRE2 C library behind a splitter. The constructor compiles the pattern, and Split
 * walks the text match by match, cutting a piece before each one. Both library objects are freed
 * by destructors, so an exception on the way leaks neither.
 */
#include "util/pcre_pattern.h"

// Must come before pcre2.h, which uses it to choose the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

struct PcrePattern::Impl {
  pcre2_code* code = nullptr;
  ~Impl() { pcre2_code_free(code); }
};

namespace {
std::string ErrorText(int code) {
  PCRE2_UCHAR buf[256];
  if (pcre2_get_error_message(code, buf, sizeof buf) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buf);
}

struct MatchData {
  // Made afresh for each Split, so calls on one shared pattern do not overwrite each other's match
  // offsets.
  explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
    if (!data) throw std::runtime_error("out of memory for a regular-expression match");
  }
  ~MatchData() { pcre2_match_data_free(data); }
  pcre2_match_data* data;
};
}  // namespace

PcrePattern::PcrePattern(std::string pattern) : pattern_(std::move(pattern)), impl_(std::make_unique<Impl>()) {
  int err = 0;
  PCRE2_SIZE offset = 0;
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), 0, &err, &offset, nullptr);
  if (!impl_->code)
    throw std::runtime_error("regular expression '" + pattern_ + "' at " + std::to_string(offset) + ": " + ErrorText(err));
  pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);  // the interpreter serves when JIT is unavailable
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PcrePattern::~PcrePattern() = default;

std::vector<std::string> PcrePattern::Split(std::string_view text) const {
  std::vector<std::string> out;
  MatchData md(impl_->code);
  auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  size_t pieceStart = 0, from = 0;
  while (from <= text.size()) {
    int rc = pcre2_match(impl_->code, subject, text.size(), from, 0, md.data, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) throw std::runtime_error("regular expression '" + pattern_ + "': " + ErrorText(rc));
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md.data);
    if (ov[1] == ov[0]) {  // an empty match splits nothing; move on one byte
      from = ov[0] + 1;
      continue;
    }
    // For "a,b" split at commas, the match spans 1 to 2: "a" is stored and the next piece starts
    // at 2.
    out.emplace_back(text.substr(pieceStart, ov[0] - pieceStart));
    pieceStart = from = ov[1];
  }
  out.emplace_back(text.substr(pieceStart));
  return out;
}
