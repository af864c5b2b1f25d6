/*
 * Loads JSON files and texts under size and depth limits, turning each refusal into an error text.
 * ReadFile chains ReadBytes and Parse, so a failed read never reaches the parser. Parse tries
 * JsonParser first and, when that declines, scans the depth before handing the text to the general
 * parser. Exceptions from the general parser are caught and reworded here.
 */
#include "engine/runtime/json_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/runtime/json_parser.h"

namespace engine {

namespace {

void LineAndColumn(std::string_view text, size_t byte, size_t& line, size_t& col) {
  line = 1;
  col = 1;
  size_t end = std::min(text.size(), byte > 0 ? byte - 1 : 0);
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
}

}  // namespace

bool JsonReader::NestsDeeper(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped byte too, so an escaped quote does not end the string and expose its
      // brackets to the count.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

bool JsonReader::Parse(const std::string& name, std::string_view text, nlohmann::json& out, std::string& err,
                       int maxDepth) {
  if (text.size() > InputLimits::kMaxFileBytes) {
    err = name + ": larger than " + std::to_string(InputLimits::kMaxFileBytes >> 20) + " MB";
    return false;
  }
  // Well-formed files take the quick way; the general parser words every refusal.
  // (Into a value of its own: a declined text leaves `out` as the general path leaves it.)
  if (nlohmann::json quick; JsonParser::Parse(text, maxDepth, quick)) {
    out = std::move(quick);
    return true;
  }
  // The quick parser says only that it declined, so excess depth is told apart from other causes
  // here.
  if (NestsDeeper(text, maxDepth)) {
    err = name + ": nested deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    size_t line, col;
    LineAndColumn(text, e.byte, line, col);
    std::string what = e.what();
    // Drops the library's prefix, which carries a position of its own; the error below already
    // states line and column.
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    err = name + ": malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what;
  } catch (const nlohmann::json::out_of_range& e) {
    // The parser's only range error: a number too large for a double.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    err = name + ": " + what;
  } catch (const std::exception& e) {
    err = name + ": cannot be read as JSON: " + e.what();
  }
  // Reached after a caught exception only: out becomes null. The size and depth refusals above
  // return earlier and leave out untouched.
  out = nlohmann::json();
  return false;
}

bool JsonReader::ReadBytes(const std::filesystem::path& file, const std::string& name, std::string& out,
                           std::string& err, size_t maxBytes) {
  out.clear();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = name + ": cannot read the file";
    return false;
  }
  struct stat st {};
  // Zero stands for an unknown size, as with a pipe or a failed fstat; the read loop then enforces
  // the limit by itself.
  size_t expected = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
  if (expected > maxBytes) {
    ::close(fd);
    err = name + ": larger than " + std::to_string(maxBytes >> 20) + " MB (" + std::to_string(expected) + " bytes)";
    return false;
  }
  // One read for a file of the size it says; bounded all the same, so a file that grows
  // under us, or a device with no size, is still refused.
  std::string buf(std::max<size_t>(expected + 1, 4096), '\0');
  size_t used = 0;
  bool failed = false;
  while (used <= maxBytes) {
    // used is at most maxBytes here, so the buffer really grows. A full buffer would ask for zero
    // bytes, and the 0 returned would look like the end of the file. The cap of maxBytes + 1
    // leaves the one extra byte that tells an oversized file from one exactly at the limit.
    if (used == buf.size()) buf.resize(std::min(buf.size() * 2, maxBytes + 1));
    ssize_t n = ::read(fd, buf.data() + used, buf.size() - used);
    // A signal interrupted the read before any data came, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failed) {
    err = name + ": cannot read the file";
    return false;
  }
  if (used > maxBytes) {
    err = name + ": larger than " + std::to_string(maxBytes >> 20) + " MB";
    return false;
  }
  buf.resize(used);
  out = std::move(buf);
  return true;
}

bool JsonReader::ReadFile(const std::filesystem::path& file, const std::string& name, nlohmann::json& out,
                          std::string& err) {
  std::string text;
  return ReadBytes(file, name, text, err) && Parse(name, text, out, err);
}

}  // namespace engine
