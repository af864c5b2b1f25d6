#pragma once
// Reading typed fields of scenario JSON with errors that say which field is wrong and why.
// Each returns false with `err` set; an absent optional field leaves `out` as it was.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/math.h"

namespace app::fields {

bool Point(const nlohmann::json& j, const char* key, engine::Vec2& out, std::string& err, bool required = true);
bool Int(const nlohmann::json& j, const char* key, int& out, int min, int max, std::string& err,
         bool required = true);
bool Number(const nlohmann::json& j, const char* key, double& out, double min, double max, std::string& err,
            bool required = true);
bool String(const nlohmann::json& j, const char* key, std::string& out, std::string& err, bool required = true);
// Refuses keys outside `allowed` (plus "do"), so a misspelt option is not silently ignored.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string& err);

}  // namespace app::fields
