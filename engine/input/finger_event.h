#pragma once
// A finger event (down, update or up): the engine's typed event over a finger record, with
// its ordering and owner rules (engine/runtime/event.h).
#include "engine/input/finger.h"
#include "engine/runtime/event.h"

namespace engine {

using FingerEvent = Event<const Finger&>;

}  // namespace engine
