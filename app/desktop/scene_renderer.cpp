#include "app/desktop/scene_renderer.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
  // Both faces lit alike: scenes may hold mirrored (negative-scale) objects.
  float d = abs(dot(normalize(vNormal), -uLight));
  fragColor = vec4(uColor.rgb * (0.45 + 0.6 * d), uColor.a);
}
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

engine::Color LerpColor(engine::Color a, engine::Color b, float t) { return engine::Color::Lerp(a, b, t); }

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (litProgram_) glDeleteProgram(litProgram_);
  if (flatProgram_) glDeleteProgram(flatProgram_);
  if (dynVbo_) glDeleteBuffers(1, &dynVbo_);
  if (dynVao_) glDeleteVertexArrays(1, &dynVao_);
}

bool SceneRenderer::Init(std::string& err) {
  litProgram_ = Link(kLitVertex, kLitFragment, err);
  if (!litProgram_) return false;
  flatProgram_ = Link(kFlatVertex, kFlatFragment, err);
  if (!flatProgram_) return false;
  litViewProj_ = glGetUniformLocation(litProgram_, "uViewProj");
  litModel_ = glGetUniformLocation(litProgram_, "uModel");
  litColor_ = glGetUniformLocation(litProgram_, "uColor");
  litLight_ = glGetUniformLocation(litProgram_, "uLight");
  flatViewProj_ = glGetUniformLocation(flatProgram_, "uViewProj");
  box_ = GlMesh(GlMesh::Box());
  sphere_ = GlMesh(GlMesh::Sphere(12, 18));
  capsule_ = GlMesh(GlMesh::Capsule(12, 18, true));
  cylinder_ = GlMesh(GlMesh::Capsule(2, 18, false));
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
  glBindVertexArray(0);
  return true;
}

Mat4 SceneRenderer::ViewProjection(const ViewCamera& c, float aspect) {
  float n = std::max(c.nearClip, 1e-3f), f = std::max(c.farClip, n + 1e-2f);
  Mat4 proj = c.orthographic ? Mat4::Orthographic(std::max(c.orthographicSize, 1e-3f), aspect, n, f)
                             : Mat4::Perspective(std::clamp(c.fieldOfView, 1.f, 179.f), aspect, n, f);
  return proj * Mat4::View(c.position, c.rotation);
}

const GlMesh& SceneRenderer::MeshFor(SolidShape s) const {
  switch (s) {
    case SolidShape::Box: return box_;
    case SolidShape::Sphere: return sphere_;
    case SolidShape::Capsule: return capsule_;
    case SolidShape::Cylinder: return cylinder_;
    case SolidShape::Plane: return plane_;
    case SolidShape::Quad: return quad_;
  }
  return box_;
}

void SceneRenderer::Draw(const SceneView& view, int width, int height) {
  const engine::Color bg = view.camera.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view.hasCamera || width <= 0 || height <= 0) return;
  Mat4 vp = ViewProjection(view.camera, static_cast<float>(width) / static_cast<float>(height));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // the world is left-handed; winding is not relied on
  glDisable(GL_BLEND);
  DrawSolids(view.solids, vp, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawSolids(view.solids, vp, true);
  dynamic_.clear();
  const ViewCamera& c = view.camera;
  const float pixelWorld = (c.orthographic ? 2 * c.orthographicSize
                                           : 2 * std::tan(std::clamp(c.fieldOfView, 1.f, 179.f) * 3.14159265f / 360.f)) /
                           static_cast<float>(height);
  for (const RibbonDraw& r : view.ribbons) BuildRibbon(r, c, pixelWorld);
  BuildParticles(view.particles, view.camera);
  DrawColored(vp);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void SceneRenderer::DrawSolids(const std::vector<SolidDraw>& solids, const Mat4& vp, bool transparent) {
  glUseProgram(litProgram_);
  glUniformMatrix4fv(litViewProj_, 1, GL_FALSE, vp.m.data());
  engine::Vec3 light = engine::Vec3{0.35f, -1.f, 0.55f}.Normalized();
  glUniform3f(litLight_, light.x, light.y, light.z);
  for (const SolidDraw& s : solids) {
    if ((s.color.a < 0.999f) != transparent || s.color.a <= 0.001f) continue;
    Mat4 model = Mat4::Pose(s.position, s.rotation, s.scale);
    glUniformMatrix4fv(litModel_, 1, GL_FALSE, model.m.data());
    glUniform4f(litColor_, s.color.r, s.color.g, s.color.b, s.color.a);
    MeshFor(s.shape).Draw();
  }
}

void SceneRenderer::BuildRibbon(const RibbonDraw& r, const ViewCamera& cam, float pixelWorld) {
  const engine::Vec3 eye = cam.position, forward = cam.rotation * engine::Vec3::Forward();
  const size_t n = r.points.size();
  if (n < 2) return;
  std::vector<engine::Vec3> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    engine::Vec3 a = r.points[i == 0 ? 0 : i - 1], b = r.points[i + 1 < n ? i + 1 : n - 1];
    engine::Vec3 side = engine::Cross(b - a, eye - r.points[i]).Normalized();
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float half = 0.5f * (r.startWidth + (r.endWidth - r.startWidth) * t);
    // At least two pixels wide: a thin aim line far from the camera must stay visible.
    float depth = cam.orthographic ? 1.f : std::max(engine::Dot(r.points[i] - eye, forward), 0.f);
    half = std::max(half, pixelWorld * depth);
    left[i] = r.points[i] - side * half;
    right[i] = r.points[i] + side * half;
  }
  auto push = [&](engine::Vec3 p, float t) {
    engine::Color c = LerpColor(r.startColor, r.endColor, t);
    dynamic_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a});
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
    push(left[i], t0); push(right[i], t0); push(right[i + 1], t1);
    push(left[i], t0); push(right[i + 1], t1); push(left[i + 1], t1);
  }
}

void SceneRenderer::BuildParticles(const std::vector<ParticleDraw>& particles, const ViewCamera& cam) {
  engine::Vec3 right = cam.rotation * engine::Vec3::Right(), up = cam.rotation * engine::Vec3::Up();
  for (const ParticleDraw& p : particles) {
    engine::Vec3 rx = right * (p.size * 0.5f), uy = up * (p.size * 0.5f);
    engine::Vec3 c[4] = {p.position - rx - uy, p.position + rx - uy, p.position + rx + uy, p.position - rx + uy};
    for (int i : {0, 1, 2, 0, 2, 3})
      dynamic_.push_back({c[i].x, c[i].y, c[i].z, p.color.r, p.color.g, p.color.b, p.color.a});
  }
}

void SceneRenderer::DrawColored(const Mat4& vp) {
  if (dynamic_.empty()) return;
  glUseProgram(flatProgram_);
  glUniformMatrix4fv(flatViewProj_, 1, GL_FALSE, vp.m.data());
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamic_.size() * sizeof(ColorVertex)), dynamic_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(dynamic_.size()));
}

}  // namespace desktop
