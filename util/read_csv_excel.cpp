/*
 * Turns each CSV row into one map entry, finding cells by header name, so the column order in the
 * file does not matter.
 */
#include "util/read_csv_excel.h"

#include <stdexcept>

#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(ReadCSVExcel) {
  t.Field("excelFile", &ReadCSVExcel::excelFile)
      .Field("dataCodeField", &ReadCSVExcel::dataCodeField)
      .Field("dataKindField", &ReadCSVExcel::dataKindField)
      .Op("ReadExcelData", &ReadCSVExcel::ReadExcelData);
}

namespace {
const CSVValue& Cell(const CSVRow& row, const std::string& header, size_t index, const std::string& file) {
  auto it = row.find(header);
  if (it == row.end())
    throw std::out_of_range(file + ": row " + std::to_string(index + 1) + " has no column '" + header + "'");
  return it->second;
}

// For example, "a^b$c" becomes "a,b", a line feed, then "c".
std::string Unescaped(std::string s) {
  for (char& c : s)
    if (c == '^') c = ',';
  for (char& c : s)
    if (c == '$') c = '\n';
  return s;
}
}  // namespace

void ReadCSVExcel::ReadExcelData() {
  _excelData = CSVReader::Read(excelFile);
  for (size_t i = 0; i < _excelData.size(); ++i) {
    const CSVRow& row = _excelData[i];
    // The key skips Unescaped, so a "^" or "$" in it stays and lookups must include it.
    std::string key = CSVReader::ToText(Cell(row, dataCodeField, i, excelFile));
    std::vector<std::string> texts;
    texts.reserve(dataKindField.size());
    for (const std::string& header : dataKindField)
      texts.push_back(Unescaped(CSVReader::ToText(Cell(row, header, i, excelFile))));
    // Stored only after every chosen cell was found, so a throwing row leaves no partial list.
    stringList[key] = std::move(texts);
  }
}
