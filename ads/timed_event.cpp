/*
 * Schedules a single call that raises onTime as it stands when the delay ends.
 */
#include "ads/timed_event.h"

ENGINE_COMPONENT(TimedEvent) { t.Field("delay", &TimedEvent::delay).Field("onTime", &TimedEvent::onTime); }

void TimedEvent::BeforeFirstFrame() {
  Schedule([this] { onTime.Invoke(); }, delay);
}
