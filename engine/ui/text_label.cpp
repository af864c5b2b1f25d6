/*
 * Stores a label's text and traces it when it differs; without a current engine the text is still
 * stored.
 */
#include "engine/ui/text_label.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace engine {

void TextLabel::SetText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  if (Engine* e = Engine::CurrentOrNull())
    e->trace().Emit("label", [&](nlohmann::json& j) {
      j["object"] = name();
      j["text"] = text_;
    });
}

}  // namespace engine
