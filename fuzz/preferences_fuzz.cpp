// The preferences file as found on a device: any bytes. A file the store does not accept is set
// aside (never lost); a file it accepts survives a save and a reload unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/log.h"
#include "engine/runtime/preferences.h"
#include "fuzz/fuzz_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryAssets dir;
  static bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  dir.Fill(nullptr, 0, "unused");
  std::filesystem::path file = dir.root() / "preferences.json";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::PreferenceStore store(file);
  std::error_code ec;
  bool accepted = std::filesystem::exists(file, ec);
  bool setAside = std::filesystem::exists(dir.root() / "preferences.json.corrupt-1", ec);
  if (accepted == setAside) __builtin_trap();  // kept or set aside, exactly one
  if (!accepted) return 0;
  store.SetInt("fuzz.touch", 1);  // makes the store dirty so that it writes
  store.DeleteKey("fuzz.touch");
  if (!store.Save()) __builtin_trap();
  engine::PreferenceStore again(file);
  if (std::filesystem::exists(dir.root() / "preferences.json.corrupt-1", ec) != setAside) __builtin_trap();
  std::filesystem::path copy = dir.root() / "second.json";
  std::filesystem::copy_file(file, copy, ec);
  // The reloaded store writes the very same file: nothing was lost or changed in the round trip.
  again.SetInt("fuzz.touch", 1);
  again.DeleteKey("fuzz.touch");
  again.Save();
  std::ifstream a(file, std::ios::binary), b(copy, std::ios::binary);
  std::string ta((std::istreambuf_iterator<char>(a)), {}), tb((std::istreambuf_iterator<char>(b)), {});
  if (ta != tb) __builtin_trap();
  return 0;
}
