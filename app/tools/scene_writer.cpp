/*
 * Replaces one key of a JSON scene file and rewrites the whole text in the scene layout. The file
 * is parsed into ordered JSON, changed in memory, formatted, written to a temporary file and
 * renamed over the old one. In the layout, FormatScene handles the top level, Put decides which
 * values break over lines, and Compact writes what stays on one.
 */
#include "app/tools/scene_writer.h"

#include <fstream>
#include <sstream>


namespace app {

namespace {

using ojson = nlohmann::ordered_json;

// One line of JSON in the scene files' spacing: ", " and ": ", a step's "do" first.
std::string Compact(const ojson& v) {
  if (v.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Compact(v[i]);
    return out + "]";
  }
  if (!v.is_object()) return v.dump();
  std::string out = "{";
  bool first = true;
  auto put = [&](const std::string& k, const ojson& x) {
    out += (first ? "" : ", ") + ojson(k).dump() + ": " + Compact(x);
    first = false;
  };
  // Plain nlohmann::json sorts its keys, so without this a step's "at" would come before its "do".
  if (v.contains("do")) put("do", v["do"]);
  for (auto& [k, x] : v.items())
    if (k != "do") put(k, x);
  return out + "}";
}

// Lists one element per line; objects one key per line when they hold a list; the rest compact.
void Put(std::ostringstream& out, const ojson& v, const std::string& indent) {
  const std::string inner = indent + "  ";
  // Only the first element decides: [270, 400] stays on one line, a list of objects or of lists is
  // broken up.
  if (v.is_array() && !v.empty() && (v[0].is_object() || v[0].is_array())) {
    out << "[\n";
    for (size_t i = 0; i < v.size(); ++i) out << inner << Compact(v[i]) << (i + 1 < v.size() ? ",\n" : "\n");
    out << indent << "]";
    return;
  }
  bool nested = false;
  if (v.is_object())
    for (auto& [k, x] : v.items()) nested = nested || (x.is_array() && !x.empty() && x[0].is_object());
  if (!nested) {
    out << Compact(v);
    return;
  }
  out << "{\n";
  size_t i = 0;
  for (auto& [k, x] : v.items()) {
    out << inner << ojson(k).dump() << ": ";
    Put(out, x, inner);
    out << (++i < v.size() ? ",\n" : "\n");
  }
  out << indent << "}";
}

}  // namespace

std::string FormatScene(const ojson& scene) {
  std::ostringstream out;
  if (!scene.is_object()) return scene.dump(2) + "\n";
  out << "{\n";
  size_t i = 0;
  for (auto& [k, v] : scene.items()) {
    out << "  " << ojson(k).dump() << ": ";
    Put(out, v, "  ");
    out << (++i < scene.size() ? ",\n" : "\n");
  }
  out << "}\n";
  return out.str();
}

bool WriteSceneKey(const std::filesystem::path& file, const std::string& key, const nlohmann::json& value,
                   std::string& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err = file.string() + ": cannot read the file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text gives a discarded value, which is not an object, so the
  // one test below catches both cases.
  ojson scene = ojson::parse(text.str(), nullptr, false);
  if (!scene.is_object()) {
    err = file.string() + ": not a scene (a JSON object)";
    return false;
  }
  // The trip through text turns the sorted type into the ordered one. An existing key keeps its
  // place; a new one goes last.
  scene[key] = ojson::parse(value.dump());
  const std::filesystem::path tmp = file.string() + ".writing";
  {
    // The inner scope closes this stream before the rename.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << FormatScene(scene);
    if (!out.flush()) {
      err = tmp.string() + ": cannot write the file";
      std::filesystem::remove(tmp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    err = file.string() + ": cannot replace the file: " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace app
