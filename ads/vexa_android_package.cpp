/*
 * Reads the identifier from the engine and logs it on each call, which creates the ad manager if
 * there is none yet.
 */
#include "ads/vexa_android_package.h"

#include "ads/vexa_manager.h"
#include "engine/runtime/application.h"

std::string VexaAndroidPackage::VexaGetPackageName() {
  std::string id = engine::Application::identifier();
  VexaManager::Instance().Log("获取app包名：" + id);
  return id;
}
