/*
 * Holds the one channel SDK implementation and builds it lazily: Instance asks Resolve to turn the
 * choice into a concrete kind, then keeps the object until Choose or Use replaces it.
 */
#include "sdk/pona_sdk_interface.h"

#include "engine/runtime/application.h"
#include "sdk/sdk_interface_android.h"
#include "sdk/sdk_interface_default.h"
#include "sdk/sdk_interface_ios.h"

namespace {
SdkChoice Resolve(SdkChoice c) {
  if (c != SdkChoice::ByPlatform) return c;
  switch (engine::Application::platform()) {
    case engine::Platform::Android: return SdkChoice::Android;
    case engine::Platform::IOS: return SdkChoice::IOS;
    case engine::Platform::Desktop: break;
  }
  return SdkChoice::Hostless;
}
}  // namespace

PonaSDKInterface& PonaSDKInterface::Instance() {
  if (_instance) return *_instance;
  switch (Resolve(_choice)) {
    case SdkChoice::Android: _instance = std::make_unique<SDKInterfaceAndroid>(); break;
    case SdkChoice::IOS: _instance = std::make_unique<SDKInterfaceIOS>(); break;
    // Hostless lands here, which is also what Resolve gives for the desktop.
    default: _instance = std::make_unique<SDKInterfaceDefault>(); break;
  }
  return *_instance;
}

void PonaSDKInterface::Choose(SdkChoice choice) {
  _choice = choice;
  // Destroys the current object with its bound handlers, so references taken from Instance()
  // dangle and handlers must be bound again.
  _instance.reset();
}

void PonaSDKInterface::Use(std::unique_ptr<PonaSDKInterface> impl) { _instance = std::move(impl); }
