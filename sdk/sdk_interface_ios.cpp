/*
 * Hands the two ad requests to IOSSDKManager, whose object is created on first use.
 */
#include "sdk/sdk_interface_ios.h"

#include "engine/runtime/log.h"
#include "sdk/ios_sdk_manager.h"

void SDKInterfaceIOS::ShowInters() { IOSSDKManager::Instance().QelSdkShowInters(); }

void SDKInterfaceIOS::ShowReward() {
  IOSSDKManager::Instance().QelSdkShowVideo();
  engine::Log::Info("IOS激励视频调用");
}
