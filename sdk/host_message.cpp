/*
 * Turns the host's text into typed values in layers: a depth check and parse give a JSON object,
 * small helpers find and convert its members, and the public functions chain these together. A
 * failure travels up as false with a reason in err. Outputs are filled member by member, so after
 * a false answer they may hold a mix of new and old values and should not be used.
 */
#include "sdk/host_message.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/runtime/json_reader.h"

namespace {

using json = nlohmann::json;

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed text must be one number that fits 32 bits: " +7 " gives 7, while "12a" fails
// because parsing stops before the a, and "2147483648" fails as out of range. The plus is removed
// by hand since from_chars does not accept one. On "12a" out has already become 12, so read it
// only on true.
bool ParseDecimal(std::string_view text, int32_t& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// An integer member given as a JSON integer or as a string of decimal digits.
bool IntegerOf(const json& v, int32_t& out) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64 range would change its value in the signed branch. A number written 5.0 is a float to
  // the library and reaches the final false.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
  if (v.is_string()) return ParseDecimal(v.get_ref<const std::string&>(), out);
  return false;
}

// The text form of a member: a string's contents, any other non-null value as JSON text.
bool TextOf(const json& v, std::string& out) {
  if (v.is_string()) {
    out = v.get_ref<const std::string&>();
    return true;
  }
  // Null is refused rather than turned into the text "null", so the caller can report it.
  if (v.is_null() || v.is_discarded()) return false;
  out = v.dump();
  return true;
}

// Deep nesting is refused before parsing: turning such a value back into text would recurse
// once per level.
bool TooDeep(std::string_view text) {
  return engine::JsonReader::NestsDeeper(text, engine::InputLimits::kMaxHostMessageDepth);
}

bool ParseObject(std::string_view text, json& out, std::string& err) {
  // The comma operator stores the reason in err and then yields false; the same form is used for
  // the failures below.
  if (TooDeep(text)) return err = "nested too deeply", false;
  out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, the parser reports bad input as a discarded value, which has to be
  // checked here in place of a catch.
  if (out.is_discarded()) return err = "not JSON", false;
  if (!out.is_object()) return err = "not a JSON object", false;
  return true;
}

bool Member(const json& obj, const char* name, const json*& out, std::string& err) {
  auto it = obj.find(name);
  if (it == obj.end()) return err = std::string("\"") + name + "\" is missing", false;
  // Points into obj rather than copying, so the object must outlive every use of the pointer.
  out = &*it;
  return true;
}

bool TextMember(const json& obj, const char* name, std::string& out, std::string& err) {
  const json* v = nullptr;
  if (!Member(obj, name, v, err)) return false;
  if (!TextOf(*v, out)) return err = std::string("\"") + name + "\" is null", false;
  return true;
}

bool ParseBool(std::string_view piece, bool& out) {
  piece = Trim(piece);
  auto is = [&](const char* word) {
    std::string_view w(word);
    if (piece.size() != w.size()) return false;
    // Setting bit 0x20 lowers an ASCII capital: 'T' is 0x54 and becomes 0x74, 't'. The length
    // check above keeps the index inside the piece.
    for (size_t i = 0; i < w.size(); ++i)
      if ((piece[i] | 0x20) != w[i]) return false;
    return true;
  };
  if (is("true")) return out = true, true;
  if (is("false")) return out = false, true;
  return false;
}

}  // namespace

// For {"type":"13","msg":"true_false"} this gives type 13 and the text true_false, which
// ParseBlockedWords can then take apart. The range of known codes is not checked here.
bool HostMessage::Decode(std::string_view data, HostMessage& out, std::string& err) {
  json j;
  if (!ParseObject(data, j, err)) return false;
  const json* type = nullptr;
  if (!Member(j, "type", type, err)) return false;
  if (!IntegerOf(*type, out.type)) return err = "\"type\" is not a 32-bit integer: " + type->dump(), false;
  return TextMember(j, "msg", out.msg, err);
}

bool HostMessage::ParsePay(std::string_view msg, Pay& out, std::string& err) {
  json j;
  // The right side is built from the old err before the assignment, so the prefix goes in front of
  // the parser's reason.
  if (!ParseObject(msg, j, err)) return err = "payment result: " + err, false;
  const json* code = nullptr;
  if (!Member(j, "payResult", code, err)) return false;
  int32_t c = 0;
  if (!IntegerOf(*code, c)) return err = "\"payResult\" is not a 32-bit integer: " + code->dump(), false;
  out.code = c;
  return TextMember(j, "productId", out.productId, err) && TextMember(j, "orderId", out.orderId, err);
}

bool HostMessage::ParseRedeem(std::string_view msg, Redeem& out, std::string& err) {
  json j;
  if (!ParseObject(msg, j, err)) return err = "gift result: " + err, false;
  const json* number = nullptr;
  if (!Member(j, "propNumber", number, err)) return false;
  int32_t n = 0;
  // Stricter than payResult: the number test shuts out digit strings, so 3 is accepted and "3" is
  // refused.
  if (!number->is_number_integer() || !IntegerOf(*number, n))
    return err = "\"propNumber\" is not a 32-bit integer: " + number->dump(), false;
  out.propNumber = n;
  return TextMember(j, "propType", out.propType, err) && TextMember(j, "msg", out.msg, err);
}

bool HostMessage::ParseBlockedWords(std::string_view msg, BlockedWords& out, std::string& err) {
  size_t cut = msg.find('_');
  if (cut == std::string_view::npos) return err = "blocked-word result needs two parts joined by _", false;
  std::string_view first = msg.substr(0, cut), rest = msg.substr(cut + 1);
  // For "true_false_x" the first cut is at 4, rest is "false_x" and second is "false". With no
  // further underscore find gives npos, and substr then takes all of rest.
  std::string_view second = rest.substr(0, rest.find('_'));  // later parts are ignored
  if (!ParseBool(first, out.reqSuccess) || !ParseBool(second, out.isContain))
    return err = "blocked-word result parts must be true or false", false;
  return true;
}
