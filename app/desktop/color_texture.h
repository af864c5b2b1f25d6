#pragma once
// The texture a drawing target renders into: RGBA8, linear filtering, clamped at the edges, so
// an effect sampling it near the border reads the border. Needs a current OpenGL 3.3 context.

namespace desktop {

// Makes the texture (left bound) and returns its name.
unsigned NewColorTexture(int width, int height);

}  // namespace desktop
