/*
 * Derives a listener's log name from its dynamic type. The demangled buffer is malloc-allocated,
 * hence std::free; if demangling fails, the raw name is returned.
 */
#include "core/i_client_event_listener.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string IClientEventListener::ListenerName() const {
  const char* raw = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : raw;
}
