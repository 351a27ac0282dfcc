/*
 * Draws a frame with OpenGL ES 3: first the 3D scene from a SceneDrawList, then the flat overlay
 * from a UiDrawList blended on top. Init builds what the overlay needs and must succeed before
 * either is drawn; the scene's program and buffers wait for the first frame with a camera, so a
 * driver that refuses them still shows the overlay. The scene goes through a multisampled target
 * where the driver allows one and is then copied to the window, otherwise straight to the window.
 * DrawScene advances the frame counter by which DrawUi decides which textures have gone unused, so
 * the two are meant to run in that order each frame.
 */
#include "platform/backend/sdl/gles_renderer.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/base/log.h"

namespace netcord {

namespace {

// The #version directive has to be the very first text of a GLSL ES 3.00 source, so the raw string
// opens with it and no newline before it. The attribute locations match those set in
// MeshAttributes. vLocal carries the untransformed position because the shadow's blob and the
// net's cords are computed in the mesh's own coordinates.
const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vLocal = aPosition;
  vNormal = uNormalMat * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Modes: 0 lit, 1 net (lit, gauze below the tape), 2 soft shadow, 3 trail.
const char* kSceneFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform float uPaint;
uniform int uMode;
uniform vec3 uEye;
uniform vec3 uLight;   // direction the light travels
uniform float uNetTape;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  if (uMode == 2) {
    float r = length(vLocal.xz);
    float blob = exp(-3.0 * r * r) * (1.0 - smoothstep(0.75, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, uColor.a * blob);
    return;
  }
  if (uMode == 3) {
    fragColor = vColor * uColor;
    return;
  }
  vec3 base = mix(vColor.rgb, uColor.rgb, uPaint * vColor.a);
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uEye - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;
  vec3 toLight = -uLight;
  float diffuse = max(dot(n, toLight), 0.0);
  float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0) * 0.35 * vColor.a;
  vec3 ambient = mix(vec3(0.30, 0.27, 0.26), vec3(0.42, 0.45, 0.52), n.y * 0.5 + 0.5);
  vec3 lit = base * (ambient + 0.72 * diffuse) + vec3(specular);
  // The lamps hang over the table: the hall darkens away from it and fades into the dark.
  float away = length(vWorld.xz) / 32.0;
  lit *= 1.0 / (1.0 + away * away);
  lit = mix(lit, uFog, smoothstep(25.0, 60.0, distance(uEye, vWorld)));
  float alpha = uColor.a;
  if (uMode == 1 && vLocal.y < uNetTape) {
    // Antialiased cords: solid on a cord, thin gauze between them, whatever the distance.
    vec2 cell = vLocal.xy / 0.12;
    vec2 f = abs(fract(cell) - 0.5);
    vec2 w = fwidth(cell);
    vec2 cord = smoothstep(0.38 - w, 0.38 + w, f);
    alpha *= mix(0.28, 0.95, max(cord.x, cord.y));
  }
  fragColor = vec4(lit, alpha);
}
)";

// Turns overlay pixels, y down from the top left, into clip space, y up from the centre. With
// uScreen = (800, 600) the point (400, 150) becomes (0, 0.5): the middle across, a quarter of the
// way down.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Texture and vertex colour are multiplied, so a batch without an image only needs a white texture
// to come out in its plain vertex colours, with no second shader.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns the shader's name, or 0 after logging the driver's message. GL never hands out 0 as a
// shader name, so callers can test the result as a flag.
GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error("Shader does not compile: {}", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  if (!vs || !fs) return 0;
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting only marks the shaders here: GL keeps them as long as they are attached, and they go
  // when the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error("Shader program does not link: {}", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Describes MeshVertex to whichever vertex array and GL_ARRAY_BUFFER are bound at the call, so
// both must be bound first. The colour's four bytes are normalized: 255 reaches the shader as 1.0.
void MeshAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, color)));
}

// Grows a dynamic buffer to at least `bytes` (doubling), then writes `data` at its start.
void Stream(GLenum target, size_t& capacity, size_t bytes, const void* data) {
  // With a capacity of 1000 bytes, a request for 1200 allocates 2000 and one for 5000 allocates
  // 5000. The capacity must be the one kept for the buffer now bound to `target`. A shorter write
  // leaves old bytes behind the new ones, which is harmless because the draws take their counts
  // from the current list.
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Forgets errors left by earlier calls, so that the next glGetError speaks of what follows.
void DrainErrors() {
  // The bound keeps this from looping for ever on a context that reports an error at every call.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// The hall's light: high above and behind the near player, a little to the left, so that
// the paddles' faces turned to the camera catch it.
const glm::vec3 kLightDirection = glm::normalize(glm::vec3(0.2f, -0.85f, 0.5f));

// The GL ES name of ASTC blocks of this footprint (GL_KHR_texture_compression_astc_ldr), or 0.
GLenum AstcFormat(int blockWidth, int blockHeight) {
  // The order of this table is part of the result, since the index is added to the first format's
  // number: 6x6 stands at index 4 and gives 0x93B4. Inserting or sorting entries would shift the
  // formats after them.
  static constexpr int kFootprints[][2] = {{4, 4},  {5, 4},  {5, 5},  {6, 5},   {6, 6},   {8, 5},   {8, 6},
                                           {8, 8},  {10, 5}, {10, 6}, {10, 8},  {10, 10}, {12, 10}, {12, 12}};
  constexpr GLenum kFirst = 0x93B0;  // GL_COMPRESSED_RGBA_ASTC_4x4_KHR; the others follow in this order
  for (GLenum i = 0; i < std::size(kFootprints); ++i) {
    if (kFootprints[i][0] == blockWidth && kFootprints[i][1] == blockHeight) return kFirst + i;
  }
  return 0;
}

// Whether the driver offers ASTC. A browser's WebGL names it after its own extension.
bool DriverTakesAstc() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    // Building a string_view from a null pointer is undefined, so a name the driver does not
    // return is skipped.
    if (!name) continue;
    const std::string_view n(name);
    if (n == "GL_KHR_texture_compression_astc_ldr" || n.find("compressed_texture_astc") != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Looks for the names anywhere in the string, ignoring case, because drivers surround them with
// version and hardware details. An empty string counts as hardware.
bool GlesRenderer::IsSoftwareRenderer(std::string_view renderer) {
  std::string lower(renderer);
  // std::tolower is undefined for negative values other than EOF, hence the step through unsigned
  // char for bytes above 127.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (std::string_view name : {"llvmpipe", "softpipe", "swiftshader"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

// Makes no GL call, so the object can exist before there is a context; Init is the first to need
// one.
GlesRenderer::GlesRenderer(const MeshLibrary& meshes) : meshes_(meshes) {}

// The GL context must still be current here. If no scene was ever prepared its buffer and array
// names are still 0, which the glDelete calls ignore.
GlesRenderer::~GlesRenderer() {
  if (!ready_) return;
  for (const UiTexture& t : uiTextures_) glDeleteTextures(1, &t.texture);
  glDeleteTextures(1, &whiteTexture_);
  GLuint buffers[] = {meshVbo_, meshIbo_, trailVbo_, uiVbo_, uiIbo_};
  glDeleteBuffers(5, buffers);
  GLuint arrays[] = {meshVao_, trailVao_, uiVao_};
  glDeleteVertexArrays(3, arrays);
  if (sceneProgram_) glDeleteProgram(sceneProgram_);
  glDeleteProgram(uiProgram_);
  DeleteSceneTarget();
}

bool GlesRenderer::Init() {
  uiProgram_ = Link(kUiVertex, kUiFragment);
  if (!uiProgram_) return false;
  uScreen_ = glGetUniformLocation(uiProgram_, "uScreen");
  uTexture_ = glGetUniformLocation(uiProgram_, "uTexture");

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glGenBuffers(1, &uiIbo_);
  // The element buffer's binding is stored in the vertex array, so it has to be made while uiVao_
  // is bound. The GL_ARRAY_BUFFER binding is not stored; only each glVertexAttribPointer call
  // remembers the buffer it was made with.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  // A single white texel stands in for batches without an image and for images that cannot be
  // uploaded.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  ready_ = glGetError() == GL_NO_ERROR;
  if (!ready_) Log::Error("The renderer could not set up its buffers");
  // UiTextures::Png rules ASTC out, and UiTextures::Astc uses it wherever the driver lists it. Any
  // other setting also turns it down on software renderers, which have to decode the blocks on the
  // CPU.
  if (textures != UiTextures::Png && DriverTakesAstc()) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    takesAstc_ = textures == UiTextures::Astc || !IsSoftwareRenderer(renderer ? renderer : "");
  }
  return ready_;
}

bool GlesRenderer::PrepareScene() {
  // The shaders get one attempt. A refusal is remembered, so later frames neither compile again
  // nor repeat the log message.
  if (sceneTried_) return sceneProgram_ != 0;
  sceneTried_ = true;
  sceneProgram_ = Link(kSceneVertex, kSceneFragment);
  if (!sceneProgram_) {
    Log::Error("The GL ES driver refused the 3D scene's shaders: only the overlay is drawn");
    return false;
  }
  uModel_ = glGetUniformLocation(sceneProgram_, "uModel");
  uViewProj_ = glGetUniformLocation(sceneProgram_, "uViewProj");
  uNormalMat_ = glGetUniformLocation(sceneProgram_, "uNormalMat");
  uColor_ = glGetUniformLocation(sceneProgram_, "uColor");
  uPaint_ = glGetUniformLocation(sceneProgram_, "uPaint");
  uMode_ = glGetUniformLocation(sceneProgram_, "uMode");
  uEye_ = glGetUniformLocation(sceneProgram_, "uEye");
  uLight_ = glGetUniformLocation(sceneProgram_, "uLight");
  uNetTape_ = glGetUniformLocation(sceneProgram_, "uNetTape");
  uFog_ = glGetUniformLocation(sceneProgram_, "uFog");

  // Every mesh in one pair of buffers; indices already offset to the mesh's first vertex.
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  for (const MeshData& mesh : meshes_.meshes()) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // Ranges are stored in the library's mesh order, and DrawItem3D indexes them by `item.mesh`,
    // so the two orders must stay the same.
    ranges_.push_back({static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(mesh.indices.size())});
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    // If the meshes before this one hold 24 vertices, its index 3 is stored as 27. That lets all
    // meshes share one vertex array without rebinding between draws.
    for (uint32_t i : mesh.indices) indices.push_back(base + i);
  }
  glGenVertexArrays(1, &meshVao_);
  glBindVertexArray(meshVao_);
  glGenBuffers(1, &meshVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &meshIbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  MeshAttributes();

  // The trail has the meshes' vertex layout but no index buffer, as it is drawn with glDrawArrays.
  // Its buffer gets no storage here: the first Stream call allocates it.
  glGenVertexArrays(1, &trailVao_);
  glBindVertexArray(trailVao_);
  glGenBuffers(1, &trailVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
  MeshAttributes();
  glBindVertexArray(0);
  return true;
}

// Clears names and sizes so that a second call does nothing and BindSceneTarget can build anew. It
// leaves sceneSamplesInUse_ alone: after a resize the target is made again, while the callers that
// give up smoothing set it to 1 themselves.
void GlesRenderer::DeleteSceneTarget() {
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  resolveFbo_ = resolveColor_ = 0;
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  GLuint buffers[] = {sceneColor_, sceneDepth_};
  if (sceneColor_ || sceneDepth_) glDeleteRenderbuffers(2, buffers);
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneTargetWidth_ = sceneTargetHeight_ = 0;
}

bool GlesRenderer::BindSceneTarget(int targetWidth, int targetHeight) {
  // sceneSamplesInUse_ is 0 while undecided, 1 once the scene is drawn straight to the window, and
  // above 1 while a multisampled target is in use. A 1 ends every later call here, so a failed
  // setup is not tried again each frame.
  if (sceneSamplesInUse_ == 1) return false;
  if (sceneSamplesInUse_ == 0 && sceneSamples <= 1) {
    sceneSamplesInUse_ = 1;
    return false;
  }
  if (sceneFbo_ && (sceneTargetWidth_ != targetWidth || sceneTargetHeight_ != targetHeight)) DeleteSceneTarget();
  if (!sceneFbo_) {
    // Success is judged by glGetError below, so an older error left standing would wrongly condemn
    // the new target.
    DrainErrors();
    // As large as the window's drawable, so that the resolve copies a rectangle onto the same
    // rectangle (GL ES allows nothing else from a multisampled source).
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The driver's limit wins: 4 samples asked with a limit of 2 gives 2. If only 1 is left, the
    // check below treats it as a failure, since a single sample smooths nothing.
    const int samples = std::min(sceneSamples, static_cast<int>(most));
    glGenRenderbuffers(1, &sceneColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, targetWidth, targetHeight);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, targetWidth, targetHeight);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = samples > 1 && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (glGetError() != GL_NO_ERROR || !complete) {
      Log::Warning("No multisampled target for the 3D scene: it is drawn without smoothing");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      DeleteSceneTarget();
      sceneSamplesInUse_ = 1;
      return false;
    }
    sceneTargetWidth_ = targetWidth;
    sceneTargetHeight_ = targetHeight;
    sceneSamplesInUse_ = samples;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  return true;
}

// Copies the viewport's rectangle onto the same rectangle of another framebuffer and tells whether
// GL accepted it. With a target 720 high, a viewport at y = 20 and 600 high starts at 720 - 20 -
// 600 = 100 from the bottom. The read and draw bindings stay changed, so the caller has to bind
// the window again.
bool GlesRenderer::Blit(unsigned from, unsigned to, const ScreenViewport& viewport, int targetHeight) {
  const int y = targetHeight - viewport.y - viewport.height;
  DrainErrors();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(viewport.x, y, viewport.x + viewport.width, y + viewport.height, viewport.x, y,
                    viewport.x + viewport.width, y + viewport.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return glGetError() == GL_NO_ERROR;
}

void GlesRenderer::ResolveSceneTarget(const ScreenViewport& viewport, int targetHeight) {
  // glBlitFramebuffer obeys the scissor test, so it is off for the copies and on again afterwards,
  // as DrawScene had it.
  glDisable(GL_SCISSOR_TEST);
  // The direct resolve is tried until it fails once; from then on resolveInTwo_ sends every frame
  // through the intermediate target.
  bool resolved = !resolveInTwo_ && Blit(sceneFbo_, 0, viewport, targetHeight);
  if (!resolved && !resolveInTwo_) {
    // GL ES resolves only into the same pixel format: a window of another format (a 16-bit
    // display) gets the samples resolved into a target like the scene's, then copied over.
    resolveInTwo_ = true;
  }
  if (!resolved && resolveInTwo_) {
    // Made once and kept until DeleteSceneTarget, which also drops it on a resize, so it has the
    // size of the scene's target.
    if (!resolveFbo_) {
      glGenRenderbuffers(1, &resolveColor_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sceneTargetWidth_, sceneTargetHeight_);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glGenFramebuffers(1, &resolveFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    // The first copy merges the samples between equal formats; the second reads a single-sampled
    // source, for which GL ES allows a change of format. The second is skipped if the first fails.
    resolved = Blit(sceneFbo_, resolveFbo_, viewport, targetHeight) && Blit(resolveFbo_, 0, viewport, targetHeight);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
  if (!resolved) {
    Log::Warning("The 3D scene's multisampled target cannot be copied to the window: it is drawn without smoothing");
    DeleteSceneTarget();
    // From the next frame on, BindSceneTarget returns false and the scene goes directly to the
    // window.
    sceneSamplesInUse_ = 1;
  }
}

// Expects the scene's program and meshVao_ to be bound already, and leaves blending and depth
// writes as the caller's pass set them.
void GlesRenderer::DrawItem3D(const DrawItem& item) {
  const MeshRange& range = ranges_[static_cast<size_t>(item.mesh)];
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. With
  // a scale of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0); the fragment shader restores
  // its length.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(uNormalMat_, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4fv(uColor_, 1, glm::value_ptr(item.color));
  glUniform1f(uPaint_, item.paint);
  glUniform1i(uMode_, static_cast<int>(item.mode));
  // With an index buffer bound, the last argument is a byte offset rather than a pointer:
  // firstIndex 36 gives 144.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(range.firstIndex) * sizeof(uint32_t)));
  ++drawCalls_;
}

void GlesRenderer::UseViewport(const ScreenViewport& viewport, int targetHeight) {
  // Viewports are given y down from the top edge; GL counts from the bottom.
  const int y = targetHeight - viewport.y - viewport.height;
  glViewport(viewport.x, y, viewport.width, viewport.height);
  // glClear ignores the viewport but obeys the scissor, so the scissor is what keeps the
  // background colour out of the bars.
  glScissor(viewport.x, y, viewport.width, viewport.height);
}

void GlesRenderer::DrawScene(const SceneDrawList& list, const ScreenViewport& viewport, int targetWidth,
                             int targetHeight) {
  drawCalls_ = 0;
  // Counts calls rather than seconds. TextureFor stamps textures with this number and DrawUi
  // compares against it.
  ++frame_;
  glDisable(GL_SCISSOR_TEST);
  if (viewport != ScreenViewport{0, 0, targetWidth, targetHeight}) {
    // The bars of a letterboxed picture.
    glViewport(0, 0, targetWidth, targetHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  UseViewport(viewport, targetHeight);
  glEnable(GL_SCISSOR_TEST);
  glClearColor(SceneDrawList::kClearColor.r, SceneDrawList::kClearColor.g, SceneDrawList::kClearColor.b, 1.0f);
  glClearDepthf(1.0f);
  // glClear leaves the depth buffer untouched while the depth mask is off, so the mask has to be
  // on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The return comes after the clear, so without a camera or scene shaders the overlay is still
  // drawn over a clean background.
  if (!ready_ || !list.hasCamera || !PrepareScene()) return;
  const bool multisampled = BindSceneTarget(targetWidth, targetHeight);
  // The multisampled target is a framebuffer of its own, which the clear above did not reach.
  // Viewport and scissor are not tied to a framebuffer and still apply.
  if (multisampled) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Faces are drawn from both sides; the fragment shader turns a normal that points away from the
  // eye.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(sceneProgram_);
  const glm::mat4 viewProj = list.projection * list.view;
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(uEye_, 1, glm::value_ptr(list.eye));
  glUniform3fv(uLight_, 1, glm::value_ptr(kLightDirection));
  glUniform1f(uNetTape_, MeshLibrary::kNetTapeFromCentre);
  glUniform3f(uFog_, SceneDrawList::kClearColor.r, SceneDrawList::kClearColor.g, SceneDrawList::kClearColor.b);

  glBindVertexArray(meshVao_);
  for (const DrawItem& item : list.opaque) DrawItem3D(item);

  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque picture stays opaque: 0.5 drawn over 1.0 gives 0.5
  // + 1.0 * 0.5 = 1.0. With the colour's factors it would drop to 0.75, which shows wherever the
  // window is composited by its alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through items are still tested against the opaque depth but do not write their own, so
  // they cannot hide one another. Their order in the lists therefore decides how they overlap.
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : list.shadows) DrawItem3D(item);

  if (!list.trailVertices.empty()) {
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    Stream(GL_ARRAY_BUFFER, trailCapacity_, list.trailVertices.size() * sizeof(MeshVertex), list.trailVertices.data());
    // The trail's vertices are already in world space, so the model matrix is the identity. Its
    // shading mode returns before lighting, which is why the normal matrix and the paint are not
    // set.
    const glm::mat4 identity(1.0f);
    const glm::vec4 white(1.0f);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(identity));
    glUniform4fv(uColor_, 1, glm::value_ptr(white));
    glUniform1i(uMode_, static_cast<int>(ShadeMode::Trail));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(list.trailVertices.size()));
    ++drawCalls_;
    // DrawItem3D needs the mesh index buffer, which belongs to meshVao_, so it is bound again
    // before the blended items.
    glBindVertexArray(meshVao_);
  }

  for (const DrawItem& item : list.blended) DrawItem3D(item);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  if (multisampled) ResolveSceneTarget(viewport, targetHeight);
}

// Finds or uploads the texture of an image, known by its address and its version; a changed
// version uploads again into the same texture. Without usable pixels it returns the white texture,
// and on those paths it binds nothing.
unsigned GlesRenderer::TextureFor(const UiImage* image) {
  if (!image) return whiteTexture_;
  UiTexture* entry = nullptr;
  for (UiTexture& t : uiTextures_) {
    if (t.image == image) entry = &t;
  }
  if (entry && entry->version == image->version) {
    // Uploaded already (its pixels may be gone since).
    entry->lastUsed = frame_;
    glBindTexture(GL_TEXTURE_2D, entry->texture);
    return entry->texture;
  }
  const GLenum astc = takesAstc_ ? AstcFormat(image->astc.blockWidth, image->astc.blockHeight) : 0;
  const bool compressed = astc != 0 && !image->astc.bytes.empty();
  const size_t rgbaBytes = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4;
  // glTexImage2D would read past the end of a pixel array that is too short. Four bytes a pixel
  // make 512 x 256 need 524288 bytes.
  if (image->width <= 0 || image->height <= 0 || (!compressed && image->rgba.size() < rgbaBytes)) {
    return whiteTexture_;
  }
  if (!entry) {
    uiTextures_.push_back({image, 0, 0, frame_});
    // The pointer is taken after push_back, which may move the whole vector.
    entry = &uiTextures_.back();
    glGenTextures(1, &entry->texture);
    glBindTexture(GL_TEXTURE_2D, entry->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  entry->lastUsed = frame_;
  glBindTexture(GL_TEXTURE_2D, entry->texture);
  // Rows top to bottom, and v = 0 at the top row: uploaded as they are. ASTC blocks go to the
  // GPU unchanged, in a fifth to a seventh of the memory.
  if (compressed) {
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, astc, image->width, image->height, 0,
                           static_cast<GLsizei>(image->astc.bytes.size()), image->astc.bytes.data());
    entry->bytes = image->astc.bytes.size();
  } else {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    entry->bytes = rgbaBytes;
  }
  entry->compressed = compressed;
  entry->rgbaBytes = rgbaBytes;
  entry->version = image->version;
  ++textureUploads_;
  if (releaseUploadedPixels && image->lastsForProcess) {
    // The image is never changed nor freed, only read; its owner allows dropping the pixels.
    std::vector<uint8_t>().swap(const_cast<UiImage*>(image)->rgba);
    std::vector<uint8_t>().swap(const_cast<UiImage*>(image)->astc.bytes);
    entry->pinned = true;
  }
  return entry->texture;
}

// Adds up the overlay's image textures, without the white one. `rgbaBytes` is what the same images
// would take uncompressed, so comparing it with `bytes` shows what ASTC saves.
GlesRenderer::TextureMemory GlesRenderer::textureMemory() const {
  TextureMemory memory;
  for (const UiTexture& t : uiTextures_) {
    memory.bytes += t.bytes;
    memory.rgbaBytes += t.rgbaBytes;
    memory.compressedTextures += t.compressed ? 1 : 0;
    ++memory.textures;
  }
  return memory;
}

void GlesRenderer::DrawUi(const UiDrawList& list, const ScreenViewport& viewport, int targetHeight) {
  // Textures of atlases that have not been drawn for a while go (their images may be gone).
  constexpr long kUnusedFrames = 600;
  // Runs before the early return, so textures also expire while the overlay is empty. One last
  // used in frame 100 survives frame 700 and goes in frame 701.
  std::erase_if(uiTextures_, [&](const UiTexture& t) {
    if (t.pinned || frame_ - t.lastUsed <= kUnusedFrames) return false;
    glDeleteTextures(1, &t.texture);
    return true;
  });
  if (!ready_ || list.batches.empty() || list.vertices.empty() || list.indices.empty()) return;
  UseViewport(viewport, targetHeight);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  // The overlay's coordinates are pixels of the viewport, not of the whole window, so (0, 0) is
  // the picture's corner inside any bars.
  glUniform2f(uScreen_, static_cast<float>(viewport.width), static_cast<float>(viewport.height));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  Stream(GL_ARRAY_BUFFER, uiVertexCapacity_, list.vertices.size() * sizeof(UiVertex), list.vertices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  Stream(GL_ELEMENT_ARRAY_BUFFER, uiIndexCapacity_, list.indices.size() * sizeof(uint32_t), list.indices.data());
  for (const UiBatch& batch : list.batches) {
    // A batch that reaches past the uploaded indices is skipped, as the GPU would otherwise read
    // beyond the list's data.
    if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list.indices.size()) continue;
    // The bind is needed here even though TextureFor binds what it uploads or finds, because it
    // returns the white texture unbound.
    glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Reads from the bottom left corner of the framebuffer bound for reading and returns tightly
// packed RGBA rows, the top row first.
void GlesRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // A screenshot is opaque whatever the framebuffer keeps in alpha.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // GL's rows come bottom-up.
  std::vector<uint8_t> swap(row);
  // Swaps rows from the outside in: with 5 rows, 0 with 4 and 1 with 3, while row 2 stays in
  // place.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

}  // namespace netcord
