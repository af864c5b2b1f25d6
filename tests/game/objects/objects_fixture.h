#pragma once
// A small engine with a scene built from JSON objects, for the level object tests: the
// assets folder is the shipped one, so templates and materials resolve; the trace is kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"

class ObjectsTest : public ::testing::Test {
 protected:
  void Build(const nlohmann::json& objects) {
    e_.reset();
    events_.clear();
    engine::EngineConfig c;
    c.assetsRoot = GP_SOURCE_DIR "/assets";
    e_ = std::make_unique<engine::Engine>(c);
    engine::Log::SetStderr(false);
    e_->trace().AddListener([this](const nlohmann::json& ev) { events_.push_back(ev); });
    engine::SceneLoader::Result r;
    std::string err;
    ASSERT_TRUE(engine::SceneLoader::BuildSceneJson("test.json", {{"objects", objects}}, r, err)) << err;
    for (auto& o : r.objects) e_->Adopt(std::move(o));
    e_->ActivateInWorld(r.roots, 1);
  }

  // The objects as JSON text, for readable fixtures.
  void Build(const char* objectsText) { Build(nlohmann::json::parse(objectsText)); }

  void Frame(int n = 1) { e_->RunFrames(n); }
  engine::GameObject* Obj(const std::string& name) const { return e_->FindIncludingInactive(name); }
  template <class T>
  T* Get(const std::string& name) const {
    engine::GameObject* o = Obj(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // Trace events of `type`, in order.
  std::vector<nlohmann::json> Events(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& ev : events_)
      if (ev["type"] == type) out.push_back(ev);
    return out;
  }

  std::unique_ptr<engine::Engine> e_;
  std::vector<nlohmann::json> events_;
};
