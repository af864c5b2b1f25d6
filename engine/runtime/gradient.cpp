/*
 * Turns gradients into colours and to and from JSON. Decode builds a fresh gradient through
 * DecodeKeys, which keeps each key list in time order. Evaluate relies on that order: it runs
 * Sample once over the colour keys and once over the alpha keys, then joins the two results.
 * Encode writes the form that Decode reads.
 */
#include "engine/runtime/gradient.h"

#include <algorithm>

namespace engine {

namespace {

// The value at t over keys sorted by time, blended or held.
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, bool blend, V none, Get get) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // With t strictly between the end keys, next is neither the first key nor the end, so both
  // neighbours exist. When several keys share a time equal to t, a is the last of them.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
  const K& a = *(next - 1);
  const K& b = *next;
  if (!blend) return get(a);
  float span = b.time - a.time;
  // For keys at 0.5 and 1 and t = 0.6, s is 0.1 / 0.5 = 0.2, a fifth of the way from a to b.
  float s = span > 0 ? (t - a.time) / span : 1;
  return get(a) + (get(b) - get(a)) * s;
}

// The caller's read fills the value half of each key. A failure can leave out partly filled, so
// callers pass a list they can discard.
template <class K, class Read>
bool DecodeKeys(const nlohmann::json& j, const char* what, std::vector<K>& out, Read read, std::string& err) {
  if (!j.is_array()) return detail::Fail(err, "a list of [time, value] keys", j);
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    K key;
    std::string at = std::string(what) + " key " + std::to_string(i) + ": ";
    if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
      err = at + "expected [time, value], got " + JsonTypeName(k);
      return false;
    }
    LoadContext none;
    if (!FieldCodec<float>::Decode(k[0], key.time, none, err) || !read(k[1], key, err)) {
      err = at + err;
      return false;
    }
    // Inserting after equal times keeps their order in the list: times 0.5, 0, 0.5 are stored as
    // 0, then the first 0.5, then the third key.
    auto pos = std::upper_bound(out.begin(), out.end(), key.time, [](float v, const K& x) { return v < x.time; });
    out.insert(pos, key);
  }
  return true;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  bool blend = mode == Mode::Blend;
  struct RGB {
    float r, g, b;
    RGB operator+(RGB o) const { return {r + o.r, g + o.g, b + o.b}; }
    RGB operator-(RGB o) const { return {r - o.r, g - o.g, b - o.b}; }
    RGB operator*(float s) const { return {r * s, g * s, b * s}; }
  };
  // Only r, g and b are taken from a colour key; the result's alpha comes from the alpha keys
  // alone.
  RGB c = Sample(colorKeys, t, blend, RGB{1, 1, 1}, [](const ColorKey& k) { return RGB{k.color.r, k.color.g, k.color.b}; });
  float a = Sample(alphaKeys, t, blend, 1.f, [](const AlphaKey& k) { return k.alpha; });
  return {c.r, c.g, c.b, a};
}

bool FieldCodec<Gradient>::Decode(const nlohmann::json& j, Gradient& out, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) return detail::Fail(err, "a gradient {\"colors\": [...], \"alphas\": [...]}", j);
  // Filled apart from out, so a refused member leaves the caller's gradient as it was.
  Gradient g;
  for (auto& [k, v] : j.items()) {
    if (k == "colors") {
      auto read = [&ctx](const nlohmann::json& x, Gradient::ColorKey& key, std::string& e) {
        return FieldCodec<Color>::Decode(x, key.color, ctx, e);
      };
      if (!DecodeKeys(v, "colour", g.colorKeys, read, err)) return false;
    } else if (k == "alphas") {
      auto read = [&ctx](const nlohmann::json& x, Gradient::AlphaKey& key, std::string& e) {
        return FieldCodec<float>::Decode(x, key.alpha, ctx, e);
      };
      if (!DecodeKeys(v, "alpha", g.alphaKeys, read, err)) return false;
    } else if (k == "mode") {
      if (v == "blend") g.mode = Gradient::Mode::Blend;
      else if (v == "fixed") g.mode = Gradient::Mode::Fixed;
      else {
        err = "expected the mode \"blend\" or \"fixed\", got " + v.dump();
        return false;
      }
    } else {
      err = "unknown gradient member '" + k + "'";
      return false;
    }
  }
  out = std::move(g);
  return true;
}

bool FieldCodec<Gradient>::Encode(const Gradient& g, nlohmann::json& out, EncodeContext& ctx, std::string& err) {
  nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
  for (const auto& k : g.colorKeys) {
    nlohmann::json c;
    if (!FieldCodec<Color>::Encode(k.color, c, ctx, err)) return false;
    colors.push_back({detail::Shortest(k.time), c});
  }
  for (const auto& k : g.alphaKeys) alphas.push_back({detail::Shortest(k.time), detail::Shortest(k.alpha)});
  out = {{"colors", colors}, {"alphas", alphas}, {"mode", g.mode == Gradient::Mode::Blend ? "blend" : "fixed"}};
  return true;
}

}  // namespace engine
