/*
 * Keeps a list of raw listener pointers per event type and calls them from the newest to the
 * oldest. Registration and removal edit the list in place, even while a dispatch is walking it, so
 * the dispatch holds only an index and checks it against the current length at each step.
 */
#include "core/event_manager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/runtime/log.h"

void EventManager::RegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
  auto it = _clientEventListener.find(type);
  if (it == _clientEventListener.end()) {
    _clientEventListener.emplace(type, std::vector<IClientEventListener*>{listener});
    return;
  }
  auto& list = it->second;
  // A listener appears at most once per type, so one removal is enough. Null is accepted here and
  // skipped by the dispatch.
  if (std::find(list.begin(), list.end(), listener) != list.end()) {
    engine::Log::Info("The listener(" + (listener ? listener->ListenerName() : std::string("null")) +
                      ") has been registered for Client Event(" + ClientEventTypeName(type) + ").");
    return;
  }
  list.push_back(listener);
}

void EventManager::UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener) {
  auto it = _clientEventListener.find(type);
  if (it == _clientEventListener.end()) return;
  auto& list = it->second;
  auto found = std::find(list.begin(), list.end(), listener);
  if (found != list.end()) list.erase(found);
}

void EventManager::DispatchClientEvent(ClientEventType type, const ClientEventParams& param) {
  auto it = _clientEventListener.find(type);
  if (it == _clientEventListener.end()) return;
  // A handler may release every global object, this bus among them: hold it until the walk
  // ends, and stop the walk once the bus is no longer the global one.
  const bool global = _instance.get() == this;
  // A bus that is not the global instance has no shared pointer to hold here, so its owner must
  // keep it alive during the walk.
  std::shared_ptr<EventManager> keep = global ? _instance : nullptr;
  const size_t n = it->second.size();
  for (size_t i = n; i-- > 0;) {
    if (global && _instance.get() != this) return;
    // Looked up again each step: handlers may have changed the list.
    const auto& list = _clientEventListener.at(type);
    // With three listeners, if the one at index 2 removes itself, index 1 is still valid; if it
    // removes two entries, one is left and index 1 throws.
    if (i >= list.size())
      throw std::out_of_range(std::string("client event ") + ClientEventTypeName(type) +
                              ": listener index " + std::to_string(i) + " out of range during dispatch");
    if (IClientEventListener* l = list[i]) l->OnClientEventHandler(type, param);
  }
}

std::vector<IClientEventListener*> EventManager::Listeners(ClientEventType type) const {
  auto it = _clientEventListener.find(type);
  return it == _clientEventListener.end() ? std::vector<IClientEventListener*>{} : it->second;
}
