/*
 * Keeps ints and strings in two in-memory maps and mirrors them to one JSON file. The constructor
 * fills the maps from disk; after that, reads use only the maps, while writes change them and
 * raise the two flags dirty_ and changed_. Save turns both maps into text and replaces the file
 * through a temporary one. The static Prefs calls forward to the store of Engine::Current(),
 * looked up anew on each call.
 */
#include "engine/runtime/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/runtime/json_reader.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

// Parses into local maps and moves them in only when the whole file has passed, so one bad entry
// rejects the file instead of leaving half of it loaded. A missing file is no error and leaves the
// maps empty.
void PreferenceStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  nlohmann::json j;
  std::string err;
  bool ok = JsonReader::ReadFile(file_, file_.string(), j, err) && j.is_object();
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  if (ok) {
    auto isec = j.value("ints", nlohmann::json::object());
    auto ssec = j.value("strings", nlohmann::json::object());
    ok = isec.is_object() && ssec.is_object();
    // Unsigned values are compared as unsigned, so a huge one cannot turn negative and pass:
    // 2147483647 is accepted, 2147483648 and 1.0 are refused.
    if (ok)
      for (auto& [k, v] : isec.items()) {
        // The store only ever writes 32-bit ints: anything else is not our file.
        if (!v.is_number_integer() || (v.is_number_unsigned() ? v.get<unsigned long long>() > INT32_MAX
                                                                : v.get<long long>() < INT32_MIN ||
                                                                      v.get<long long>() > INT32_MAX)) {
          ok = false;
          break;
        }
        ints[k] = v.get<int>();
      }
    if (ok)
      for (auto& [k, v] : ssec.items()) {
        if (!v.is_string()) {
          ok = false;
          break;
        }
        strings[k] = v.get<std::string>();
      }
  }
  if (ok) {
    ints_ = std::move(ints);
    strings_ = std::move(strings);
    return;
  }
  std::filesystem::path aside;
  // Takes the first unused number so that earlier kept copies are not overwritten: with .corrupt-1
  // present, this one becomes .corrupt-2.
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(aside, ec)) break;
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec)
    Log::Error("preferences file " + file_.string() + " is corrupt and cannot be set aside (" + ec.message() +
               "), starting empty");
  else
    Log::Error("preferences file " + file_.string() + " is corrupt; kept as " + aside.filename().string() +
               ", starting empty");
}

// Looks only among the ints: a key set as a string gives def here although HasKey is true.
int PreferenceStore::GetInt(const std::string& key, int def) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? def : it->second;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? def : it->second;
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return ints_.count(key) || strings_.count(key);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  // Drops a string held under the same key, so setting a key can also change its type.
  strings_.erase(key);
  ints_[key] = value;
  dirty_ = changed_ = true;
  // Runs after the map is updated, even when the value is the same as before. The pointer is to
  // this call's parameter, so a callback must copy the value to keep it.
  if (onWrite) onWrite(key, nullptr, &value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  ints_.erase(key);
  strings_[key] = value;
  dirty_ = changed_ = true;
  if (onWrite) onWrite(key, &value, nullptr);
}

void PreferenceStore::DeleteKey(const std::string& key) {
  // The sum, unlike ||, makes both erases run. Removing an absent key leaves the flags alone and
  // so causes no disk write.
  if (ints_.erase(key) + strings_.erase(key)) dirty_ = changed_ = true;
}

void PreferenceStore::DeleteAll() {
  if (!ints_.empty() || !strings_.empty()) dirty_ = changed_ = true;
  ints_.clear();
  strings_.clear();
}

bool PreferenceStore::Save() {
  // Lowered before the attempt so that a failed one counts too; dirty_ then stays up, and a later
  // Save tries again.
  changed_ = false;
  if (!dirty_ || file_.empty()) {
    dirty_ = false;
    return true;
  }
  nlohmann::json j = {{"ints", ints_}, {"strings", strings_}};
  // Invalid UTF-8 is written as replacement characters; the default handler would throw here.
  std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path().empty() ? "." : file_.parent_path(), ec);
  // Sits beside the real file so that the rename stays within one folder and can replace the old
  // file in one step.
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  size_t done = 0;
  // write may accept only part of the text, so the loop goes on from what was taken.
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // Flushed before the rename: otherwise a crash could leave the real name on contents that never
  // reached the disk.
  if (ok) ok = ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (ok) ok = std::rename(tmp.c_str(), file_.c_str()) == 0;
  if (!ok) {
    Log::Error("cannot save preferences to " + file_.string());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  dirty_ = false;
  return true;
}

int Prefs::GetInt(const std::string& k, int d) { return Engine::Current().prefs().GetInt(k, d); }
std::string Prefs::GetString(const std::string& k, const std::string& d) {
  return Engine::Current().prefs().GetString(k, d);
}
bool Prefs::HasKey(const std::string& k) { return Engine::Current().prefs().HasKey(k); }
void Prefs::SetInt(const std::string& k, int v) { Engine::Current().prefs().SetInt(k, v); }
void Prefs::SetString(const std::string& k, const std::string& v) { Engine::Current().prefs().SetString(k, v); }
void Prefs::DeleteKey(const std::string& k) { Engine::Current().prefs().DeleteKey(k); }
void Prefs::DeleteAll() { Engine::Current().prefs().DeleteAll(); }
void Prefs::Save() { Engine::Current().prefs().Save(); }

}  // namespace engine
