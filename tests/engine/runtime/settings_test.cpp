// Setting types beyond plain values: records (nested, in lists, holding references), enums
// from a table, curves and gradients; read from a scene and written back.
#include <gtest/gtest.h>

#include "engine/runtime/curve.h"
#include "engine/runtime/enum_table.h"
#include "engine/runtime/gradient.h"
#include "engine/runtime/record.h"
#include "runtime_fixture.h"

namespace probe {
enum class Axis { X, Y, Z };
}  // namespace probe

// Right after the enum: records below read it.
ENGINE_ENUM(probe::Axis, "axis", {"X", probe::Axis::X}, {"Y", probe::Axis::Y}, {"Z", probe::Axis::Z})

namespace probe {

struct Fan {
  int count = 1;
  float spacing = 0.5f;
  // Ties setting names to members. The order shows outside: an unknown member is answered with
  // this list, as in "expected count, spacing".
  static void Describe(engine::RecordFields<Fan>& f) { f.Field("count", &Fan::count).Field("spacing", &Fan::spacing); }
};

// The initialisers are the defaults for members a scene leaves out, such as axis Y or all layers.
struct Ray {
  engine::Vec3 offset;
  float length = 1;
  engine::LayerMask layers = engine::LayerMask::All();
  Axis axis = Axis::Y;
  Fan fan;
  engine::Ref<engine::GameObject> from;
  static void Describe(engine::RecordFields<Ray>& f) {
    f.Field("offset", &Ray::offset)
        .Field("length", &Ray::length)
        .Field("layers", &Ray::layers)
        .Field("axis", &Ray::axis)
        .Field("fan", &Ray::fan)
        .Field("from", &Ray::from);
  }
};

class Probe : public engine::Component {
 public:
  Ray ray;
  std::vector<Fan> steps;
  engine::Curve fade;
  engine::Gradient ramp;
  // Refers to a component, not an object; when the object has several of the type, an index
  // counted from 0 picks one.
  engine::Ref<rt::Recorder> second;
};

}  // namespace probe

using probe::Probe;
ENGINE_COMPONENT(Probe) {
  t.Field("ray", &Probe::ray)
      .Field("steps", &Probe::steps)
      .Field("fade", &Probe::fade)
      .Field("ramp", &Probe::ramp)
      .Field("second", &Probe::second);
}

namespace {

using engine::Engine;
using nlohmann::json;

class Settings : public rt::TempDirTest {
 protected:
  // Loads one probe on "P" beside the object "T" with two recorders; returns the probe.
  Probe* Load(const std::string& settings, std::string& err) {
    // The settings text is spliced in as it is, so it has to be a complete JSON object.
    Write("assets/scenes/s.json", R"({"objects": [
      {"id": "T", "name": "T", "components": [{"type": "Recorder"}, {"type": "Recorder", "settings": {"label": "2nd"}}]},
      {"id": "P", "name": "P", "components": [{"type": "Probe", "settings": )" + settings + "}]}]}");
    // One engine serves all loads of a test. A new load replaces the previous P, so a probe
    // returned earlier must not be used after the next Load.
    if (!e_) e_ = std::make_unique<Engine>(Config());
    if (!e_->LoadSceneFileNow("scenes/s.json", err)) return nullptr;
    return e_->Find("P")->GetComponent<Probe>();
  }
  void TearDown() override {
    // The engine goes before the base removes the folder its config points to.
    e_.reset();
    TempDirTest::TearDown();
  }
  std::unique_ptr<Engine> e_;
};

TEST_F(Settings, RecordsEnumsCurvesAndGradientsReadThenWrittenBackTheSame) {
  // Everything is spelled out in the form the writer uses, with all four numbers of a curve key,
  // because the comparison is exact. 0.1 has no exact float, so it must come back as 0.1 and not
  // as the float widened to a double, about 0.1000000015.
  const json written = json::parse(R"({
    "ray": {"offset": [0, 0.5, 0], "length": 2.5, "layers": 5, "axis": "Z", "fan": {"count": 3, "spacing": 0.25},
            "from": "@T"},
    "steps": [{"count": 1, "spacing": 0.5}, {"count": 4, "spacing": 0.1}],
    "fade": {"keys": [[0, 0, 0, 2], [1, 1, 0.5, 0]]},
    "ramp": {"colors": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]], "alphas": [[0, 1], [0.5, 0]], "mode": "blend"},
    "second": {"object": "@T", "index": 1}})");
  std::string err;
  Probe* p = Load(written.dump(), err);
  ASSERT_TRUE(p) << err;
  EXPECT_EQ(p->ray.length, 2.5f);
  EXPECT_EQ(p->ray.axis, probe::Axis::Z);
  EXPECT_EQ(p->ray.fan.count, 3);
  EXPECT_EQ(p->ray.from.get(), e_->Find("T"));
  ASSERT_EQ(p->steps.size(), 2u);
  EXPECT_EQ(p->steps[1].count, 4);
  EXPECT_EQ(p->second->label, "2nd");

  engine::EncodeContext ctx;
  // References are written as ids, which the encoder asks for here; the name will do because T's
  // id and name are the same.
  ctx.idOf = [](const engine::GameObject* o) { return o->name(); };
  json back;
  ASSERT_TRUE(engine::EncodeSettings(*p, back, ctx, err)) << err;
  EXPECT_EQ(back, written) << back.dump();

  // Members left out keep their defaults; the shorthand forms read the same.
  p = Load(R"({"ray": {"length": 3}, "fade": {"keys": [{"time": 1, "value": 2}, [0, 1]]},
              "ramp": {"colors": [[0.5, "#00ff00"]]}})", err);
  ASSERT_TRUE(p) << err;
  EXPECT_EQ(p->ray.layers, engine::LayerMask::All());
  EXPECT_EQ(p->ray.axis, probe::Axis::Y);
  EXPECT_EQ(p->fade.keys.front().time, 0);  // kept in time order
  // A lone colour key holds at other times too, 0.9 here, and with no alpha given the result is
  // opaque.
  EXPECT_EQ(p->ramp.Evaluate(0.9f), (engine::Color{0, 1, 0, 1}));
}

TEST_F(Settings, BadValuesNameTheMember) {
  // Faults in a value name the path down to the member, but a reference that can't be resolved is
  // reported under the setting alone, so a bad ray.from shows just 'ray'. Index 2 asks for a third
  // component, hence "not 3".
  struct Case {
    const char* settings;
    const char* error;
  } cases[] = {
      {R"({"ray": {"fan": {"cuont": 2}}})", "setting 'ray': member 'fan': unknown member 'cuont' (expected count, spacing)"},
      {R"({"ray": {"axis": "W"}})", "setting 'ray': member 'axis': unknown axis 'W' (expected \"X\", \"Y\" or \"Z\")"},
      {R"({"steps": [{}, {"count": "many"}]})", "setting 'steps': item 1: member 'count': expected an integer, got a string"},
      {R"({"fade": {"keys": [[0]]}})", "setting 'fade': key 0: expected [time, value] or [time, value, inTangent, outTangent]"},
      {R"({"ramp": {"colors": [[0, "red"]]}})", "setting 'ramp': colour key 0: expected a colour \"#rrggbb\" or [r, g, b, a], got \"red\""},
      {R"({"second": {"object": "@T", "index": 2}})", "setting 'second': object '@T' has 2 components of the referenced type, not 3"},
      {R"({"ray": {"from": "@nobody"}})", "setting 'ray': reference to missing object '@nobody'"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Load(c.settings, err), nullptr) << c.settings;
    EXPECT_EQ(err, std::string("scenes/s.json: object 'P': component 'Probe': ") + c.error);
  }
}

TEST(Curve, HermiteBetweenKeysHeldOutside) {
  engine::Curve line = engine::Curve::Linear(0, 0, 2, 1);
  engine::Curve ease = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Curve bump;  // rises with slope 4, arrives flat
  bump.keys = {{0, 0, 0, 4}, {1, 1, 0, 0}};
  // The ease follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Times -1 and 3 lie
  // outside the line's keys and give its end values.
  struct Case {
    const engine::Curve* curve;
    float t, value;
  } cases[] = {
      {&line, -1, 0}, {&line, 1, 0.5f}, {&line, 1.5f, 0.75f}, {&line, 3, 1},
      {&ease, 0.25f, 0.15625f}, {&ease, 0.5f, 0.5f}, {&ease, 0.75f, 0.84375f},
      {&bump, 0.5f, 1.0f},  // h00 * 0 + h10 * 4 + h01 * 1 = 0.125 * 4 + 0.5
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.value, 1e-6) << c.t;
  EXPECT_EQ(engine::Curve().Evaluate(0.3f), 0);
}

TEST(Gradient, BlendsColourAndAlphaApartOrHoldsInFixedMode) {
  engine::Gradient g;
  g.colorKeys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  g.alphaKeys = {{0, 1}, {0.5f, 0}};
  // Colour is half red, half blue; alpha comes from its own keys, already 0 at 0.5, and not from
  // the 1 in the colour keys.
  EXPECT_EQ(g.Evaluate(0.5f), (engine::Color{0.5f, 0, 0.5f, 0}));
  EXPECT_EQ(g.Evaluate(0.25f).a, 0.5f);
  EXPECT_EQ(g.Evaluate(2), (engine::Color{0, 0, 1, 0}));
  g.mode = engine::Gradient::Mode::Fixed;
  // Fixed mode holds the last key reached: red from 0 for colour, and for alpha the key at exactly
  // 0.5, which counts as reached.
  EXPECT_EQ(g.Evaluate(0.5f), (engine::Color{1, 0, 0, 0}));
  EXPECT_EQ(engine::Gradient().Evaluate(0.5f), (engine::Color{1, 1, 1, 1}));
}

}  // namespace
