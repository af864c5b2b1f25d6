#pragma once
// A code event with add and remove: handlers run in the order added; raising one without
// handlers does nothing. Removing inside a raise takes effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    handlers_.emplace_back(nextId_, std::move(h));
    return nextId_++;
  }
  void Remove(int id) { std::erase_if(handlers_, [id](const auto& e) { return e.first == id; }); }
  bool empty() const { return handlers_.empty(); }

  void Raise(Args... args) const {
    auto copy = handlers_;
    for (const auto& [id, h] : copy) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};
