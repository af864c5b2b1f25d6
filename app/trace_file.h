#pragma once
// A run's trace written to a file as JSON Lines, line for line as `grapple sim` prints it and
// closed with the same "summary" event, so a window run's trace and the trace of its
// recording replayed headless can be compared byte for byte.
// The file is created when opened, so a path that cannot be written is refused before the
// run starts; each line is written as its event happens.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/engine.h"

namespace app {

class TraceFile {
 public:
  TraceFile() = default;
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile();

  // Creates (or empties) `file`; false with `err` naming it when that fails.
  bool Open(const std::filesystem::path& file, std::string& err);
  bool isOpen() const { return out_.is_open(); }
  // Writes every event of `e`'s trace from now on.
  void Attach(engine::Engine& e);
  // The closing "summary" event, then the file is closed; false with `err` when a write failed.
  bool Finish(std::string& err);

 private:
  std::filesystem::path file_;
  std::ofstream out_;
  engine::Engine* engine_ = nullptr;
  int listener_ = 0;
};

}  // namespace app
