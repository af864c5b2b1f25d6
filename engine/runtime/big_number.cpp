/*
 * Handles numbers as a coefficient times a power of 1000. FromDouble, addition and Parse pass
 * their results through Normalised, which brings the coefficient below 1000 and, while the
 * magnitude allows, to at least 1. Suffix names a magnitude for ToString, and Parse reads the
 * named and two-letter suffixes back.
 */
#include "engine/runtime/big_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr const char* kNamed[] = {"", "K", "M", "B", "T"};
constexpr int kNamedCount = 5;
constexpr int kLetterPairs = 26 * 26;

// 1000^m in one step: exact up to m = 7, so a value that fits there keeps its digits.
double Thousands(int m) { return std::pow(10.0, 3.0 * m); }
}  // namespace

BigNumber BigNumber::Normalised(double c, int m) {
  // NaN and infinity become zero, as zero itself does, so log10 below gets a finite, positive
  // value.
  if (c == 0 || !std::isfinite(c)) return {};
  double a = std::fabs(c);
  if (a >= 1000) {
    // 1234567 has a log10 of about 6.09, so `up` is 2 and the result is 1.234567 with magnitude 2.
    int up = static_cast<int>(std::floor(std::log10(a) / 3));
    c /= Thousands(up);
    m += up;
  } else if (a < 1 && m > 0) {
    // Capped at m so that the magnitude never goes negative; a value below 1 at magnitude 0 stays
    // a fraction.
    int down = std::min(m, static_cast<int>(std::ceil(-std::log10(a) / 3)));
    c *= Thousands(down);
    m -= down;
  }
  // log10 can land one off at exact powers of 1000.
  while (std::fabs(c) >= 1000) c /= 1000, ++m;
  while (std::fabs(c) < 1 && m > 0) c *= 1000, --m;
  return {c, m};
}

BigNumber BigNumber::FromDouble(double d) { return Normalised(d, 0); }

double BigNumber::ToDouble() const { return magnitude_ == 0 ? coefficient_ : coefficient_ * Thousands(magnitude_); }

BigNumber BigNumber::operator+(const BigNumber& o) const {
  const BigNumber& big = magnitude_ >= o.magnitude_ ? *this : o;
  const BigNumber& small = magnitude_ >= o.magnitude_ ? o : *this;
  // The smaller number is scaled to the larger one's magnitude: 1.5M + 500K is 1.5 + 500/1000, or
  // 2.0M.
  return Normalised(big.coefficient_ + small.coefficient_ / Thousands(big.magnitude_ - small.magnitude_),
                    big.magnitude_);
}

std::string BigNumber::Suffix(int m) {
  if (m < kNamedCount) return kNamed[m];
  // Magnitude 5 is "aa", 31 is "ba" and 680 is "zz"; 681 becomes "e2043", the power of ten.
  int i = m - kNamedCount;
  if (i < kLetterPairs) return {static_cast<char>('a' + i / 26), static_cast<char>('a' + i % 26)};
  return "e" + std::to_string(3L * m);
}

std::string BigNumber::ToString() const {
  double c = coefficient_;
  int m = magnitude_;
  // Rounding to one decimal can reach the next thousand: 999.96K reads 1.0M.
  if (std::fabs(c) >= 999.95) c /= 1000, ++m;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", c);
  return buf + Suffix(m);
}

std::optional<BigNumber> BigNumber::Parse(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  double c = 0;
  // from_chars takes a leading minus but no plus, so a plus is stepped over.
  const char* first = text.data() + start + (text[start] == '+' ? 1 : 0);
  if (std::from_chars(first, text.data() + i, c).ec != std::errc()) return std::nullopt;
  size_t end = n;
  while (end > i && text[end - 1] == ' ') --end;
  // Only trailing spaces are trimmed, so "1.5 K" is refused. An empty suffix matches the first
  // name and gives magnitude 0.
  std::string suffix = text.substr(i, end - i);
  int m = -1;
  for (int k = 0; k < kNamedCount; ++k)
    if (suffix == kNamed[k]) m = k;
  if (m < 0 && suffix.size() == 2 && suffix[0] >= 'a' && suffix[0] <= 'z' && suffix[1] >= 'a' && suffix[1] <= 'z')
    m = kNamedCount + (suffix[0] - 'a') * 26 + (suffix[1] - 'a');
  if (m < 0) return std::nullopt;
  return Normalised(c, m);
}

bool FieldCodec<BigNumber>::Decode(const nlohmann::json& j, BigNumber& out, LoadContext&, std::string& err) {
  if (j.is_number()) {
    out = BigNumber::FromDouble(j.get<double>());
    return true;
  }
  if (j.is_string()) {
    if (auto v = BigNumber::Parse(j.get<std::string>())) {
      out = *v;
      return true;
    }
    err = "expected a number or a large number such as \"1.5K\", got '" + j.get<std::string>() + "'";
    return false;
  }
  return detail::Fail(err, "a number or a large number text", j);
}

}  // namespace engine
