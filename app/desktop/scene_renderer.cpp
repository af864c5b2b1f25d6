#include "app/desktop/scene_renderer.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/desktop/color_target.h"

namespace desktop {
namespace {

// One filtered lookup in a map of this size blurs a shadow's edge over about ten pixels of a
// large phone's screen.
constexpr int kShadowSize = 512;
constexpr int kMaxRipples = 8;
constexpr float kPi = 3.14159265f;
// Figures are drawn in the nearest slice of the depth range, so one that touches or enters
// a wall stays in front of it: the level is a board seen from the side.
constexpr double kActorDepth = 0.04;

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vLight;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Without a version line: each variant puts its own first, with DISSOLVE, GLOSS and PATTERN
// set to 0 or 1. A software renderer runs both sides of a branch, even on a uniform, so what
// a solid does not use is left out of its variant. A solid is drawn with the dissolve or the
// gloss variant only when its cutoff or gloss is above 0, so those need no test of their own.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec3 uLight;
uniform vec3 uEye;
uniform float uChecker;
uniform float uTopTint;
uniform float uGloss;
uniform float uStripe;
uniform float uCutoff;
uniform float uActor;
uniform float uShadowOn;
uniform sampler2DShadow uShadow;
out vec4 fragColor;
float Lit() {
  if (uShadowOn < 0.5) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // One filtered lookup, itself a 2x2 comparison blended across the texel: the soft edge
  // comes from the map's size, as more lookups per pixel would cost too much in software.
  return texture(uShadow, vec3(p.xy, p.z - 0.0015));
}
// Smooth value noise in 0..1 over world space: the pattern a dissolve eats away.
float Hash3(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float Noise(vec3 p) {
  vec3 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = mix(mix(Hash3(i), Hash3(i + vec3(1, 0, 0)), f.x), mix(Hash3(i + vec3(0, 1, 0)), Hash3(i + vec3(1, 1, 0)), f.x), f.y);
  float b = mix(mix(Hash3(i + vec3(0, 0, 1)), Hash3(i + vec3(1, 0, 1)), f.x), mix(Hash3(i + vec3(0, 1, 1)), Hash3(i + 1.0), f.x), f.y);
  return mix(a, b, f.z);
}
void main() {
  float dissolve = 1.0;
#if DISSOLVE
  dissolve = Noise(vWorld * 5.0) - uCutoff * 1.02;
  if (dissolve < 0.0) discard;
#endif
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uEye - vWorld);
  // Mirrored objects and open shapes may show their inside: light the side that is seen.
  if (dot(n, v) < 0.0 && uActor < 0.5) n = -n;
  vec3 base = uColor.rgb;
#if PATTERN
  if (uChecker > 0.0) {
    vec3 c = floor(vWorld / uChecker + 0.001);
    if (mod(c.x + c.y + c.z, 2.0) >= 1.0) base = uColor2.rgb;
  }
  if (uTopTint > 0.0) base = mix(base, vec3(1.0), uTopTint * smoothstep(0.55, 0.8, n.y));
  if (uStripe > 0.0) {
    float s = fract((vWorld.x + vWorld.y) / (uStripe * 4.0));
    base = mix(base, vec3(1.0), 0.28 * smoothstep(0.0, 0.04, s) * (1.0 - smoothstep(0.22, 0.26, s)));
  }
#endif
  vec3 l = -uLight;
  float lit = Lit();
  float ambient = mix(0.40, 0.62, 0.5 + 0.5 * n.y);
  vec3 col = base * (ambient + 0.62 * max(dot(n, l), 0.0) * mix(0.25, 1.0, lit));
#if GLOSS
  col += vec3(uGloss * pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * lit);
#endif
  float facing = max(dot(n, v), 0.0);
  col += vec3(1.0, 0.97, 0.9) * pow(1.0 - facing, 3.0) * mix(0.10, 0.55, uActor);
  // A dark edge where a figure's surface turns away: limbs read at phone size.
  if (uActor > 0.5) col = mix(base * 0.22, col, smoothstep(0.10, 0.26, facing));
#if DISSOLVE
  // A bright rim where the surface is being eaten away.
  float edge = smoothstep(0.0, 0.06, dissolve);
  col = mix(vec3(1.0, 0.98, 0.85), col, edge);
  fragColor = vec4(col, max(uColor.a, 1.0 - edge));
#else
  fragColor = vec4(col, uColor.a);
#endif
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// One triangle covering the screen; uv 0..1 over the viewport.
const char* kScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform vec3 uBottom;
uniform vec3 uTop;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y)), 1.0); }
)";

const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uGrab;   // what the distortion material samples, when it has a grab texture
uniform int uUseGrab;
uniform int uCount;
uniform vec4 uRipple[8];   // centre (uv), radius (in viewport heights), progress 0..1
uniform float uStrength[8];
uniform float uAspect;
out vec4 fragColor;
void main() {
  vec2 offset = vec2(0.0);
  float glow = 0.0, weight = 0.0;
  for (int i = 0; i < uCount; ++i) {
    vec2 d = vUv - uRipple[i].xy;
    d.x *= uAspect;
    float r = length(d), front = uRipple[i].z * uRipple[i].w, width = max(uRipple[i].z * 0.18, 0.004);
    float k = exp(-pow((r - front) / width, 2.0)) * uStrength[i] * (1.0 - uRipple[i].w);
    vec2 dir = r > 1e-5 ? d / r : vec2(0.0);
    offset += vec2(dir.x / uAspect, dir.y) * k * width * 0.9;
    glow += k * 0.22;
    weight += k;
  }
  vec3 c = texture(uScene, vUv - offset).rgb;
  if (uUseGrab == 1) c = mix(c, texture(uGrab, vUv - offset).rgb, smoothstep(0.0, 0.02, weight));
  fragColor = vec4(c + vec3(glow), 1.0);
}
)";

// Nine taps of a Gaussian (sigma about 2 taps) along uStep, with linear sampling between.
const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);
  vec3 c = texture(uSource, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

// A picture as the whole view, scaled with filtering, tinted (multiply, then add).
const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec3 uMultiply;
uniform vec3 uAdd;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSource, vUv).rgb * uMultiply + uAdd, 1.0); }
)";

unsigned Compile(GLenum kind, const char* src, std::string& err) {
  unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    err = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

unsigned Link(const char* vs, const char* fs, std::string& err) {
  unsigned v = Compile(GL_VERTEX_SHADER, vs, err);
  if (!v) return 0;
  unsigned f = Compile(GL_FRAGMENT_SHADER, fs, err);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    err = std::string("shader does not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

int Uniform(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

engine::Color Lighter(engine::Color c, float t) { return engine::Color::Lerp(c, engine::Color{1, 1, 1, 1}, t); }

// The inverse transpose of a pose's turn and scale, which carries normals: the turn with each
// axis divided by its scale (a flat axis kept finite).
std::array<float, 9> NormalMatrix(engine::Quat q, engine::Vec3 s) {
  auto inv = [](float v) { return 1.f / (std::abs(v) < 1e-6f ? std::copysign(1e-6f, v) : v); };
  const engine::Vec3 x = q * engine::Vec3{inv(s.x), 0, 0}, y = q * engine::Vec3{0, inv(s.y), 0},
                     z = q * engine::Vec3{0, 0, inv(s.z)};
  return {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
}

engine::Vec3 LightDirection() { return engine::Vec3{0.35f, -1.f, 0.45f}.Normalized(); }

// The window winding of a mesh triangle that faces the viewer through `vp` (mesh triangles turn
// counter-clockwise about their outward normals): a small one at `at`, turned to the viewer.
GLenum FrontWinding(const Mat4& vp, engine::Vec3 at, engine::Vec3 towardViewer) {
  const engine::Vec3 n = towardViewer.Normalized();
  const engine::Vec3 side = std::fabs(n.y) < 0.9f ? engine::Vec3{0, 1, 0} : engine::Vec3{1, 0, 0};
  const engine::Vec3 u = engine::Cross(side, n).Normalized();
  const engine::Vec3 v = engine::Cross(n, u);  // u × v = n
  float w = 0;
  const engine::Vec3 a = vp.Project(at, w), b = vp.Project(at + u * 0.1f, w), c = vp.Project(at + v * 0.1f, w);
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? GL_CCW : GL_CW;
}

// Whether the back of a solid can be left out: a closed shape, not mirrored flat, with nothing
// eaten away to look through. A mirrored pose turns its triangles the other way.
bool Cullable(const SolidDraw& s) {
  const bool closed = s.shape == SolidShape::Box || s.shape == SolidShape::Sphere || s.shape == SolidShape::Capsule ||
                      s.shape == SolidShape::Cylinder;
  return closed && s.look.cutoff <= 0 && s.scale.x * s.scale.y * s.scale.z != 0;
}

void SetCulling(const SolidDraw& s, GLenum front) {
  if (!Cullable(s)) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  const bool mirrored = s.scale.x * s.scale.y * s.scale.z < 0;
  glFrontFace(mirrored ? (front == GL_CCW ? GL_CW : GL_CCW) : front);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (const LitProgram& p : lit_)
    if (p.id) glDeleteProgram(p.id);
  for (unsigned p : {flatProgram_, depthProgram_, skyProgram_, postProgram_, blurProgram_, pictureProgram_})
    if (p) glDeleteProgram(p);
  if (dynVbo_) glDeleteBuffers(1, &dynVbo_);
  if (dynVao_) glDeleteVertexArrays(1, &dynVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
}

bool SceneRenderer::Init(std::string& err) {
  struct {
    unsigned* program;
    const char *vs, *fs;
  } programs[] = {{&flatProgram_, kFlatVertex, kFlatFragment},
                  {&depthProgram_, kDepthVertex, kDepthFragment}, {&skyProgram_, kScreenVertex, kSkyFragment},
                  {&postProgram_, kScreenVertex, kPostFragment},  {&blurProgram_, kScreenVertex, kBlurFragment},
                  {&pictureProgram_, kScreenVertex, kPictureFragment}};
  for (auto& p : programs)
    if (!(*p.program = Link(p.vs, p.fs, err))) return false;
  for (int k = 0; k < kLitVariants; ++k) {
    auto flag = [&](const char* name, int bit) {
      return std::string("#define ") + name + ((k & bit) ? " 1\n" : " 0\n");
    };
    const std::string fs = "#version 330 core\n" + flag("DISSOLVE", kDissolve) + flag("GLOSS", kGloss) +
                           flag("PATTERN", kPattern) + kLitFragment;
    LitProgram& p = lit_[k];
    if (!(p.id = Link(kLitVertex, fs.c_str(), err))) return false;
    p.viewProj = Uniform(p.id, "uViewProj");
    p.lightViewProj = Uniform(p.id, "uLightViewProj");
    p.light = Uniform(p.id, "uLight");
    p.eye = Uniform(p.id, "uEye");
    p.shadowOn = Uniform(p.id, "uShadowOn");
    p.shadow = Uniform(p.id, "uShadow");
    p.model = Uniform(p.id, "uModel");
    p.normalMatrix = Uniform(p.id, "uNormalMatrix");
    p.color = Uniform(p.id, "uColor");
    p.color2 = Uniform(p.id, "uColor2");
    p.checker = Uniform(p.id, "uChecker");
    p.top = Uniform(p.id, "uTopTint");
    p.gloss = Uniform(p.id, "uGloss");
    p.stripe = Uniform(p.id, "uStripe");
    p.cutoff = Uniform(p.id, "uCutoff");
    p.actor = Uniform(p.id, "uActor");
  }
  box_ = GlMesh(GlMesh::Box());
  sphere_ = GlMesh(GlMesh::Sphere(12, 18));
  capsule_ = GlMesh(GlMesh::Capsule(12, 18, true));
  cylinder_ = GlMesh(GlMesh::Capsule(2, 18, false));
  // The shadow pass shades every vertex again, on one thread in software; its edges are
  // filtered over several screen pixels, so a coarser outline does not show.
  shadowSphere_ = GlMesh(GlMesh::Sphere(6, 10));
  shadowCapsule_ = GlMesh(GlMesh::Capsule(6, 10, true));
  plane_ = GlMesh(GlMesh::Quad(5, true));
  quad_ = GlMesh(GlMesh::Quad(0.5f, false));
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    err = "the shadow map framebuffer is not supported";
    return false;
  }
  return true;
}

Mat4 SceneRenderer::ViewProjection(const ViewCamera& c, float aspect) {
  float n = std::max(c.nearClip, 1e-3f), f = std::max(c.farClip, n + 1e-2f);
  Mat4 proj = c.orthographic ? Mat4::Orthographic(std::max(c.orthographicSize, 1e-3f), aspect, n, f)
                             : Mat4::Perspective(std::clamp(c.fieldOfView, 1.f, 179.f), aspect, n, f);
  return proj * Mat4::View(c.position, c.rotation);
}

// The light sees a square around where the camera looks (the board's plane z = 0, or 30 units
// ahead), large enough for the whole view.
Mat4 SceneRenderer::LightViewProjection(const ViewCamera& c, float aspect) const {
  const engine::Vec3 fwd = c.rotation * engine::Vec3::Forward();
  float depth = std::fabs(fwd.z) > 1e-3f ? -c.position.z / fwd.z : 30.f;
  depth = std::clamp(depth, 1.f, 200.f);
  const engine::Vec3 focus = c.position + fwd * depth;
  const float halfH = c.orthographic ? c.orthographicSize
                                     : depth * std::tan(std::clamp(c.fieldOfView, 1.f, 179.f) * kPi / 360.f);
  const float half = halfH * std::max(aspect, 1.f) * 1.25f + 2.f;
  const engine::Vec3 dir = LightDirection();
  const float reach = half * 2 + 40;
  return Mat4::Orthographic(half, 1, 0.1f, reach * 2) * Mat4::View(focus - dir * reach, engine::Quat::LookRotation(dir));
}

const GlMesh& SceneRenderer::MeshFor(SolidShape s, bool forShadow) const {
  switch (s) {
    case SolidShape::Box: return box_;
    case SolidShape::Sphere: return forShadow ? shadowSphere_ : sphere_;
    case SolidShape::Capsule: return forShadow ? shadowCapsule_ : capsule_;
    case SolidShape::Cylinder: return cylinder_;
    case SolidShape::Plane: return plane_;
    case SolidShape::Quad: return quad_;
  }
  return box_;
}

void SceneRenderer::FullScreen() const {
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::Draw(const SceneView& view, int x, int y, int width, int height, const Backdrop& backdrop) {
  if (width <= 0 || height <= 0) return;
  const bool sameSize = drawn_ && viewWidth_ == width && viewHeight_ == height;
  // The blurred picture is made when the panels come up and kept while they stay up.
  const bool keepBlur = backdrop.blur && blurred_ && sameSize;
  if (!backdrop.blur) blurred_ = false;
  GLint bound = 0;  // the screen, or a grab pass's texture
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  const unsigned target = static_cast<unsigned>(bound);
  glDisable(GL_BLEND);
  if (keepBlur && backdrop.covers) {
    DrawBackdrop(backdrop, x, y, width, height);
    glBindVertexArray(0);
    return;
  }
  // Between scenes (no camera, or one whose scene starts next frame and has not chosen its
  // colours yet) the last picture is drawn again rather than a frame of defaults.
  const bool between = sameSize && (!view.hasCamera || !view.cameraStarted);
  if (!between) last_ = view;
  const SceneView& shown = last_;
  // Straight onto the screen unless the picture is wanted as a texture: each full-view
  // copy costs about as much as drawing the view in software. A grab pass's texture has no
  // depth of its own, so it gets the copy.
  const bool blurNow = backdrop.blur && !keepBlur;
  // A picture texture the driver refuses leaves the straight way, without bending or blur.
  if ((shown.ripples.empty() && !blurNow && target == 0) || !scene_.Make(width, height, true)) {
    DrawScene(shown, target, x, y, width, height);
  } else {
    const Mat4 vp = DrawScene(shown, scene_.fbo(), 0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    Composite(shown, vp, x, y, width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  viewWidth_ = width;
  viewHeight_ = height;
  drawn_ = true;
  if (blurNow) Blur(backdrop.iterations, backdrop.radius);
  if (backdrop.covers && blurred_) DrawBackdrop(backdrop, x, y, width, height);
  glBindVertexArray(0);
}

Mat4 SceneRenderer::DrawScene(const SceneView& view, unsigned fbo, int x, int y, int width, int height) {
  const ViewCamera& c = view.camera;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Mat4 vp = ViewProjection(c, aspect), lightVp = LightViewProjection(c, aspect);
  ++drawing_;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);  // culled per solid, where its back is hidden
  if (view.hasCamera && shadows) DrawShadowMap(view.solids, lightVp);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(x, y, width, height);
  DrawSky(c.background);
  if (view.hasCamera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    DrawSolids(view.solids, vp, lightVp, c, false);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawSolids(view.solids, vp, lightVp, c, true);
    dynamic_.clear();
    const float pixelWorld = (c.orthographic ? 2 * c.orthographicSize
                                             : 2 * std::tan(std::clamp(c.fieldOfView, 1.f, 179.f) * kPi / 360.f)) /
                             static_cast<float>(height);
    // Interface-like sizes (dots, cords) follow the screen as the interface does.
    const float refPixel = static_cast<float>(std::min(height, width * 16 / 9)) / 1920.f;
    for (const RibbonDraw& r : view.ribbons) {
      if (r.dotted) BuildDots(r, c, pixelWorld, refPixel);
      else BuildRibbon(r, c, pixelWorld, refPixel);
    }
    BuildParticles(view.particles, c);
    // Effects and aim lines belong to the figures' layer: nothing of the level hides them.
    glDepthRange(0, kActorDepth);
    DrawColored(vp);
    glDepthRange(0, 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
  }
  return vp;
}

void SceneRenderer::DrawShadowMap(const std::vector<SolidDraw>& solids, const Mat4& lightVp) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(Uniform(depthProgram_, "uLightViewProj"), 1, GL_FALSE, lightVp.m.data());
  const int model = Uniform(depthProgram_, "uModel");
  // The map keeps the surface nearest the light, which the sides facing it are.
  const GLenum front = FrontWinding(lightVp, {}, LightDirection() * -1.f);
  glCullFace(GL_BACK);
  for (const SolidDraw& s : solids) {
    if (!s.castShadows || s.color.a < 0.5f) continue;
    Mat4 m = Mat4::Pose(s.position, s.rotation, s.scale);
    glUniformMatrix4fv(model, 1, GL_FALSE, m.m.data());
    SetCulling(s, front);
    MeshFor(s.shape, true).Draw();
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawSky(engine::Color bg) {
  // The sky also sets the view's depth to the far end: a separate clear of it would cost
  // another pass over every pixel in software.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDepthRange(1, 1);
  glUseProgram(skyProgram_);
  const engine::Color top = Lighter(bg, 0.38f);
  const engine::Color bottom = engine::Color::Lerp(bg, engine::Color{0, 0, 0, 1}, 0.06f);
  glUniform3f(Uniform(skyProgram_, "uTop"), top.r, top.g, top.b);
  glUniform3f(Uniform(skyProgram_, "uBottom"), bottom.r, bottom.g, bottom.b);
  FullScreen();
  glDepthRange(0, 1);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawSolids(const std::vector<SolidDraw>& solids, const Mat4& vp, const Mat4& lightVp,
                               const ViewCamera& camera, bool transparent) {
  const engine::Vec3 eye = camera.position, forward = camera.rotation * engine::Vec3::Forward();
  // Opaque closed solids hide their own backs: those are not drawn and shaded to be covered.
  const GLenum front = FrontWinding(vp, eye + forward * std::max(2 * camera.nearClip, 1.f), forward * -1.f);
  glCullFace(GL_BACK);
  const engine::Vec3 light = LightDirection();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  const LitProgram* used = nullptr;
  // Opaque figures first: they are in front of the level, so what they hide is not shaded.
  // Translucent ones last, over the level they are seen through.
  for (int pass = 0; pass < 2; ++pass) {
    const bool actors = transparent ? pass == 1 : pass == 0;
    if (actors) glDepthRange(0, kActorDepth);
    else glDepthRange(kActorDepth, 1);
    for (const SolidDraw& s : solids) {
      if (s.actor != actors || (s.color.a < 0.999f) != transparent || s.color.a <= 0.001f) continue;
      const bool pattern = s.look.checker > 0 || s.look.topTint > 0 || s.look.stripe > 0;
      LitProgram& p =
          lit_[(s.look.cutoff > 0 ? kDissolve : 0) | (s.look.gloss > 0 ? kGloss : 0) | (pattern ? kPattern : 0)];
      if (&p != used) {
        glUseProgram(p.id);
        // What is the same for every solid of the drawing goes to a variant the first time it
        // draws in it; a variant no solid uses is left as it was.
        if (p.drawing != drawing_) {
          p.drawing = drawing_;
          glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.m.data());
          glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, lightVp.m.data());
          glUniform3f(p.light, light.x, light.y, light.z);
          glUniform3f(p.eye, eye.x, eye.y, eye.z);
          glUniform1f(p.shadowOn, shadows ? 1.f : 0.f);
          glUniform1i(p.shadow, 0);
        }
      }
      used = &p;
      Mat4 m = Mat4::Pose(s.position, s.rotation, s.scale);
      glUniformMatrix4fv(p.model, 1, GL_FALSE, m.m.data());
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, NormalMatrix(s.rotation, s.scale).data());
      glUniform4f(p.color, s.color.r, s.color.g, s.color.b, s.color.a);
      const engine::Color c2 = s.look.checkerColor;
      glUniform4f(p.color2, c2.r, c2.g, c2.b, c2.a);
      glUniform1f(p.checker, s.look.checker);
      glUniform1f(p.top, s.look.topTint);
      glUniform1f(p.gloss, s.look.gloss);
      glUniform1f(p.stripe, s.look.stripe);
      glUniform1f(p.cutoff, s.look.cutoff);
      glUniform1f(p.actor, s.actor ? 1.f : 0.f);
      if (transparent) glDisable(GL_CULL_FACE);  // a translucent solid shows its far side
      else SetCulling(s, front);
      MeshFor(s.shape).Draw();
    }
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthRange(0, 1);
}

void SceneRenderer::BuildRibbon(const RibbonDraw& r, const ViewCamera& cam, float pixelWorld, float refPixel) {
  const engine::Vec3 eye = cam.position, forward = cam.rotation * engine::Vec3::Forward();
  const size_t n = r.points.size();
  if (n < 2) return;
  std::vector<engine::Vec3> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    engine::Vec3 a = r.points[i == 0 ? 0 : i - 1], b = r.points[i + 1 < n ? i + 1 : n - 1];
    engine::Vec3 side = engine::Cross(b - a, eye - r.points[i]).Normalized();
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float half = 0.5f * (r.startWidth + (r.endWidth - r.startWidth) * t);
    // A cord stays about 6 reference pixels wide however far the camera is.
    float depth = cam.orthographic ? 1.f : std::max(engine::Dot(r.points[i] - eye, forward), 0.f);
    half = std::max(half, pixelWorld * depth * std::max(3.f * refPixel, 1.f));
    left[i] = r.points[i] - side * half;
    right[i] = r.points[i] + side * half;
  }
  auto push = [&](engine::Vec3 p, float t) {
    engine::Color c = engine::Color::Lerp(r.startColor, r.endColor, t);
    dynamic_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    push(left[i], t0); push(right[i], t0); push(right[i + 1], t1);
    push(left[i], t0); push(right[i + 1], t1); push(left[i + 1], t1);
  }
}

void SceneRenderer::BuildDisc(engine::Vec3 centre, float outer, float inner, engine::Color c, const ViewCamera& cam) {
  const engine::Vec3 right = cam.rotation * engine::Vec3::Right(), up = cam.rotation * engine::Vec3::Up();
  constexpr int kSegments = 16;
  for (int i = 0; i < kSegments; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / kSegments, a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
    engine::Vec3 d0 = right * std::cos(a0) + up * std::sin(a0), d1 = right * std::cos(a1) + up * std::sin(a1);
    engine::Vec3 o0 = centre + d0 * outer, o1 = centre + d1 * outer, i0 = centre + d0 * inner, i1 = centre + d1 * inner;
    for (engine::Vec3 p : {i0, o0, o1, i0, o1, i1}) dynamic_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
  }
}

void SceneRenderer::BuildDots(const RibbonDraw& r, const ViewCamera& cam, float pixelWorld, float refPixel) {
  const size_t n = r.points.size();
  if (n < 2) return;
  const engine::Vec3 eye = cam.position, forward = cam.rotation * engine::Vec3::Forward();
  auto worldPx = [&](engine::Vec3 p) {
    return pixelWorld * (cam.orthographic ? 1.f : std::max(engine::Dot(p - eye, forward), 0.1f));
  };
  float total = 0;
  for (size_t i = 0; i + 1 < n; ++i) total += engine::Distance(r.points[i], r.points[i + 1]);
  if (total <= 1e-4f) return;
  // Dots about 20 reference pixels wide, one every 44, white with a dark edge, fading along.
  const float dotPx = std::max(20.f * refPixel, 4.f), edgePx = std::max(3.f * refPixel, 1.f);
  const engine::Color edge{0.06f, 0.08f, 0.14f, 0.9f};
  float along = 0, next = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const engine::Vec3 a = r.points[i], b = r.points[i + 1];
    const float len = engine::Distance(a, b);
    while (len > 0 && next <= along + len) {
      const engine::Vec3 p = a + (b - a) * ((next - along) / len);
      const float px = worldPx(p), t = next / total;
      // Fading by size: a translucent white dot over its own dark edge would turn grey.
      const float radius = std::max(0.5f * (r.startWidth + (r.endWidth - r.startWidth) * t), 0.5f * dotPx * px) *
                           (1 - 0.35f * t);
      engine::Color c = engine::Color::Lerp(r.startColor, r.endColor, t);
      c.a = 1 - 0.1f * t;
      engine::Color e = edge;
      e.a *= c.a;
      BuildDisc(p, radius + edgePx * px, 0, e, cam);
      BuildDisc(p, radius, 0, c, cam);
      next += 4.4f * radius;
    }
    along += len;
  }
  // A ring where the hook would stick.
  const engine::Vec3 end = r.points.back();
  const float px = worldPx(end), ring = 26.f * refPixel * px, thick = std::max(6.f * refPixel, 2.f) * px;
  engine::Color c = r.endColor;
  c.a = std::max(c.a, 0.85f);
  BuildDisc(end, ring + thick + edgePx * px, ring - edgePx * px, edge, cam);
  BuildDisc(end, ring + thick, ring, c, cam);
}

void SceneRenderer::BuildParticles(const std::vector<ParticleDraw>& particles, const ViewCamera& cam) {
  engine::Vec3 right = cam.rotation * engine::Vec3::Right(), up = cam.rotation * engine::Vec3::Up();
  for (const ParticleDraw& p : particles) {
    const float ca = std::cos(p.angle), sa = std::sin(p.angle);
    engine::Vec3 rx = (right * ca + up * sa) * (p.size * 0.5f * p.aspect);
    engine::Vec3 uy = (up * ca - right * sa) * (p.size * 0.5f);
    engine::Vec3 c[4] = {p.position - rx - uy, p.position + rx - uy, p.position + rx + uy, p.position - rx + uy};
    for (int i : {0, 1, 2, 0, 2, 3})
      dynamic_.push_back({c[i].x, c[i].y, c[i].z, p.color.r, p.color.g, p.color.b, p.color.a});
  }
}

void SceneRenderer::DrawColored(const Mat4& vp) {
  if (dynamic_.empty()) return;
  glUseProgram(flatProgram_);
  glUniformMatrix4fv(Uniform(flatProgram_, "uViewProj"), 1, GL_FALSE, vp.m.data());
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamic_.size() * sizeof(ColorVertex)), dynamic_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(dynamic_.size()));
}

void SceneRenderer::Composite(const SceneView& view, const Mat4& vp, int x, int y, int width, int height) {
  glViewport(x, y, width, height);
  if (view.ripples.empty()) {  // nothing bends the picture: a plain copy is the cheapest way up
    GLint target = 0;  // the screen, or a grab pass's texture
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    return;
  }
  glUseProgram(postProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color());
  glUniform1i(Uniform(postProgram_, "uScene"), 0);
  unsigned grab = 0;
  for (const RippleDraw& r : view.ripples)
    if (r.grabTexture && !grab) grab = r.grabTexture;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, grab);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(Uniform(postProgram_, "uGrab"), 1);
  glUniform1i(Uniform(postProgram_, "uUseGrab"), grab ? 1 : 0);
  float ripples[kMaxRipples * 4] = {}, strength[kMaxRipples] = {};
  int count = 0;
  const ViewCamera& c = view.camera;
  const engine::Vec3 fwd = c.rotation * engine::Vec3::Forward();
  for (const RippleDraw& r : view.ripples) {
    if (count == kMaxRipples || !view.hasCamera) break;
    float depth = engine::Dot(r.position - c.position, fwd);
    if (!c.orthographic && depth <= c.nearClip) continue;
    float w = 0;
    engine::Vec3 ndc = vp.Project(r.position, w);
    float unitsHigh = c.orthographic ? 2 * c.orthographicSize
                                     : 2 * depth * std::tan(std::clamp(c.fieldOfView, 1.f, 179.f) * kPi / 360.f);
    float* o = ripples + count * 4;
    o[0] = ndc.x * 0.5f + 0.5f;
    o[1] = ndc.y * 0.5f + 0.5f;
    o[2] = r.radius / std::max(unitsHigh, 1e-3f);
    o[3] = r.t;
    strength[count++] = r.strength;
  }
  glUniform1i(Uniform(postProgram_, "uCount"), count);
  glUniform4fv(Uniform(postProgram_, "uRipple"), kMaxRipples, ripples);
  glUniform1fv(Uniform(postProgram_, "uStrength"), kMaxRipples, strength);
  glUniform1f(Uniform(postProgram_, "uAspect"), static_cast<float>(width) / static_cast<float>(height));
  FullScreen();
}

void SceneRenderer::DrawBackdrop(const Backdrop& b, int x, int y, int width, int height) {
  // Scaled up and tinted once into a picture of the view's size, which is then copied up
  // pixel for pixel: a filtered enlargement every frame would cost twice as much.
  const float tint[6] = {b.multiply.r, b.multiply.g, b.multiply.b, b.add.r, b.add.g, b.add.b};
  GLint target = 0;  // the screen, or a grab pass's texture
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  if (!backdropMade_ || backdrop_.width() != width || backdrop_.height() != height ||
      !std::equal(tint, tint + 6, backdropTint_)) {
    if (!backdrop_.Make(width, height)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, backdrop_.fbo());
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(pictureProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, blur_[0].color());
    glUniform1i(Uniform(pictureProgram_, "uSource"), 0);
    glUniform3f(Uniform(pictureProgram_, "uMultiply"), tint[0], tint[1], tint[2]);
    glUniform3f(Uniform(pictureProgram_, "uAdd"), tint[3], tint[4], tint[5]);
    FullScreen();
    std::copy(tint, tint + 6, backdropTint_);
    backdropMade_ = true;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, backdrop_.fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<unsigned>(target));
  glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(target));
  glViewport(x, y, width, height);
}

void SceneRenderer::Blur(int iterations, float radius) {
  if (!scene_.color()) return;
  // A quarter of the view's size: cheap, and the downsampling is itself part of the blur.
  const int w = std::max(viewWidth_ / 4, 1), h = std::max(viewHeight_ / 4, 1);
  if (!blur_[0].Make(w, h) || !blur_[1].Make(w, h)) return;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(blurProgram_);
  glUniform1i(Uniform(blurProgram_, "uSource"), 0);
  const int step = Uniform(blurProgram_, "uStep");
  glViewport(0, 0, w, h);
  glActiveTexture(GL_TEXTURE0);
  const float spread = std::clamp(radius, 0.5f, 8.f) * 0.5f;
  unsigned source = scene_.color();
  for (int i = 0; i < std::clamp(iterations, 1, 8); ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, blur_[1].fbo());
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform2f(step, spread / static_cast<float>(w), 0);
    FullScreen();
    glBindFramebuffer(GL_FRAMEBUFFER, blur_[0].fbo());
    glBindTexture(GL_TEXTURE_2D, blur_[1].color());
    glUniform2f(step, 0, spread / static_cast<float>(h));
    FullScreen();
    source = blur_[0].color();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glBindVertexArray(0);
  blurred_ = true;
  backdropMade_ = false;
}

}  // namespace desktop
