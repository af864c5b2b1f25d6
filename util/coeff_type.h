#pragma once
#include <cstdint>

// Which power of a step a curve uses.
enum class CoeffType : int32_t { Cost = 0, Reward = 1 };
