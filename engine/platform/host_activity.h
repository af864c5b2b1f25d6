#pragma once
// The host activity as the engine sees it: an object outside the process's own code (an
// Android activity over JNI, a scripted stand-in for headless runs) whose methods are called
// by name. A backend throws HostCallError for any failure; HostBridge turns that into a
// logged error so callers never see it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a host call: a 32-bit int or a string (UTF-8 on our side).
using HostArg = std::variant<int32_t, std::string>;
using HostArgs = std::vector<HostArg>;

enum class HostReturn { Void, Bool, Int };

// What a host method answered: nothing, a bool or an int.
using HostValue = std::variant<std::monostate, bool, int32_t>;

struct HostCallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HostActivity {
 public:
  virtual ~HostActivity() = default;
  // Calls `method` with `args`; the answer has the kind `ret` asks for. Throws HostCallError.
  virtual HostValue Call(const std::string& method, const HostArgs& args, HostReturn ret) = 0;
};

}  // namespace engine
