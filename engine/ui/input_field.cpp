/*
 * Holds the text of an entry field and tells handlers about changes. Submit goes through SetText,
 * so the character limit and change check apply to both.
 */
#include "engine/ui/input_field.h"

namespace engine {

ENGINE_COMPONENT(InputField) { InputField::Register(t); }

void InputField::Register(TypeBuilder<InputField>& t) {
  t.Field("text", &InputField::text_)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("interactable", &InputField::interactable)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Op("SetText", &InputField::SetText)
      .Op("Submit", &InputField::Submit);
}

namespace {
// The first `limit` characters of UTF-8 text; a stray continuation byte counts as one.
std::string Limit(const std::string& s, int limit) {
  // With limit 2, "héllo" gives "hé", which is three bytes: the inner loop takes the continuation
  // byte along with its lead byte.
  if (limit <= 0) return s;
  size_t i = 0;
  for (int n = 0; i < s.size() && n < limit; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i);
}
}  // namespace

void InputField::SetText(const std::string& t) {
  std::string v = Limit(t, characterLimit);
  // Compared after limiting, so typing past a full field raises no event.
  if (v == text_) return;
  // Stored before the event, because handlers read text().
  text_ = std::move(v);
  onValueChanged.Invoke();
}

void InputField::Submit(const std::string& t) {
  SetText(t);
  // Runs even when the text did not change.
  onEndEdit.Invoke();
}

}  // namespace engine
