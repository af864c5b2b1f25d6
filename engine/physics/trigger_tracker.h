#pragma once
// Remembers which trigger pairs overlapped on the previous physics step, so that each
// overlap is reported once, on the step it starts. Pairs are keyed by the creation order
// of their two colliders (elder first), so a pair keeps its identity whichever of the two
// is the trigger, and the report order is the same on every run.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class TriggerTracker {
 public:
  using Key = std::pair<long, long>;
  // `current` must be sorted. `fresh` gets the indexes into `current` of pairs that are new.
  // The list is taken, not copied: `current` is left holding the step before's pairs.
  void Advance(std::vector<Key>& current, std::vector<size_t>& fresh);
  // A collider that left the world: its pairs are forgotten, so they are new if it returns.
  void Forget(long order);
  static Key MakeKey(long a, long b) { return a < b ? Key{a, b} : Key{b, a}; }

 private:
  std::vector<Key> previous_;
};

}  // namespace engine
