#pragma once
// The preferences store: ints and strings by key, read with defaults.
// Guarantees: changes are committed at the end of the frame that made them (or on Save) by
// writing a temporary file, flushing it to disk and renaming it over the store, so a killed
// process never loses an earlier commit and never leaves a torn file. A corrupt store is kept
// aside as "<file>.corrupt-<n>" and the store starts empty with an error logged.
// File format: {"ints": {"key": 1}, "strings": {"key": "text"}}.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

class PreferenceStore {
 public:
  // Empty path: memory only (nothing is written).
  explicit PreferenceStore(std::filesystem::path file = {});

  int GetInt(const std::string& key, int def = 0) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  bool HasKey(const std::string& key) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Commits now if anything changed; false (with an error logged) when the disk refused.
  // Uncommitted changes stay in memory and are written by the next Save.
  bool Save();
  bool dirty() const { return dirty_; }
  // Changed since the last commit attempt: the end of frame commits only then, so a disk that
  // refuses is not retried (and logged) every frame.
  bool needsCommit() const { return changed_; }
  const std::filesystem::path& file() const { return file_; }
  // Everything stored, for a recording of the store as it was.
  const std::map<std::string, int>& ints() const { return ints_; }
  const std::map<std::string, std::string>& strings() const { return strings_; }

  // Called on every write, for the trace: key, and the value as text or int.
  std::function<void(const std::string& key, const std::string* s, const int* i)> onWrite;

 private:
  void Load();
  std::filesystem::path file_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
  bool dirty_ = false;
  bool changed_ = false;
};

// Game-facing facade over the current engine's store.
class Prefs {
 public:
  static int GetInt(const std::string& key, int def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static bool HasKey(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
