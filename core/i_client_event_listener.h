#pragma once
// A subscriber of the client event bus.
#include <any>
#include <string>
#include <vector>

#include "core/client_event_type.h"

// Arguments of a client event: values of any type (every raiser passes none).
using ClientEventParams = std::vector<std::any>;

class IClientEventListener {
 public:
  virtual ~IClientEventListener() = default;
  virtual void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) = 0;
  // Text form used in the bus's log lines; by default the listener's type name.
  virtual std::string ListenerName() const;
};
