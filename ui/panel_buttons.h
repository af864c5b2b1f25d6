#pragma once
// Shared by the test panels: binds a button's click to an operation of a panel. A button the
// scene leaves unset is skipped, so a panel laid out with fewer buttons still works; the
// handler holds the panel weakly, so a button that outlives its panel does nothing.
#include <functional>

#include "engine/runtime/object.h"
#include "engine/ui/button.h"

namespace panel {

template <class P, class F>
void OnClick(const engine::Ref<engine::Button>& button, P* self, F action) {
  engine::Button* b = button.get();
  if (!b) return;
  b->onClick.AddListener([ref = engine::Ref<P>(self), action] {
    if (P* p = ref.get()) action(*p);
  });
}

// "True" / "False", as the panels write booleans.
inline const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace panel
