#pragma once
// Kinds of client events on the bus; the values are fixed.
#include <cstdint>

enum class ClientEventType : int32_t {
  ReturnGame = 0,
  ShowBanner = 1,
  HideBanner = 2,
  ShowInter = 3,
  ShowVideo = 4,
  ShowBigNative = 5,
};

// The name of the type ("ShowBanner"); "?" for a value outside the list.
const char* ClientEventTypeName(ClientEventType type);
