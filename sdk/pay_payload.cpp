/*
 * Builds the payment JSON by hand: Write fixes the member order and adds Price as a bare number,
 * while AppendString quotes and escapes the three texts.
 */
#include "sdk/pay_payload.h"

#include "engine/platform/utf16.h"

void PayPayload::AppendString(std::string& out, const std::string& s) {
  static const char* kHex = "0123456789ABCDEF";
  out += '"';
  for (char16_t u : engine::Utf16::FromUtf8(s)) {
    // Each continue moves on to the next code unit, so a character escaped here never reaches the
    // fallback below.
    switch (u) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\f': out += "\\f"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    if (u >= 0x20 && u <= 0x7E) {
      out += static_cast<char>(u);
    } else {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    }
  }
  out += '"';
}

std::string PayPayload::Write(int Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
  std::string out = "{\"Price\":" + std::to_string(Price) + ",\"ProductId\":";
  AppendString(out, ProductId);
  out += ",\"ProductName\":";
  AppendString(out, ProductName);
  out += ",\"ProductDesc\":";
  AppendString(out, ProductDesc);
  out += '}';
  return out;
}
