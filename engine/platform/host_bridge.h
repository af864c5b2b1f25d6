#pragma once
// The one way game code reaches the host activity.
// Guarantees: no call ever throws. A failure (no activity, no such method, an exception in the
// host) is logged as an error and swallowed; a query then answers false or 0. Every call is
// traced: a call with one int and one string argument is an outbound message ("host_out"
// {code, payload}); every other call is "host_call" {method, answer}.
// Assumes: called on the main thread (the trace and the backends are not shared).
// How the activity is found is the process's choice: Open() asks the opener installed with
// SetOpener (the JNI backend on a device, a scripted host in headless runs).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/host_activity.h"

namespace engine {

class HostBridge {
 public:
  using Opener = std::function<std::shared_ptr<HostActivity>(std::string& err)>;

  HostBridge() = default;
  explicit HostBridge(std::shared_ptr<HostActivity> activity) : activity_(std::move(activity)) {}

  // Opens the host activity through the installed opener. Without one, or when it fails,
  // the bridge has no activity (logged) and every later call fails softly.
  static HostBridge Open();
  static void SetOpener(Opener opener);
  static bool HasOpener();

  void Call(const std::string& method, const HostArgs& args = {});
  bool CallBool(const std::string& method, const HostArgs& args = {});
  int32_t CallInt(const std::string& method, const HostArgs& args = {});

  bool hasActivity() const { return activity_ != nullptr; }
  const std::shared_ptr<HostActivity>& activity() const { return activity_; }

 private:
  // The host's answer, or nullopt after a logged failure.
  std::optional<HostValue> Invoke(const std::string& method, const HostArgs& args, HostReturn ret);
  std::shared_ptr<HostActivity> activity_;
};

}  // namespace engine
