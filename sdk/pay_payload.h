#pragma once
// The payment payload sent with message code 2: a compact JSON object whose members come in
// the order Price, ProductId, ProductName, ProductDesc. Strings keep printable ASCII as is
// (with \" and \\), use \b \t \n \f \r, and write every other character as \uXXXX with
// upper-case hex per UTF-16 code unit (so a character outside the Basic Multilingual Plane
// becomes its two surrogates, and malformed UTF-8 becomes \uFFFD).
#include <string>

class PayPayload {
 public:
  static std::string Write(int Price, const std::string& ProductId, const std::string& ProductName,
                           const std::string& ProductDesc);
  // `s` as a quoted JSON string in the form above.
  static void AppendString(std::string& out, const std::string& s);
};
