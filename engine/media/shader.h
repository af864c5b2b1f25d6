#pragma once
// Material property identifiers: one integer per property name for the whole process, so
// that hot code can look properties up without strings.
#include <string>

namespace engine {

class Shader {
 public:
  // The same name always gives the same identifier; distinct names distinct ones.
  static int PropertyId(const std::string& name);
  // The name of an identifier, or "" when unknown.
  static std::string PropertyName(int id);
};

}  // namespace engine
