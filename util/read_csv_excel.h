#pragma once
// A table from a CSV resource: per key column text, the texts of chosen columns in the order
// asked for, with "^" turned back into a comma and "$" into a line feed.
// Guarantees: a later row with the same key replaces the earlier list; keys of earlier reads
// stay. A missing resource, or a row lacking the key column or a chosen column, throws to
// the caller (std::runtime_error / std::out_of_range naming the column and the row); what
// was stored before that row stays.
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/component.h"
#include "util/csv_reader.h"

class ReadCSVExcel : public engine::Component {
 public:
  enum class DataKind : int32_t { data0 = 0, data1 = 1, data2 = 2 };

  struct ExtendEnum {
    template <class E>
    static int ToInt(E e) {
      static_assert(std::is_enum_v<E>);
      return static_cast<int>(e);
    }
  };

  std::map<std::string, std::vector<std::string>> stringList;

  void ReadExcelData();
  const std::vector<CSVRow>& excelData() const { return _excelData; }

  // ---- settings (set in the scene; public here so tests and code can fill them)
  std::string excelFile;
  std::string dataCodeField;
  std::vector<std::string> dataKindField;

 private:
  std::vector<CSVRow> _excelData;
};
