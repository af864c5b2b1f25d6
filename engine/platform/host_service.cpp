/*
 * Connects an engine to the host inbox for the service's lifetime and sends delayed replies when
 * they fall due. ScheduleReply stores a reply, CancelReplies can drop it, and EndOfFrame moves the
 * due ones into HostInbox. From there they travel like real host messages, under the same size
 * limits.
 */
#include "engine/platform/host_service.h"

#include <algorithm>

#include "engine/platform/host_inbox.h"
#include "engine/platform/host_operations.h"
#include "engine/runtime/log.h"

namespace engine {

HostService::HostService() : engine_(&Engine::Current()) {
  // The gate goes in first, because Attach posts any waiting messages at once.
  engine_->SetMessageGate(&HostOperations::Allows);
  HostInbox::Attach(engine_);
}

HostService::~HostService() { HostInbox::Detach(engine_); }

void HostService::ScheduleReply(double due, std::string object, std::string operation, std::string payload) {
  replies_.push_back({due, nextOrder_++, std::move(object), std::move(operation), std::move(payload)});
}

double HostService::NextDue(const std::function<bool(const std::string&)>& match) const {
  double best = -1;
  for (const Reply& r : replies_)
    if (match(r.payload) && (best < 0 || r.due < best)) best = r.due;
  // Still -1 when no payload matched.
  return best;
}

size_t HostService::CancelReplies(const std::function<bool(const std::string&)>& match) {
  const size_t before = replies_.size();
  std::erase_if(replies_, [&](const Reply& r) { return match(r.payload); });
  return before - replies_.size();
}

void HostService::EndOfFrame() {
  // Refusals made on the host's threads are logged here, on the engine's own.
  for (const std::string& r : HostInbox::TakeRefusals()) Log::Error(r);
  if (replies_.empty()) return;
  double now = engine_->time().unscaledTime;
  std::vector<Reply> due;
  // Replies still to come stay in front and keep their order; the 1e-9 lets one due at 2.0 go when
  // rounding leaves now just below it.
  auto split = std::stable_partition(replies_.begin(), replies_.end(), [&](const Reply& r) { return r.due > now + 1e-9; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(replies_.end()));
  replies_.erase(split, replies_.end());
  // Equal due times fall back to scheduling order.
  std::sort(due.begin(), due.end(), [](const Reply& a, const Reply& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Reply& r : due) HostInbox::Send(std::move(r.object), std::move(r.operation), std::move(r.payload));
}

}  // namespace engine
