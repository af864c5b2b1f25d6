#pragma once
// A process-wide plain object that the global registry can release.

class IGlobalObject {
 public:
  virtual ~IGlobalObject() = default;
  // Activation hook; nothing calls it yet.
  virtual void Active() = 0;
  // Gives up the object's global instance (the registry still holds it until it empties).
  virtual void Release() = 0;
};
