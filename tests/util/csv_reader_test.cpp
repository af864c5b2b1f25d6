// CSV tables from resources: line and field splitting, typing of cells, skipped rows, short
// and long rows, and the keyed table with its escapes and its errors raised to the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "util/csv_reader.h"
#include "util/read_csv_excel.h"

namespace {

namespace fs = std::filesystem;

// An engine whose resources folder is a fresh temporary one the test fills.
class CsvFiles : public ::testing::Test {
 protected:
  // Fresh must have made the folder before the engine is configured with it; the member order
  // below ensures that.
  CsvFiles() : dir_(Fresh()), e_(Config(dir_)) { engine::Log::SetStderr(false); }
  ~CsvFiles() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    fs::path p = dir_ / "resources" / name;
    fs::create_directories(p.parent_path());
    // Binary mode keeps the bytes as given; text mode on Windows would turn each LF into CR LF and
    // spoil the line-break cases. The temporary stream closes at the end of the statement, so the
    // text is on disk before a read.
    std::ofstream(p, std::ios::binary) << text;
  }
  // Each call replaces the same t.csv, and the reader takes the resource name without its
  // extension.
  std::vector<CSVRow> Read(const std::string& text) {
    Write("t.csv", text);
    return CSVReader::Read("t");
  }

 private:
  static fs::path Fresh() {
    // The test's name keeps the folders of different tests apart.
    fs::path d = fs::temp_directory_path() / ("gp_csv_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run may have left, so that no stale table is found.
    fs::remove_all(d);
    fs::create_directories(d / "resources");
    return d;
  }
  static engine::EngineConfig Config(const fs::path& d) {
    engine::EngineConfig c;
    c.assetsRoot = d;
    // The temporary root holds only a resources folder, so there are no project settings to load.
    c.loadProjectSettings = false;
    return c;
  }
  // Must stay above e_: members are initialised in declaration order, and the engine's config is
  // built from this path.
  fs::path dir_;
  engine::Engine e_;
};

// These spell out the type an expected cell must have, so that 12 as a number and "12" as text are
// not confused. S makes a std::string from the literal first.
CSVValue I(int32_t v) { return v; }
CSVValue F(float v) { return v; }
CSVValue S(const char* v) { return std::string(v); }

TEST_F(CsvFiles, LinesAndFields) {
  EXPECT_TRUE(Read("id,name").empty()) << "a header alone";
  EXPECT_TRUE(Read("").empty());
  EXPECT_EQ(Read("id,name\n1,rope\n"), (std::vector<CSVRow>{{{"id", I(1)}, {"name", S("rope")}}}))
      << "no row for the empty line after the final break";
  // Four different breaks after the header's own give five lines in all: the header and four rows.
  EXPECT_EQ(Read("a,b\r\n1,2\n\r3,4\r5,6\n7,8").size(), 4u) << "CR LF, LF CR, CR and LF each split once";
  EXPECT_EQ(Read("a,b\n\n\r\n1,2").size(), 1u) << "blank lines are skipped";

  // The third line starts with a comma and yields no row, so rows[1] is the line "2,only" and
  // rows[2] the one after it.
  auto rows = Read("id,text,n\n1,\"a,b\",2\n,x,y\n2,only\n3,x,4,extra,more\n");
  ASSERT_EQ(rows.size(), 3u) << "the row with an empty first field is skipped";
  EXPECT_EQ(rows[0], (CSVRow{{"id", I(1)}, {"text", S("\"a,b\"")}, {"n", I(2)}})) << "quoted commas stay, quotes included";
  EXPECT_EQ(rows[1], (CSVRow{{"id", I(2)}, {"text", S("only")}})) << "a short row lacks the last headers";
  EXPECT_EQ(rows[2], (CSVRow{{"id", I(3)}, {"text", S("x")}, {"n", I(4)}})) << "extra fields are dropped";

  EXPECT_EQ(Read("k,k\n1,2"), (std::vector<CSVRow>{{{"k", I(2)}}})) << "a repeated header keeps its last column";
  // The cell keeps all six quotes, and the comma between them does not split it.
  EXPECT_EQ(Read("a,b\n\"\"\"x,y\"\"\",z").at(0).at("a"), S("\"\"\"x,y\"\"\"")) << "doubled quotes are not unescaped";
}

// A cell becomes an integer if it fits int32, else a float if it is a finite decimal number, else
// it stays text. 2147483648 is one past the int32 maximum and turns into a float; 1e39 is past the
// float maximum of about 3.4e38 and stays text. Spaces around a number are ignored, spaces inside
// it make it text.
TEST(CsvCells, Typing) {
  struct Case {
    const char* cell;
    CSVValue want;
  } cases[] = {
      {"12", I(12)},          {"-7", I(-7)},          {"+5", I(5)},          {" 42 ", I(42)},
      {"007", I(7)},          {"2147483647", I(2147483647)}, {"-2147483648", I(INT32_MIN)},
      {"2147483648", F(2147483648.f)}, {"1.5", F(1.5f)}, {"-.5", F(-0.5f)},     {"1e3", F(1000.f)},
      {"2.5E-1", F(0.25f)},   {"12abc", S("12abc")},  {"\"12\"", S("\"12\"")}, {"1.2.3", S("1.2.3")},
      {"", S("")},            {"-", S("-")},          {".", S(".")},         {"1e", S("1e")},
      {"0x10", S("0x10")},    {"1e39", S("1e39")},    {"NaN", S("NaN")},     {"1 2", S("1 2")},
  };
  for (const Case& c : cases) EXPECT_EQ(CSVReader::ParseField(c.cell), c.want) << "cell '" << c.cell << "'";
  EXPECT_EQ(CSVReader::ToText(I(7)), "7");
  EXPECT_EQ(CSVReader::ToText(F(1.5f)), "1.5");
  EXPECT_EQ(CSVReader::ToText(F(0.1f)), "0.1") << "shortest form, not the float's full expansion";
  EXPECT_EQ(CSVReader::ToText(S(" x ")), " x ");
}

TEST_F(CsvFiles, MissingOrNonTextResourceThrows) {
  EXPECT_THROW(CSVReader::Read("nowhere"), std::runtime_error);
  // The explicit length of 6 keeps the NUL and the byte after it; without it the string would end
  // at the NUL and the file would be plain text.
  Write("blob.csv", std::string("a,b\n\0\x01", 6));
  EXPECT_THROW(CSVReader::Read("blob"), std::runtime_error);
  EXPECT_THROW(CSVReader::Read("../outside"), std::runtime_error);
}

TEST_F(CsvFiles, KeyedTable) {
  Write("tables/items.csv", "code,name,desc,price\n007,rope,a^b$c,1.50\n8,hook,plain,2\n007,rope2,again,3\n");
  ReadCSVExcel r;
  r.excelFile = "tables/items";
  r.dataCodeField = "code";
  // The order here sets the order in each list: desc comes before name, although the table has
  // them the other way round.
  r.dataKindField = {"desc", "name"};
  r.stringList["old"] = {"kept"};
  r.ReadExcelData();
  using L = std::vector<std::string>;
  // The code 007 is parsed as the integer 7 before it becomes a key, so the first and third rows
  // share "7" and the third wins.
  EXPECT_EQ(r.stringList, (std::map<std::string, L>{{"7", L{"again", "rope2"}}, {"8", L{"plain", "hook"}}, {"old", L{"kept"}}}))
      << "a later row replaces the key's list; earlier keys stay";
  // Counts the rows read, including the one whose list was replaced.
  EXPECT_EQ(r.excelData().size(), 3u);

  r.dataCodeField = "price";
  r.dataKindField = {"desc"};
  // Needed because a read keeps the existing keys; the lists keyed by code would otherwise remain.
  r.stringList.clear();
  r.ReadExcelData();
  EXPECT_EQ(r.stringList.at("1.5"), L{"a,b\nc"}) << "a float key in its shortest form; ^ and $ unescaped";
}

TEST_F(CsvFiles, KeyedTableErrorsReachTheCaller) {
  Write("t.csv", "code,name\n1,a\n2\n3,c\n");
  ReadCSVExcel r;
  r.excelFile = "t";
  r.dataCodeField = "code";
  r.dataKindField = {"name"};
  try {
    r.ReadExcelData();
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "a short row must end the read";
  } catch (const std::out_of_range& e) {
    // Rows are counted from 1 after the header, so row 2 is the one with code 2.
    EXPECT_STREQ(e.what(), "t: row 2 has no column 'name'");
  }
  // The lists are stored row by row and are not rolled back: row 1 is in place when row 2 throws,
  // and row 3 is not reached.
  EXPECT_EQ(r.stringList.count("1"), 1u) << "rows before the short one stay";
  EXPECT_EQ(r.stringList.count("3"), 0u);

  r.dataKindField = {"nmae"};
  EXPECT_THROW(r.ReadExcelData(), std::out_of_range) << "a misspelt header";
  r.excelFile = "missing";
  // The reader's own error passes through; out_of_range is no runtime_error, so a caller can tell
  // a bad column from a missing table.
  EXPECT_THROW(r.ReadExcelData(), std::runtime_error);
  EXPECT_EQ(ReadCSVExcel::ExtendEnum::ToInt(ReadCSVExcel::DataKind::data2), 2);
}

}  // namespace
