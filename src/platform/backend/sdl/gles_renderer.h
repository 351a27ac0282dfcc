#pragma once
// Draws a SceneDrawList and the UI's draw list with OpenGL ES 3.0: the same code on a phone
// and on desktop Mesa. Needs a current GL ES 3 context for its whole life.
//
// Order within a frame: opaque meshes, the ball's shadow, trails, then blended meshes (the net's
// gauze, a half-transparent ball) back to front, and last the 2D overlay in screen pixels.
//
// The window's own framebuffer has one sample per pixel: the splash and the menus are flat 2D
// and a software driver pays for every sample of every frame (start-up included). The 3D scene is
// drawn into a multisampled target of its own, made on the first frame with a camera, and
// resolved into the window before the overlay goes over it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backend/sdl/mesh_library.h"
#include "platform/backend/sdl/scene_draw_list.h"
#include "platform/engine/screen_shape.h"
#include "platform/toolkit/ui_draw_list.h"

namespace netcord {

// Which pixels of the atlases go to the GPU. Auto: their ASTC blocks where the driver takes
// them on a GPU of its own; a software renderer unpacks blocks on the CPU at every upload and
// saves no memory of a GPU, so it gets the PNG. Astc: the blocks wherever the driver takes them
// (to test and compare them on a software renderer). Png: always the PNG's pixels.
enum class UiTextures { Auto, Png, Astc };

class GlesRenderer {
 public:
  struct MeshRange {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };

  explicit GlesRenderer(const MeshLibrary& meshes);
  ~GlesRenderer();
  GlesRenderer(const GlesRenderer&) = delete;
  GlesRenderer& operator=(const GlesRenderer&) = delete;

  // Compiles the overlay's shaders. False (logged) when the driver refuses. The 3D scene's
  // shaders are compiled and its meshes uploaded on the first frame that has a camera: the
  // splash and the menus before it draw only the overlay.
  bool Init();

  // Clears and draws the 3D scene into a `width` x `height` pixel framebuffer.
  // Into `viewport` of a target of targetWidth x targetHeight pixels; the rest of the target
  // (a letterbox's bars) is cleared to black.
  void DrawScene(const SceneDrawList& list, const ScreenViewport& viewport, int targetWidth, int targetHeight);
  // Draws the 2D overlay over whatever is drawn; one draw call per batch.
  void DrawUi(const UiDrawList& list, const ScreenViewport& viewport, int targetHeight);

  // The framebuffer as RGBA8, rows top to bottom.
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

  // Draw calls since the last DrawScene began.
  int drawCalls() const { return drawCalls_; }
  // UI textures uploaded so far (a new image, or new pixels of a known one).
  int textureUploads() const { return textureUploads_; }
  // UI textures on the GPU now: bytes they take, bytes they would take as RGBA8, how many.
  struct TextureMemory {
    size_t bytes = 0;
    size_t rgbaBytes = 0;
    int textures = 0;
    int compressedTextures = 0;
  };
  TextureMemory textureMemory() const;
  // Images with ASTC blocks are uploaded as those blocks where this allows it (read by Init).
  UiTextures textures = UiTextures::Auto;
  bool takesAstc() const { return takesAstc_; }
  // Whether a GL_RENDERER string names a renderer that draws on the CPU (Mesa's llvmpipe and
  // softpipe, SwiftShader).
  static bool IsSoftwareRenderer(std::string_view renderer);
  // Frees the CPU pixels of images that last for the process once they are uploaded (the
  // texture then stays for good, since it could not be uploaded again).
  bool releaseUploadedPixels = false;
  // Samples per pixel of the 3D scene (1 or less: drawn straight into the window). Read when the
  // scene's target is made; a driver that refuses the target gets the scene drawn straight.
  int sceneSamples = 4;
  // Samples the 3D scene is drawn with now (0 before the first frame with a camera, 1 without
  // a multisampled target).
  int sceneSamplesInUse() const { return sceneSamplesInUse_; }

 private:
  struct UiTexture {
    const UiImage* image = nullptr;
    uint64_t version = 0;
    unsigned texture = 0;
    long lastUsed = 0;
    bool pinned = false;  // its image's pixels were freed after the upload
    size_t bytes = 0;     // on the GPU
    size_t rgbaBytes = 0;  // as RGBA8 (its image may be gone: kept here)
    bool compressed = false;
  };
  unsigned TextureFor(const UiImage* image);
  void DrawItem3D(const DrawItem& item);
  static void UseViewport(const ScreenViewport& viewport, int targetHeight);
  bool PrepareScene();
  // Binds the multisampled target of targetWidth x targetHeight pixels, made or remade to that
  // size; false when the scene is drawn straight into the window.
  bool BindSceneTarget(int targetWidth, int targetHeight);
  void ResolveSceneTarget(const ScreenViewport& viewport, int targetHeight);
  // Copies the viewport's pixels between framebuffers (0: the window); false on a GL error.
  bool Blit(unsigned from, unsigned to, const ScreenViewport& viewport, int targetHeight);
  void DeleteSceneTarget();

  const MeshLibrary& meshes_;
  std::vector<MeshRange> ranges_;
  unsigned sceneProgram_ = 0, uiProgram_ = 0;
  bool sceneTried_ = false;  // the scene's shaders were compiled (or refused)
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneTargetWidth_ = 0, sceneTargetHeight_ = 0;
  int sceneSamplesInUse_ = 0;
  unsigned resolveFbo_ = 0, resolveColor_ = 0;  // single-sampled, when the window's format differs
  bool resolveInTwo_ = false;
  unsigned meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
  unsigned trailVao_ = 0, trailVbo_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  unsigned whiteTexture_ = 0;
  size_t trailCapacity_ = 0, uiVertexCapacity_ = 0, uiIndexCapacity_ = 0;
  // Uniform locations of the scene program.
  int uModel_ = -1, uViewProj_ = -1, uNormalMat_ = -1, uColor_ = -1, uPaint_ = -1, uMode_ = -1, uEye_ = -1,
      uLight_ = -1, uNetTape_ = -1, uFog_ = -1;
  int uScreen_ = -1, uTexture_ = -1;
  std::vector<UiTexture> uiTextures_;
  long frame_ = 0;
  int drawCalls_ = 0;
  int textureUploads_ = 0;
  bool ready_ = false;
  bool takesAstc_ = false;
};

}  // namespace netcord
