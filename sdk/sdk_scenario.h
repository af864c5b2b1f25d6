#pragma once
// What a scenario run may say about the channel SDK, for the scenario runner.
//   "sdk":  "android" (the Android implementation over the scripted host), "hostless", "ios";
//           absent: chosen by platform.
//   "host": the scripted host (Android implementation only):
//     {"getIntersFlag": true, "getVideoFlag": true, "getBigNativeFlag": false,
//      "isSupportExit": true, "channel": 3,            // answers of the five direct calls
//      "missing": ["getVideoFlag"],                    // methods the host lacks
//      "replies": [{"on": 5, "after": 1.0, "type": 7, "msg": "1"},        // a host message
//                  {"on": 1, "data": "{\"type\":2,\"msg\":\"u1\"}"},       // raw text
//                  {"on": 5, "object": "IosCallBack", "operation": "ShowVideoCallBack",
//                   "payload": "1"}]}                                     // any object
//     Unset answers are false (channel 0). A reply goes out "after" seconds (default 0)
//     each time the game sends message code "on".
//   step {"do": "host_message", "type": 7, "msg": "1"} | {"do": "host_message", "data": "..."} |
//        {"do": "host_message", "object": .., "operation": .., "payload": ..}
//     delivered at the start of the next frame ("do" may be left out); with "drop_pending": true
//     the host first drops its scheduled replies of the same "type" (a video closed early).
// Check* validate without side effects (before the run); Apply* need the running engine.
#include <string>

#include <nlohmann/json.hpp>

class SdkScenario {
 public:
  static bool CheckSdk(const nlohmann::json& value, std::string& err);
  static bool CheckHost(const nlohmann::json& value, std::string& err);
  static bool CheckHostMessage(const nlohmann::json& value, std::string& err);

  static bool ApplySdk(const nlohmann::json& value, std::string& err);
  static bool ApplyHost(const nlohmann::json& value, std::string& err);
  static bool SendHostMessage(const nlohmann::json& value, std::string& err);

  // Both setup keys of a whole scenario object, "host" before "sdk" (either may be absent).
  static bool Configure(const nlohmann::json& scenario, std::string& err);
};
