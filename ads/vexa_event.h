#pragma once
// The ad layer's parameterless multicast event: the engine's typed event without arguments
// (add listener, invoke, remove all listeners; listeners run in the order they were added,
// and what a listener adds runs from the next Invoke on).
#include "engine/runtime/event.h"

using VexaEvent = engine::Event<>;
