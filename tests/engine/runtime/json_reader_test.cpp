// Reading outside files whole, within the size bound, whatever size the file says it has.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/json_reader.h"
#include "runtime_fixture.h"

namespace json_reader_test {

using engine::JsonReader;

class ReadBytesTest : public rt::TempDirTest {};

TEST_F(ReadBytesTest, ReadsWholeFilesAndRefusesWhatPassesTheBound) {
  std::string big(200'000, 'x');
  for (size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
  Write("big.bin", big);
  Write("empty.bin", "");
  struct Case {
    std::string file;
    size_t maxBytes;
    bool ok;
    std::string expect;  // the bytes, or the start of the error
  } cases[] = {
      {(dir_ / "big.bin").string(), 1 << 20, true, big},
      {(dir_ / "big.bin").string(), big.size(), true, big},
      {(dir_ / "big.bin").string(), big.size() - 1, false, "f: larger than 0 MB (200000 bytes)"},
      {(dir_ / "empty.bin").string(), 1 << 20, true, ""},
      {(dir_ / "missing.bin").string(), 1 << 20, false, "f: cannot read the file"},
      // A device says no size: the bound still holds.
      {"/dev/zero", 5000, false, "f: larger than 0 MB"},
  };
  for (const Case& c : cases) {
    std::string out = "stale", err;
    EXPECT_EQ(JsonReader::ReadBytes(c.file, "f", out, err, c.maxBytes), c.ok) << c.file << " " << c.maxBytes;
    if (c.ok) {
      EXPECT_EQ(out, c.expect) << c.file;
    } else {
      EXPECT_EQ(err.rfind(c.expect, 0), 0u) << err;
    }
  }
  // A file of no stated size is read to its end.
  std::string out, err;
  ASSERT_TRUE(JsonReader::ReadBytes("/proc/self/status", "status", out, err));
  EXPECT_NE(out.find("Pid:"), std::string::npos);
}

}  // namespace json_reader_test
