/*
 * Hands out property identifiers in order of first use, from one locked table that maps names to
 * numbers and back.
 */
#include "engine/media/shader.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct Table {
  std::mutex mutex;  // identifiers are process-wide; asset loading may come from any thread
  std::map<std::string, int> ids;
  std::vector<std::string> names;
};
Table& Get() {
  static Table t;
  return t;
}
}  // namespace

int Shader::PropertyId(const std::string& name) {
  Table& t = Get();
  std::lock_guard lock(t.mutex);
  // The next identifier is the current count, so names[id] is its name; emplace leaves a known
  // name's identifier as it was.
  auto [it, added] = t.ids.emplace(name, static_cast<int>(t.names.size()));
  if (added) t.names.push_back(name);
  return it->second;
}

std::string Shader::PropertyName(int id) {
  Table& t = Get();
  std::lock_guard lock(t.mutex);
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : "";
}

}  // namespace engine
