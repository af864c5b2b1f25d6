// Drives the host bridge's inbound entry point with any bytes: the first byte picks the
// receiving operation, the rest is the message text. Whatever arrives, the frame must end
// normally: no crash, no leak, no undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/host_inbox.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "sdk/ios_dorna_call_back.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"

namespace {

// One possible receiver of a message: the object's name and the operation to call on it.
struct Target {
  const char* object;
  const char* operation;
};
// The repeated QelReceive row gives that receiver 3 of the 8 slots and the other rows one each.
// `Nobody` is a name Setup itself gives to no object, so that row tries a receiver that should not
// be found.
constexpr Target kTargets[] = {
    {"QelReceive", "recieveMessageFromAndroid"}, {"QelReceive", "recieveMessageFromAndroid"},
    {"QelReceive", "recieveMessageFromAndroid"}, {"IosCallBack", "LogoInCallBack"},
    {"IosCallBack", "ShowVideoCallBack"},        {"IosCallBack", "GetUID"},
    {"IosCallBack", "LogoOutCallBack"},          {"Nobody", "recieveMessageFromAndroid"},
};

// The engine is built on the first call and kept for the whole process, so state left behind by
// one input is still there for the next.
engine::Engine& Setup() {
  static std::unique_ptr<engine::Engine> e = [] {
    engine::EngineConfig c;
    c.platform = engine::Platform::Android;
    c.loadProjectSettings = false;
    auto made = std::make_unique<engine::Engine>(c);
    engine::Log::SetStderr(false);
    PonaSDKInterface::Choose(SdkChoice::Hostless);
    PonaSDKInterface& s = PonaSDKInterface::Instance();
    // Static, so the lambdas can use it without a capture. Adding sizes and values to it makes the
    // handlers read their arguments.
    static size_t sink = 0;
    s.OnInitSDKSuccessful = [] { ++sink; };
    s.OnInitSDKFail = [] { ++sink; };
    s.OnLoginSuccess = [] { ++sink; };
    s.OnLoginFail = [] { ++sink; };
    s.OnLoginOut = [] { ++sink; };
    s.OnSwitchAccount = [] { ++sink; };
    s.OnRewardVideo = [](const std::string& c) { sink += c.size(); };
    s.OnRedeemResult = [](int n, const std::string& t, const std::string& m) { sink += n + t.size() + m.size(); };
    s.OnPayResult = [](int c, const std::string& p, const std::string& o) { sink += c + p.size() + o.size(); };
    s.OnResourceResult = [](const std::string& m) { sink += m.size(); };
    s.OnGameArchiveResult = [](const std::string& m) { sink += m.size(); };
    s.OnBlockedWordsResult = [](bool a, bool b) { sink += a + b; };
    PonaSDKCallback::InitCallback();
    SDKManager::Instance();
    made->CreateObject("IosCallBack")->AddComponent<IosDornaCallBack>();
    // The component just added goes through one frame before the first message is sent.
    made->Frame(1.f / 60);
    return made;
  }();
  return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine& e = Setup();
  // Without a first byte there is no receiver to pick. A single byte is enough: it sends an empty
  // text.
  if (size == 0) return 0;
  // A first byte of 11 gives 11 % 8 = 3, the LogoInCallBack row.
  const Target& t = kTargets[data[0] % (sizeof(kTargets) / sizeof(kTargets[0]))];
  engine::HostInbox::Send(t.object, t.operation, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  e.Frame(1.f / 60);
  return 0;
}
