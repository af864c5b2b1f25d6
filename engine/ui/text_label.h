#pragma once
// What every text label shares: its text, colour and size. Setting a different text traces
// "label" {object, text}, so a scenario sees every text the player is shown.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/math.h"
#include "engine/runtime/type_registry.h"

namespace engine {

class TextLabel : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& t);

  // ---- settings
  Color color{0.196f, 0.196f, 0.196f, 1};
  int fontSize = 14;
  std::string alignment = "center";  // "left", "center" or "right"

 protected:
  std::string text_;

  // Registers the shared settings on a label type.
  template <class T>
  static void Fields(TypeBuilder<T>& t) {
    t.Field("text", static_cast<std::string T::*>(&TextLabel::text_))
        .Field("color", static_cast<Color T::*>(&TextLabel::color))
        .Field("fontSize", static_cast<int T::*>(&TextLabel::fontSize))
        .Field("alignment", static_cast<std::string T::*>(&TextLabel::alignment))
        .Op("SetText", static_cast<void (T::*)(const std::string&)>(&TextLabel::SetText));
  }
};

}  // namespace engine
