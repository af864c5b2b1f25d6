/*
 * Plays the host from a script. FromJson checks the whole configuration and fills the answers,
 * missing names and replies; Call then consults them in a fixed order: missing methods first, then
 * messages, then queries. A message's replies have their placeholders filled by Echoed and go to
 * the current engine's HostService, which holds them until they are due.
 */
#include "engine/platform/scripted_host.h"

#include <cctype>
#include <limits>

#include "engine/platform/host_service.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
bool IsInt32(const nlohmann::json& j) {
  if (!j.is_number_integer()) return false;
  // Unsigned values are compared before any conversion to a signed type: 18446744073709551615 read
  // as int64_t would become -1 and pass. 2147483648 is refused here, and 3.0 already above, since
  // it is not stored as an integer.
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  int64_t v = j.get<int64_t>();
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// `at` is the path that starts each error, as in "scripted host replies[2].on: ...". On failure
// `r` may be partly filled, and FromJson discards it.
bool ParseReply(const nlohmann::json& j, const std::string& at, ScriptedHost::Reply& r, std::string& err) {
  if (!j.is_object()) return err = at + ": expected an object", false;
  for (auto& [k, v] : j.items())
    if (k != "on" && k != "after" && k != "object" && k != "operation" && k != "payload")
      return err = at + ": unknown key \"" + k + "\"", false;
  if (!j.contains("on") || !IsInt32(j["on"])) return err = at + ".on: expected a 32-bit integer message code", false;
  r.on = j["on"].get<int32_t>();
  if (j.contains("after")) {
    if (!j["after"].is_number() || j["after"].get<double>() < 0)
      return err = at + ".after: expected seconds (a number, 0 or more)", false;
    r.after = j["after"].get<double>();
  }
  // Unlike "after", these three are required, though an empty string is accepted.
  for (auto [key, field] : {std::pair{"object", &r.object}, {"operation", &r.operation}, {"payload", &r.payload}}) {
    if (!j.contains(key) || !j[key].is_string()) return err = at + "." + key + ": expected a string", false;
    *field = j[key].get<std::string>();
  }
  return true;
}
}  // namespace

// The first error ends the parse and no host is returned. Each of the three sections may be left
// out, so {} gives a host that answers every query with false or 0.
std::optional<ScriptedHost> ScriptedHost::FromJson(const nlohmann::json& config, std::string& err) {
  ScriptedHost host;
  if (!config.is_object()) return err = "scripted host: expected an object", std::nullopt;
  for (auto& [k, v] : config.items())
    if (k != "answers" && k != "missing" && k != "replies")
      return err = "scripted host: unknown key \"" + k + "\"", std::nullopt;
  if (config.contains("answers")) {
    const auto& a = config["answers"];
    if (!a.is_object()) return err = "scripted host answers: expected an object of method: answer", std::nullopt;
    for (auto& [method, v] : a.items()) {
      // The JSON type is kept, because Call compares it with the kind of answer asked for: 1 does
      // not stand for true.
      if (v.is_boolean())
        host.answers_[method] = v.get<bool>();
      else if (IsInt32(v))
        host.answers_[method] = v.get<int32_t>();
      else
        return err = "scripted host answers." + method + ": expected true, false or a 32-bit integer", std::nullopt;
    }
  }
  if (config.contains("missing")) {
    const auto& m = config["missing"];
    if (!m.is_array()) return err = "scripted host missing: expected a list of method names", std::nullopt;
    for (const auto& name : m) {
      if (!name.is_string()) return err = "scripted host missing: expected a list of method names", std::nullopt;
      host.missing_.insert(name.get<std::string>());
    }
  }
  if (config.contains("replies")) {
    const auto& list = config["replies"];
    if (!list.is_array()) return err = "scripted host replies: expected a list", std::nullopt;
    for (size_t i = 0; i < list.size(); ++i) {
      Reply r;
      if (!ParseReply(list[i], "scripted host replies[" + std::to_string(i) + "]", r, err)) return std::nullopt;
      host.replies_.push_back(std::move(r));
    }
  }
  return host;
}

namespace {
// An empty string counts as plain. So do numbers such as -5 or 1.5, while 1e+20 fails on its plus
// sign. The cast matters because isalnum is undefined for negative char values.
bool Plain(const std::string& s) {
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}
}  // namespace

std::string ScriptedHost::Echoed(const std::string& reply, const std::string& message) {
  if (reply.find("{{") == std::string::npos) return reply;
  // With exceptions off, text that is not JSON gives a discarded value, which is no object; only
  // {{message}} can then be filled.
  nlohmann::json m = nlohmann::json::parse(message, nullptr, false);
  std::string out;
  size_t at = 0;
  while (true) {
    // A missing "{{" also makes `close` npos, so the one test below ends the loop in both cases.
    // An unclosed "{{" is copied unchanged by the final substr.
    size_t open = reply.find("{{", at), close = open == std::string::npos ? open : reply.find("}}", open + 2);
    if (close == std::string::npos) break;
    std::string name = reply.substr(open + 2, close - open - 2), value;
    bool found = false;
    // Takes precedence over a member of the message that is itself called "message".
    if (name == "message") {
      value = message, found = true;
    } else if (m.is_object() && m.contains(name) && (m[name].is_string() || m[name].is_number())) {
      value = m[name].is_string() ? m[name].get<std::string>() : m[name].dump(), found = true;
    }
    out += reply.substr(at, open - at);
    out += found && Plain(value) ? value : reply.substr(open, close + 2 - open);
    // Continues after the placeholder in `reply`, so inserted text is never searched for
    // placeholders. With the message {"Id":7}, "n={{Id}};" becomes "n=7;".
    at = close + 2;
  }
  return out + reply.substr(at);
}

HostValue ScriptedHost::Call(const std::string& method, const HostArgs& args, HostReturn ret) {
  // Thrown before the call is recorded, so calls() does not list calls to missing methods.
  if (missing_.count(method)) throw HostCallError("no such host method " + method);
  calls_.push_back({method, args});
  // A message is recognised by its shape alone; the method name plays no part.
  bool message = ret == HostReturn::Void && args.size() == 2 && std::holds_alternative<int32_t>(args[0]) &&
                 std::holds_alternative<std::string>(args[1]);
  if (message) {
    int32_t code = std::get<int32_t>(args[0]);
    // Without a current engine the message is still recorded, but no reply is scheduled.
    Engine* e = Engine::CurrentOrNull();
    for (const Reply& r : replies_)
      if (r.on == code && e)
        e->Service<HostService>().ScheduleReply(e->time().unscaledTime + r.after, r.object, r.operation,
                                                Echoed(r.payload, std::get<std::string>(args[1])));
    return std::monostate{};
  }
  if (ret == HostReturn::Void) return std::monostate{};
  auto it = answers_.find(method);
  if (it == answers_.end()) return ret == HostReturn::Bool ? HostValue(false) : HostValue(int32_t{0});
  // An answer of 3 serves an Int query, but a Bool query for the same method throws.
  bool fits = ret == HostReturn::Bool ? std::holds_alternative<bool>(it->second) : std::holds_alternative<int32_t>(it->second);
  if (!fits)
    throw HostCallError("host method " + method + " does not answer " + (ret == HostReturn::Bool ? "a bool" : "an int"));
  return it->second;
}

}  // namespace engine
