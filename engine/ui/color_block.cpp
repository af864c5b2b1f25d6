/*
 * Reads a button's state colours from a JSON object into a working copy, passing each member to
 * the codec of its type, and stores the copy only when every member was accepted.
 */
#include "engine/ui/color_block.h"

namespace engine {

bool FieldCodec<ColorBlock>::Decode(const nlohmann::json& j, ColorBlock& out, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) return detail::Fail(err, "an object of state colours", j);
  // Starting from the current values means absent members keep them: an object with only
  // pressedColor changes that colour alone. If a later member fails, the pressedColor already read
  // is dropped with the copy.
  ColorBlock b = out;  // all or nothing
  for (auto& [key, v] : j.items()) {
    bool ok;
    if (key == "normalColor") ok = FieldCodec<Color>::Decode(v, b.normalColor, ctx, err);
    else if (key == "highlightedColor") ok = FieldCodec<Color>::Decode(v, b.highlightedColor, ctx, err);
    else if (key == "pressedColor") ok = FieldCodec<Color>::Decode(v, b.pressedColor, ctx, err);
    else if (key == "selectedColor") ok = FieldCodec<Color>::Decode(v, b.selectedColor, ctx, err);
    else if (key == "disabledColor") ok = FieldCodec<Color>::Decode(v, b.disabledColor, ctx, err);
    else if (key == "colorMultiplier") ok = FieldCodec<float>::Decode(v, b.colorMultiplier, ctx, err);
    else if (key == "fadeDuration") ok = FieldCodec<float>::Decode(v, b.fadeDuration, ctx, err);
    else {
      err = "unknown member '" + key + "' (expected normalColor, highlightedColor, pressedColor, selectedColor, "
            "disabledColor, colorMultiplier, fadeDuration)";
      return false;
    }
    if (!ok) {
      // The member's codec does not know its key, so the key is put in front of its message here.
      err = key + ": " + err;
      return false;
    }
  }
  out = b;
  return true;
}

}  // namespace engine
