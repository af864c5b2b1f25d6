/*
 * Turns a client event type into literal text for log and error messages.
 */
#include "core/client_event_type.h"

const char* ClientEventTypeName(ClientEventType type) {
  switch (type) {
    case ClientEventType::ReturnGame: return "ReturnGame";
    case ClientEventType::ShowBanner: return "ShowBanner";
    case ClientEventType::HideBanner: return "HideBanner";
    case ClientEventType::ShowInter: return "ShowInter";
    case ClientEventType::ShowVideo: return "ShowVideo";
    case ClientEventType::ShowBigNative: return "ShowBigNative";
  }
  // Reached by a value cast from outside the enumerators, since the switch has no default.
  return "?";
}
