#pragma once
// The application identifier (the package name on Android).
#include <string>

class VexaAndroidPackage {
 public:
  // Also writes "获取app包名：" + the identifier through the ad manager's log.
  static std::string VexaGetPackageName();
};
