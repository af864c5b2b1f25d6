/*
 * Registers each of the ten entry points as an operation under its own method name and provides
 * the single IOSSDKManager, built on demand.
 */
#include "sdk/ios_sdk_manager.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(IOSSDKManager) {
  t.Op("QelSDKInit", &IOSSDKManager::QelSDKInit)
      .Op("QelSDKLogin", &IOSSDKManager::QelSDKLogin)
      .Op("QelSDKLogOut", &IOSSDKManager::QelSDKLogOut)
      .Op("QelSDKSwitchAccount", &IOSSDKManager::QelSDKSwitchAccount)
      .Op("QelSDKPay", &IOSSDKManager::QelSDKPay)
      .Op("QelSdkLogout", &IOSSDKManager::QelSdkLogout)
      .Op("QelSdkShowBanner", &IOSSDKManager::QelSdkShowBanner)
      .Op("QelSdkHiddenBanner", &IOSSDKManager::QelSdkHiddenBanner)
      .Op("QelSdkShowInters", &IOSSDKManager::QelSdkShowInters)
      .Op("QelSdkShowVideo", &IOSSDKManager::QelSdkShowVideo);
}

IOSSDKManager& IOSSDKManager::Instance() {
  // The first call creates the object through the current engine and adds the component; later
  // calls return the stored instance.
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* o = e.CreateObject(kObjectName);
    _instance = o->AddComponent<IOSSDKManager>();
    e.KeepAcrossSceneLoads(o);
  }
  return *_instance;
}
