#pragma once
// Runs one engine callback so that an exception thrown inside ends that callback only: it is
// logged as an error naming the component (or "engine") and swallowed, and the loop that made
// the call goes on with the next component. A template, so the hot loops pay no indirection.
#include <exception>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/log.h"

namespace engine {

template <class F>
void Guarded(const char* what, const Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + (c ? c->name() : std::string("engine")) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + (c ? c->name() : std::string("engine")) + " failed");
  }
}

}  // namespace engine
