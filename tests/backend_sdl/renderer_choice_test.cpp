// Which renderers draw on the CPU: those get the atlases' PNG rather than ASTC blocks they would
// unpack on every upload.

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/sdl/gles_renderer.h"

namespace netcord {
namespace {

TEST(RendererChoice, SoftwareRenderersAreKnownByTheirNames) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"LLVMPIPE", true},
      {"Mali-G78", false},
      {"Adreno (TM) 640", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"PowerVR Rogue GE8320", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlesRenderer::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
  }
}

}  // namespace
}  // namespace netcord
