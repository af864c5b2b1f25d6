#pragma once
// Receives the iOS native SDK's answers (each an operation called by name with one string,
// through the host bridge's inbound entry point) and turns them into the same callback
// firings as the Android receiver. Placed in a scene by its authors; keeps its object
// across scene loads.
#include <string>

#include "engine/runtime/component.h"

class IosDornaCallBack : public engine::Component {
 public:
  void OnCreate() override;

  void LogoInCallBack(std::string msg);
  void LogoOutCallBack(std::string msg);
  void ShowVideoCallBack(std::string msg);
  void GetUID(std::string msg);
};
