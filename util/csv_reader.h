#pragma once
// Comma-separated text resources as typed rows.
// Guarantees: row i maps header j to field j of line i + 1, taken verbatim (no trimming,
// no unescaping), as a 32-bit integer when the whole field reads as one, else a 32-bit
// float, else the text; a field that keeps its quotes is never a number. Rows whose first
// field is empty (blank lines too) are skipped; fields beyond the headers are dropped.
// A missing or non-text resource throws std::runtime_error naming it: nothing is returned.
// Assumes fields hold no line breaks: lines are split before fields.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

using CSVValue = std::variant<int32_t, float, std::string>;
using CSVRow = std::map<std::string, CSVValue>;

class CSVReader {
 public:
  // A comma followed by an even number of double quotes up to the end of the line.
  static inline const std::string SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  static inline const std::string LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  static inline const char TRIM_CHARS[] = {'"'};

  // `file`: resource path without extension.
  static std::vector<CSVRow> Read(const std::string& file);
  // The same on text already loaded.
  static std::vector<CSVRow> Parse(const std::string& text);
  // One field as the reader types it.
  static CSVValue ParseField(const std::string& field);
  // The text form of a value: integers and floats in their shortest standard form.
  static std::string ToText(const CSVValue& value);
};
