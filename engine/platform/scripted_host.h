#pragma once
// A scripted stand-in for the host activity, for headless runs and the desktop.
// Configured from JSON:
//   {"answers": {"getVideoFlag": true, "requestChannelValue": 3},   // direct calls
//    "missing": ["getBigNativeFlag"],                               // methods the host lacks
//    "replies": [{"on": 5, "after": 0.5, "object": "Receiver",
//                 "operation": "OnMessage", "payload": "..."}]}     // sent after a message
// A call with one int and one string argument is a message: it is recorded and every reply
// whose "on" equals its code is scheduled "after" seconds of unscaled time later (default 0:
// delivered at the start of the next frame). A query of a method without an answer answers
// false or 0; a query whose answer has the other type, or of a missing method, fails like a
// real host (HostCallError).
// A reply's payload may echo the message that caused it: "{{message}}" stands for the
// message's payload and "{{Name}}" for member Name of it read as a JSON object, each only
// when that text is plain (letters, digits, "_", "-", "."), so an echo can never break the
// reply's own quoting; otherwise the placeholder stays as written.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/host_activity.h"

namespace engine {

class ScriptedHost : public HostActivity {
 public:
  struct Reply {
    int32_t on = 0;
    double after = 0;
    std::string object, operation, payload;
  };
  struct CallRecord {
    std::string method;
    HostArgs args;
  };

  ScriptedHost() = default;
  // Nullopt with `err` naming the bad key when the configuration is malformed.
  static std::optional<ScriptedHost> FromJson(const nlohmann::json& config, std::string& err);

  HostValue Call(const std::string& method, const HostArgs& args, HostReturn ret) override;

  void SetAnswer(const std::string& method, HostValue value) { answers_[method] = value; }
  void SetMissing(const std::string& method) { missing_.insert(method); }
  void AddReply(Reply r) { replies_.push_back(std::move(r)); }

  const std::vector<CallRecord>& calls() const { return calls_; }
  // `reply` with the echo placeholders filled from `message` (see above).
  static std::string Echoed(const std::string& reply, const std::string& message);
  void ClearCalls() { calls_.clear(); }

 private:
  std::map<std::string, HostValue> answers_;
  std::set<std::string> missing_;
  std::vector<Reply> replies_;
  std::vector<CallRecord> calls_;
};

}  // namespace engine
