/*
 * Translates the SDK part of a JSON scenario into a scripted host and a choice of SDK
 * implementation, and sends single host messages while the scenario runs. Message() parses both
 * scheduled replies and message steps, and BuildHost() serves both the checking and the applying
 * of a host, so validation and execution follow the same rules. Errors travel as a false result
 * plus a text in err that names the offending key. The applied state lives outside the class, in
 * the HostBridge opener and the PonaSDKInterface choice.
 */
#include "sdk/sdk_scenario.h"

#include <memory>
#include <optional>

#include "engine/platform/host_bridge.h"
#include "engine/platform/host_inbox.h"
#include "engine/platform/host_service.h"
#include "engine/platform/scripted_host.h"
#include "engine/runtime/engine.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"

namespace {

using json = nlohmann::json;

// Scenario keys that are copied under their own name as boolean answers. The fifth direct call,
// the channel, is an integer and has a different key, so ToScripted handles it apart.
constexpr const char* kFlags[] = {"getIntersFlag", "getVideoFlag", "getBigNativeFlag", "isSupportExit"};
// Used as a lookup name, so its spelling has to match the receiver's operation exactly.
constexpr const char* kReceiverOperation = "recieveMessageFromAndroid";

bool Fail(std::string& err, std::string text) {
  err = std::move(text);
  return false;
}

// A message addressed to an object: {"type", "msg"} to the receiver, {"data"} raw to the
// receiver, or {"object", "operation", "payload"}. Fills object, operation, payload.
bool Message(const json& v, const std::string& at, std::string& object, std::string& operation, std::string& payload,
             std::string& err, bool allowOn = false) {
  if (!v.is_object()) return Fail(err, at + ": expected an object");
  // One key of a form is enough to select it. A lone "type" therefore counts as the typed form and
  // gets the precise "msg: missing" error further down.
  bool typed = v.contains("type") || v.contains("msg"), raw = v.contains("data"),
       addressed = v.contains("object") || v.contains("operation") || v.contains("payload");
  for (auto& [k, x] : v.items()) {
    bool known = k == "type" || k == "msg" || k == "data" || k == "object" || k == "operation" || k == "payload" ||
                 (allowOn ? (k == "on" || k == "after") : k == "do" || k == "drop_pending");  // "do": the step kind
    if (!known) return Fail(err, at + ": unknown key \"" + k + "\"");
  }
  // Dropping pending replies works by comparing types, so it makes sense only for a message that
  // has one.
  if (v.contains("drop_pending") && !(v["drop_pending"].is_boolean() && typed))
    return Fail(err, at + ".drop_pending: expected true or false, with \"type\" and \"msg\"");
  // Exactly one form may be present: an empty object sums to 0, and "type" together with "data"
  // sums to 2, and both are refused.
  if (int(typed) + int(raw) + int(addressed) != 1)
    return Fail(err, at + ": give either \"type\" and \"msg\", or \"data\", or \"object\", \"operation\" and \"payload\"");
  // The typed and raw forms go to the callback receiver; the addressed form overwrites both
  // values.
  object = PonaSDKCallback::kObjectName;
  operation = kReceiverOperation;
  if (typed) {
    if (!v.contains("type") || !(v["type"].is_number_integer() || v["type"].is_string()))
      return Fail(err, at + ".type: expected an integer or a string");
    if (!v.contains("msg")) return Fail(err, at + ".msg: missing");
    // "msg" may be any JSON value and keeps its type in the payload text, so the number 1 and the
    // string "1" arrive differently.
    payload = json{{"type", v["type"]}, {"msg", v["msg"]}}.dump();
    return true;
  }
  if (raw) {
    if (!v["data"].is_string()) return Fail(err, at + ".data: expected a string");
    payload = v["data"].get<std::string>();
    return true;
  }
  // Fields are filled one after another, so after a failure the outputs may be partly written and
  // must not be used.
  for (auto [key, field] : {std::pair{"object", &object}, {"operation", &operation}, {"payload", &payload}}) {
    if (!v.contains(key) || !v[key].is_string()) return Fail(err, at + "." + key + ": expected a string");
    *field = v[key].get<std::string>();
  }
  return true;
}

// The scenario's "host" object in the scripted host's own form.
bool ToScripted(const json& v, json& out, std::string& err) {
  if (!v.is_object()) return Fail(err, "host: expected an object");
  // All three keys exist from the start, so an empty "host" object still gives a complete
  // configuration.
  out = {{"answers", json::object()}, {"missing", json::array()}, {"replies", json::array()}};
  for (auto& [k, x] : v.items()) {
    bool flag = false;
    for (const char* f : kFlags) flag = flag || k == f;
    if (flag) {
      if (!x.is_boolean()) return Fail(err, "host." + k + ": expected true or false");
      out["answers"][k] = x;
    } else if (k == "channel") {
      // Compared as 64-bit, so that 3000000000 is refused instead of wrapping to a negative
      // channel.
      if (!x.is_number_integer() || x.get<int64_t>() < INT32_MIN || x.get<int64_t>() > INT32_MAX)
        return Fail(err, "host.channel: expected a 32-bit integer");
      out["answers"]["requestChannelValue"] = x;
    } else if (k == "missing") {
      // Not checked here; a complaint about it can only come from ScriptedHost::FromJson, through
      // BuildHost.
      out["missing"] = x;
    } else if (k == "replies") {
      if (!x.is_array()) return Fail(err, "host.replies: expected a list");
      for (size_t i = 0; i < x.size(); ++i) {
        std::string at = "host.replies[" + std::to_string(i) + "]", object, operation, payload;
        if (!Message(x[i], at, object, operation, payload, err, true)) return false;
        // A missing "on" is passed as null and left for FromJson to judge, while "after" is copied
        // only when given, so that its default applies.
        json r = {{"on", x[i].value("on", json())}, {"object", object}, {"operation", operation}, {"payload", payload}};
        if (x[i].contains("after")) r["after"] = x[i]["after"];
        out["replies"].push_back(r);
      }
    } else {
      return Fail(err, "host: unknown key \"" + k + "\"");
    }
  }
  return true;
}

std::optional<engine::ScriptedHost> BuildHost(const json& v, std::string& err) {
  json scripted;
  if (!ToScripted(v, scripted, err)) return std::nullopt;
  std::string inner;
  auto host = engine::ScriptedHost::FromJson(scripted, inner);
  // Cuts the 13 characters of "scripted host" and the one after them, so the message names the
  // scenario's key "host" instead.
  if (!host) err = "host: " + inner.substr(inner.find("scripted host") == 0 ? 14 : 0);
  return host;
}

}  // namespace

bool SdkScenario::CheckSdk(const json& value, std::string& err) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s == "android" || s == "hostless" || s == "ios") return true;
  }
  return Fail(err, "sdk: expected \"android\", \"hostless\" or \"ios\", got " + value.dump());
}

// Builds the complete host and throws it away, which leaves the bridge untouched.
bool SdkScenario::CheckHost(const json& value, std::string& err) { return BuildHost(value, err).has_value(); }

bool SdkScenario::CheckHostMessage(const json& value, std::string& err) {
  std::string o, op, p;
  return Message(value, "host_message", o, op, p, err);
}

bool SdkScenario::ApplySdk(const json& value, std::string& err) {
  if (!CheckSdk(value, err)) return false;
  const std::string& s = value.get_ref<const std::string&>();
  // A host installed earlier by ApplyHost is kept; only without an opener does a default one go
  // in. The lambda owns the host, so each opening gets the same object.
  if (s == "android" && !engine::HostBridge::HasOpener()) {
    auto host = std::make_shared<engine::ScriptedHost>();  // every query answers false / 0
    engine::HostBridge::SetOpener([host](std::string&) { return host; });
  }
  PonaSDKInterface::Choose(s == "android" ? SdkChoice::Android : s == "ios" ? SdkChoice::IOS : SdkChoice::Hostless);
  return true;
}

bool SdkScenario::ApplyHost(const json& value, std::string& err) {
  // The host is built before anything is replaced, so a bad value leaves the current opener in
  // place.
  auto host = BuildHost(value, err);
  if (!host) return false;
  auto shared = std::make_shared<engine::ScriptedHost>(std::move(*host));
  engine::HostBridge::SetOpener([shared](std::string&) { return shared; });
  PonaSDKInterface::Choose(PonaSDKInterface::choice());  // the next implementation opens this host
  return true;
}

bool SdkScenario::SendHostMessage(const json& value, std::string& err) {
  std::string object, operation, payload;
  if (!Message(value, "host_message", object, operation, payload, err)) return false;
  engine::HostService& host = engine::Engine::Current().Service<engine::HostService>();
  if (value.value("drop_pending", false)) {
    // The player closed what the pending replies of this type would answer (a video closed
    // early pays nothing later).
    const json type = value["type"];
    // Cancelling comes before the new message is sent. Types are compared as text, so 7 and "7"
    // match; a pending payload that isn't valid JSON parses to a discarded value instead of
    // throwing, and is kept.
    host.CancelReplies([&type](const std::string& pending) {
      json j = json::parse(pending, nullptr, false);
      if (!j.is_object() || !j.contains("type")) return false;
      const json& t = j["type"];
      auto text = [](const json& x) { return x.is_string() ? x.get<std::string>() : x.dump(); };
      return (t.is_string() || t.is_number_integer()) && text(t) == text(type);
    });
  }
  engine::HostInbox::Send(std::move(object), std::move(operation), std::move(payload));
  return true;
}

bool SdkScenario::Configure(const json& scenario, std::string& err) {
  // The host goes first so that ApplySdk finds an opener and adds no default. If "sdk" then fails,
  // the host stays applied.
  if (scenario.contains("host") && !ApplyHost(scenario["host"], err)) return false;
  if (scenario.contains("sdk") && !ApplySdk(scenario["sdk"], err)) return false;
  return true;
}
