#pragma once
// The client event bus: listeners per event type, dispatched newest registration first.
// Guarantees: a dispatch takes the list's length once and walks down from the end, looking
// the list up again at every step, so a listener registered during a dispatch is not called
// by it and a listener removing itself (or a later one) does not disturb the walk. If more
// listeners are removed than the walk can absorb, the dispatch stops with std::out_of_range,
// which ends the raising operation. A handler that releases the global objects
// (GlobalObjectManager::Release) ends the dispatch of the released bus safely.
// Handler failures are not caught here.
// The bus does not own its listeners. Main thread only.
#include <map>
#include <vector>

#include "core/global_object.h"
#include "core/i_client_event_listener.h"

class EventManager : public GlobalObject<EventManager> {
 public:
  EventManager() = default;

  void RegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
  void UnRegisterClientEventListener(ClientEventType type, IClientEventListener* listener);
  void DispatchClientEvent(ClientEventType type, const ClientEventParams& param = {});

  // Listeners of a type in registration order (empty when the type has no entry).
  std::vector<IClientEventListener*> Listeners(ClientEventType type) const;

 private:
  // An entry, once added, is never removed: a type's list may be empty.
  std::map<ClientEventType, std::vector<IClientEventListener*>> _clientEventListener;
};
