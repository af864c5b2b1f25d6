/*
 * Turns a text resource into rows keyed by header. Read loads and checks the text, and Parse
 * splits it into lines and then each line into fields. ParseField tries an integer, then a float,
 * and otherwise keeps the text, so a bad number never raises an error. The two compiled patterns
 * are the only state kept between calls.
 */
#include "util/csv_reader.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine/runtime/resources.h"
#include "util/pcre_pattern.h"

namespace {
// Compiled on the first call and reused by later ones, so a pattern error would surface at the
// first parse.
const PcrePattern& FieldSplitter() {
  static const PcrePattern p(CSVReader::SPLIT_RE);
  return p;
}
const PcrePattern& LineSplitter() {
  static const PcrePattern p(CSVReader::LINE_SPLIT_RE);
  return p;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The field without surrounding white space, which the standard conversions allow.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// An optional sign and the rest; from_chars takes no '+'.
std::string_view Unsigned(std::string_view s, bool& negative) {
  negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return s;
}

bool ParseInt(std::string_view s, int32_t& out) {
  bool negative = false;
  std::string_view digits = Unsigned(Trimmed(s), negative);
  if (digits.empty()) return false;
  // from_chars would take a second minus, so "--5" has to be turned away here.
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // Read the magnitude wide, so that -2147483648 fits.
  long long v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size()) return false;
  if (negative) v = -v;
  // 2147483648 fails here and becomes a float instead.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Digits with an optional decimal point and exponent. A group separator (a comma) can never
// reach here unquoted, as commas outside quotes split fields.
bool ParseFloat(std::string_view s, float& out) {
  bool negative = false;
  std::string_view body = Unsigned(Trimmed(s), negative);
  // from_chars alone would also accept words such as "inf" and "nan", so the shape is checked by
  // hand first. At least one digit is needed: ".5" and "5." pass, "." does not.
  size_t i = 0, digits = 0;
  while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    size_t j = i + 1;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j]))) ++j, ++expDigits;
    if (expDigits == 0) return false;
    i = j;
  }
  if (i != body.size()) return false;
  float v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  // Out of the float range the cell stays text rather than turning into an infinity.
  if (ec != std::errc() || end != body.data() + body.size()) return false;
  out = negative ? -v : v;
  return true;
}
}  // namespace

CSVValue CSVReader::ParseField(const std::string& field) {
  int32_t i = 0;
  // The integer goes first because integer text also reads as a float: "7" gives the integer 7,
  // "7.0" a float.
  if (ParseInt(field, i)) return i;
  float f = 0;
  if (ParseFloat(field, f)) return f;
  return field;
}

std::string CSVReader::ToText(const CSVValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
    return std::string(buf, end);
  }
  return std::get<std::string>(value);
}

std::vector<CSVRow> CSVReader::Parse(const std::string& text) {
  std::vector<CSVRow> rows;
  std::vector<std::string> lines = LineSplitter().Split(text);
  // A lone first line holds just the headers, and empty text splits into one empty piece, so
  // neither gives a row.
  if (lines.size() <= 1) return rows;
  std::vector<std::string> headers = FieldSplitter().Split(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = FieldSplitter().Split(lines[i]);
    // A final line break leaves one empty last line, which is dropped here. A quoted empty field
    // still has its quotes, so its row stays.
    if (fields.empty() || fields[0].empty()) continue;
    CSVRow row;
    // A short line leaves its missing headers out of the map, so look keys up with care. When a
    // header repeats, the later field wins.
    for (size_t j = 0; j < headers.size() && j < fields.size(); ++j) row[headers[j]] = ParseField(fields[j]);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<CSVRow> CSVReader::Read(const std::string& file) {
  std::optional<std::string> text = engine::Resources::LoadText(file);
  if (!text) throw std::runtime_error("CSV resource '" + file + "' cannot be loaded");
  if (text->find('\0') != std::string::npos) throw std::runtime_error("CSV resource '" + file + "' is not text");
  return Parse(*text);
}
