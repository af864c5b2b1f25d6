#pragma once
// The host bridge's place in the frame loop. Creating it (Engine::Service<HostService>())
// attaches the engine to the inbound queue and lets messages reach only the operations open to
// the host (HostOperations); destroying the engine detaches it. Messages the inbox refused on
// other threads are logged at the end of the next frame.
// It also holds replies a scripted host sends later: each is due at a time of unscaled game
// time and is sent through HostInbox at the end of the first frame that reaches it (so the
// engine delivers it at the start of the next one). Replies due at the same time go in the
// order they were scheduled.
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace engine {

class HostService : public EngineService {
 public:
  HostService();
  ~HostService() override;

  void ScheduleReply(double dueUnscaledTime, std::string object, std::string operation, std::string payload);
  size_t pendingReplies() const { return replies_.size(); }
  // When the earliest pending reply whose payload satisfies `match` is due; negative if none.
  double NextDue(const std::function<bool(const std::string& payload)>& match) const;
  // Drops the pending replies whose payload satisfies `match` (the player closed what they
  // answer); how many went.
  size_t CancelReplies(const std::function<bool(const std::string& payload)>& match);
  void EndOfFrame() override;

 private:
  struct Reply {
    double due;
    long order;
    std::string object, operation, payload;
  };
  Engine* engine_;
  std::vector<Reply> replies_;
  long nextOrder_ = 0;
};

}  // namespace engine
