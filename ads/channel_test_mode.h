#pragma once
// The channel SDK's test mode for runs without a device (the desktop and scenario runs):
// the Android implementation over the scripted host, where login succeeds shortly after it is
// requested, every ad is ready and a rewarded video reports "1" a few seconds after it is
// shown; payments, gift codes, archives, the resource URL and the blocked-word check are
// answered too. A scenario changes any of it through its own "sdk" and "host" keys.
// A host-less run cannot pass the login gate (a host-less login fires no callback), so it
// starts at the bootstrap scene instead.
#include <nlohmann/json.hpp>

class ChannelTestMode {
 public:
  static constexpr double LOGIN_AFTER = 0.5;  // seconds from the login request to its success
  static constexpr double VIDEO_AFTER = 3.0;  // seconds from showing a video to its result
  static constexpr double ANSWER_AFTER = 0.3;  // seconds to any other answer
  static constexpr int BOOTSTRAP_SCENE = 1;

  // The scripted host of test mode (the scenario "host" form), with `overrides`' keys in
  // place of its own ("replies" replaces the whole list).
  static nlohmann::json HostConfig(const nlohmann::json& overrides = nlohmann::json::object());

  // The scenario with test mode filled in where it says nothing: "sdk" defaults to
  // "android", whose "host" is HostConfig(its own "host"); a "hostless" one without a
  // "start_scene" starts at the bootstrap scene. Other keys pass unchanged; a value of the
  // wrong kind is left for the scenario's own checks to report.
  static nlohmann::json WithDefaults(const nlohmann::json& scenario);
};
