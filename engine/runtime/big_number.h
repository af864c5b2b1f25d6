#pragma once
// A large-number value: coefficient × 1000^magnitude, for incremental-progress figures that
// outgrow what players read comfortably as plain digits.
// Guarantees: a non-zero value keeps 1 <= |coefficient| < 1000 and magnitude >= 0 for values
// of at least 1 (smaller values stay at magnitude 0 with the coefficient as is); zero is
// (0, 0). Made from a double that is 0, infinite or not a number it is zero, so an overflow
// never leaks an infinity into later sums.
// Notation (ToString): the coefficient with one decimal, then the magnitude's suffix:
//   0 none, 1 "K", 2 "M", 3 "B", 4 "T", then two letters "aa", "ab", ... "az", "ba", ... "zz"
//   for magnitudes 5 to 680; beyond that "e" and the power of ten ("1.0e2043").
//   1500 -> "1.5K", 2.3e6 -> "2.3M", 4e15 -> "4.0aa", 12 -> "12.0".
// Parse reads the same notation back (any number of decimals, an optional sign).
#include <optional>
#include <string>

#include "engine/runtime/field_codec.h"

namespace engine {

class BigNumber {
 public:
  BigNumber() = default;
  // 0, an infinity or NaN give zero.
  static BigNumber FromDouble(double d);
  static std::optional<BigNumber> Parse(const std::string& text);

  double coefficient() const { return coefficient_; }
  int magnitude() const { return magnitude_; }
  // coefficient × 1000^magnitude (infinite when that leaves the double range).
  double ToDouble() const;
  std::string ToString() const;
  // The suffix of a magnitude in the notation above ("" for 0).
  static std::string Suffix(int magnitude);

  BigNumber operator+(const BigNumber& o) const;
  BigNumber operator+(double d) const { return *this + FromDouble(d); }
  bool operator==(const BigNumber& o) const = default;

 private:
  BigNumber(double c, int m) : coefficient_(c), magnitude_(m) {}
  static BigNumber Normalised(double c, int m);
  double coefficient_ = 0;
  int magnitude_ = 0;
};

// Scene JSON: a number, or a string in the notation ("1.5K").
template <>
struct FieldCodec<BigNumber> {
  static const char* Name() { return "large number"; }
  static bool Decode(const nlohmann::json& j, BigNumber& out, LoadContext& ctx, std::string& err);
};

}  // namespace engine
