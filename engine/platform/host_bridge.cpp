/*
 * Finds the host activity through a process-wide opener and passes named calls to it. Call,
 * CallBool and CallInt share Invoke, which turns a missing activity or a std::exception into a
 * logged error and an empty optional. The two queries then replace an empty or wrong-kind answer
 * with false or 0 before it is traced. The lock guards the opener alone, not a bridge.
 */
#include "engine/platform/host_bridge.h"

#include <mutex>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace engine {

namespace {
std::mutex g_openerMutex;
HostBridge::Opener g_opener;

bool IsMessage(const HostArgs& args) {
  return args.size() == 2 && std::holds_alternative<int32_t>(args[0]) && std::holds_alternative<std::string>(args[1]);
}

void TraceCall(const std::string& method, const HostArgs& args, const HostValue& answer) {
  Engine* e = Engine::CurrentOrNull();
  // With no current engine the call still goes out, only untraced.
  if (!e) return;
  if (IsMessage(args)) {
    e->trace().Emit("host_out", [&](nlohmann::json& j) {
      j["code"] = std::get<int32_t>(args[0]);
      j["payload"] = std::get<std::string>(args[1]);
    });
    return;
  }
  e->trace().Emit("host_call", [&](nlohmann::json& j) {
    j["method"] = method;
    // A Void call passes an empty HostValue, which matches neither kind and is traced as null.
    if (auto* b = std::get_if<bool>(&answer))
      j["answer"] = *b;
    else if (auto* i = std::get_if<int32_t>(&answer))
      j["answer"] = *i;
    else
      j["answer"] = nullptr;
  });
}
}  // namespace

void HostBridge::SetOpener(Opener opener) {
  std::lock_guard<std::mutex> lock(g_openerMutex);
  g_opener = std::move(opener);
}

bool HostBridge::HasOpener() {
  std::lock_guard<std::mutex> lock(g_openerMutex);
  return static_cast<bool>(g_opener);
}

HostBridge HostBridge::Open() {
  Opener opener;
  {
    std::lock_guard<std::mutex> lock(g_openerMutex);
    // Copied so the opener runs with the lock released; an opener that called HasOpener or
    // SetOpener under it would deadlock.
    opener = g_opener;
  }
  if (!opener) {
    Log::Error("host activity not available: no host bridge is installed");
    return HostBridge();
  }
  std::string err;
  std::shared_ptr<HostActivity> activity;
  try {
    activity = opener(err);
  } catch (const std::exception& ex) {
    err = ex.what();
  }
  // An opener may fail by throwing or by returning null, with or without a message in err.
  if (!activity) Log::Error("host activity not available: " + (err.empty() ? std::string("unknown reason") : err));
  return HostBridge(std::move(activity));
}

std::optional<HostValue> HostBridge::Invoke(const std::string& method, const HostArgs& args, HostReturn ret) {
  std::optional<HostValue> answer;
  std::string err;
  if (!activity_) {
    err = "no host activity";
  } else {
    try {
      answer = activity_->Call(method, args, ret);
    } catch (const std::exception& ex) {
      err = ex.what();
    }
  }
  // answer is set even when a Void call returns monostate, so empty means failure alone.
  if (!answer) Log::Error("host call " + method + " failed: " + err);
  return answer;
}

void HostBridge::Call(const std::string& method, const HostArgs& args) {
  // A message is traced before it leaves, so whatever the host does in answer follows it.
  if (IsMessage(args)) TraceCall(method, args, HostValue{});
  Invoke(method, args, HostReturn::Void);
  if (!IsMessage(args)) TraceCall(method, args, HostValue{});
}

bool HostBridge::CallBool(const std::string& method, const HostArgs& args) {
  auto answer = Invoke(method, args, HostReturn::Bool);
  bool value = answer && std::holds_alternative<bool>(*answer) ? std::get<bool>(*answer) : false;
  // A failed call is traced as false too; the error line from Invoke tells the two apart.
  TraceCall(method, args, value);
  return value;
}

int32_t HostBridge::CallInt(const std::string& method, const HostArgs& args) {
  auto answer = Invoke(method, args, HostReturn::Int);
  int32_t value = answer && std::holds_alternative<int32_t>(*answer) ? std::get<int32_t>(*answer) : 0;
  TraceCall(method, args, value);
  return value;
}

}  // namespace engine
