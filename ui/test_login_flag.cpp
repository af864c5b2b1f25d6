/*
 * Wraps the SDK's login-success slot on the first frame, copying the old handler into the new one
 * before overwriting the slot.
 */
#include "ui/test_login_flag.h"

#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"

ENGINE_COMPONENT(TestLoginFlag) {}

void TestLoginFlag::BeforeFirstFrame() {
  auto& slot = PonaSDKInterface::Instance().OnLoginSuccess;
  slot = [previous = slot] {
    if (previous) previous();
    PonaSDKCallback::InitCallback().IsLogin = true;
  };
}
