/*
 * Translates channel SDK operations into calls on the host activity held in jo. Operations without
 * an immediate answer go through SendMessageToAndroid as a code plus one string, empty where there
 * is nothing to pass. Queries go straight through the typed SDKCall and return the host's answer
 * to the caller. Answers the host sends as messages of its own arrive separately, through
 * PonaSDKCallback.
 */
#include "sdk/sdk_interface_android.h"

#include "engine/platform/host_service.h"
#include "sdk/pay_payload.h"
#include "sdk/send_android.h"

// jo is opened in the initializer list, before the body runs. Without a current engine the service
// request is skipped; PonaSDKCallback::InitCallback also makes it.
SDKInterfaceAndroid::SDKInterfaceAndroid() : jo(engine::HostBridge::Open()) {
  // From now on the host's answers reach this engine.
  if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->Service<engine::HostService>();
}

// The host method takes exactly an int and a string, so anything with several parts must be packed
// into msg by the caller.
void SDKInterfaceAndroid::SendMessageToAndroid(int Type, const std::string& msg) {
  SDKCall(kMessageMethod, {static_cast<int32_t>(Type), msg});
}

// This form gives the caller no result; the template overload in the header is the one that
// returns a value.
void SDKInterfaceAndroid::SDKCall(const std::string& method, const engine::HostArgs& param) { jo.Call(method, param); }

void SDKInterfaceAndroid::Login() { SendMessageToAndroid(SendAndroid::Login, ""); }
void SDKInterfaceAndroid::SwitchAccount() { SendMessageToAndroid(SendAndroid::switchAccount, ""); }
void SDKInterfaceAndroid::Logout() { SendMessageToAndroid(SendAndroid::onLogout, ""); }
void SDKInterfaceAndroid::ShowBanner(const std::string& msg) { SendMessageToAndroid(SendAndroid::BannerAD, msg); }
void SDKInterfaceAndroid::HideBanner() { SendMessageToAndroid(SendAndroid::HideBanner, ""); }
void SDKInterfaceAndroid::ShowSplash() { SendMessageToAndroid(SendAndroid::ShowSplash, ""); }
// The explicit bool argument selects the template overload and with it CallBool; a plain SDKCall
// would pick the void one.
bool SDKInterfaceAndroid::getIntersFlag() { return SDKCall<bool>("getIntersFlag"); }
void SDKInterfaceAndroid::ShowInters() { SendMessageToAndroid(SendAndroid::ShowInterVideo, ""); }
bool SDKInterfaceAndroid::getVideoFlag() { return SDKCall<bool>("getVideoFlag"); }
void SDKInterfaceAndroid::ShowReward() { SendMessageToAndroid(SendAndroid::ShowRewardedVideo, ""); }
bool SDKInterfaceAndroid::getBigNativeFlag() { return SDKCall<bool>("getBigNativeFlag"); }
void SDKInterfaceAndroid::showBigNative() { SendMessageToAndroid(SendAndroid::showBigNative, ""); }
void SDKInterfaceAndroid::hideBigNative() { SendMessageToAndroid(SendAndroid::hideBigNative, ""); }
void SDKInterfaceAndroid::checkBigNative() { SendMessageToAndroid(SendAndroid::checkBigNative, ""); }

void SDKInterfaceAndroid::Pay(int Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
  // The four values travel as one JSON text, since the message has room for a single string.
  SendMessageToAndroid(SendAndroid::Pay, PayPayload::Write(Price, ProductId, ProductName, ProductDesc));
}

void SDKInterfaceAndroid::SetPropDeliveredComplete(const std::string& orderId) {
  SendMessageToAndroid(SendAndroid::payOK, orderId);
}
void SDKInterfaceAndroid::Gift(const std::string& msg) { SendMessageToAndroid(SendAndroid::Gift, msg); }
bool SDKInterfaceAndroid::isSupportExit() { return SDKCall<bool>("isSupportExit"); }
void SDKInterfaceAndroid::Exit() { SendMessageToAndroid(SendAndroid::Exit, ""); }
void SDKInterfaceAndroid::queryGameData(const std::string& Url) { SendMessageToAndroid(SendAndroid::queryGameData, Url); }

void SDKInterfaceAndroid::setGameArchive(const std::string& gameArchiveVersion, const std::string& gameArchive) {
  // Version first, then the archive, joined by an underscore: "3" and "abc" are sent as "3_abc".
  SendMessageToAndroid(SendAndroid::setGameArchive, gameArchiveVersion + "_" + gameArchive);
}
void SDKInterfaceAndroid::getGameArchive(const std::string& gameArchiveVersion) {
  SendMessageToAndroid(SendAndroid::getGameArchive, gameArchiveVersion);
}
void SDKInterfaceAndroid::ClearGameArchive(const std::string& gameArchiveVersion) {
  SendMessageToAndroid(SendAndroid::ClearGameArchive, gameArchiveVersion);
}
void SDKInterfaceAndroid::Openforum() { SendMessageToAndroid(SendAndroid::OpenMoment, ""); }
void SDKInterfaceAndroid::OpenMoreGame() { SendMessageToAndroid(SendAndroid::OpenMoreGame, ""); }
void SDKInterfaceAndroid::UmCustomEvent(const std::string& Event) { SendMessageToAndroid(SendAndroid::UmCustomEvent, Event); }

// For example, key "level" and value "5" are sent as "level 5", exactly what UmCustomEvent("level
// 5") would send.
void SDKInterfaceAndroid::UmCustomEvents(const std::string& key, const std::string& value) {
  // The host takes two-part events on the one-part code, split at the blank.
  SendMessageToAndroid(SendAndroid::UmCustomEvent, key + " " + value);
}
void SDKInterfaceAndroid::UmRegisterEvent(const std::string& Event) {
  SendMessageToAndroid(SendAndroid::UmRegisterEvent, Event);
}
void SDKInterfaceAndroid::getBlockedWords(const std::string& words) {
  SendMessageToAndroid(SendAndroid::getBlockedWords, words);
}
// The one query answered with an int, so it goes through CallInt.
int SDKInterfaceAndroid::requestChannelValue() { return SDKCall<int>("requestChannelValue"); }
