#pragma once
// A texture atlas: one RGBA image and the named sprites cut from it, described by sprite-sheet
// JSON in the TexturePacker hash layout:
//
//   { "frames": { "dialog.png": { "frame": {"x":2,"y":2,"w":300,"h":200}, "rotated": false,
//                                 "trimmed": false, "spriteSourceSize": {"x":0,"y":0,"w":300,"h":200},
//                                 "sourceSize": {"w":300,"h":200} }, ... },
//     "meta": { "image": "Atlas-Sprites.png", "size": {"w":1024,"h":1024}, "scale": "1" } }
//
// A rotated sprite is stored turned 90 degrees clockwise; a trimmed one lost its transparent
// border, and spriteSourceSize says where the stored part sits in the full source size.
// Each atlas exists at scale 1, 2 and 4: "<name>.json", "<name>@2x.json", "<name>@4x.json",
// each naming its image (a plain file name in the same directory).

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/toolkit/ui_draw_list.h"

namespace netcord {

struct AtlasFrame {
  std::string name;
  // Where the stored pixels are in the image (width and height as stored: swapped when rotated).
  int x = 0;
  int y = 0;
  int storedWidth = 0;
  int storedHeight = 0;
  bool rotated = false;
  bool trimmed = false;
  // The stored part within the full sprite, upright: offset and size in pixels.
  int trimX = 0;
  int trimY = 0;
  int trimWidth = 0;
  int trimHeight = 0;
  // The full sprite, transparent border included: what layouts measure.
  int sourceWidth = 0;
  int sourceHeight = 0;
  // Texture coordinates of the stored part's corners as seen upright:
  // top-left, top-right, bottom-right, bottom-left.
  glm::vec2 uv[4]{};

  // Texture coordinate of a point given as fractions (fx right, fy down) of the upright stored part.
  glm::vec2 UvAt(float fx, float fy) const;
};

class TextureAtlas;

struct AtlasLoadResult {
  std::unique_ptr<TextureAtlas> atlas;  // null on failure
  std::string error;                    // what failed and where
};

class TextureAtlas {
 public:
  // "<name>.json" at scale 1, "<name>@2x.json" and "<name>@4x.json" above.
  static std::string DescriptorFileName(std::string_view name, int scale);

  // Reads the descriptor and its image from `directory`. Without `pixels` only the image's
  // header is read: the atlas knows its sprites and its image's size, and its image has no
  // pixels (for a display nobody draws).
  //
  // With `astc`, the ASTC blocks of the image (the same name ending in ".astc", as astcenc
  // writes it) come as well when they are there and fit the image; the PNG is then decoded
  // only while *astc is false (a decode under way stops when it turns true), since a GPU that
  // takes the blocks needs no RGBA.
  static AtlasLoadResult Load(const std::filesystem::path& directory, std::string_view name, int scale,
                              bool pixels = true, const std::atomic<bool>* astc = nullptr);
  // The ASTC blocks of an image of width x height from an .astc file's bytes; false (with the
  // reason) for a file that is not one or is not of that size. Blocks GL ES names: 2D, LDR.
  static bool ReadAstc(std::string_view file, int width, int height, AstcBlocks& out, std::string& error);
  // From a descriptor text and an already decoded image (an atlas that arrives in a download).
  static AtlasLoadResult FromMemory(std::string name, std::string_view json, UiImage image, int scale);
  // An atlas without sprites: what a scene gets when its atlas cannot be read.
  static std::unique_ptr<TextureAtlas> Empty(std::string name, int scale);

  const std::string& name() const { return name_; }
  int scale() const { return scale_; }
  const UiImage& image() const { return image_; }
  const std::map<std::string, AtlasFrame, std::less<>>& frames() const { return frames_; }
  // See UiImage::lastsForProcess; set by the owner that keeps the atlas for the whole process.
  void MarkLastsForProcess() { image_.lastsForProcess = true; }
  // The sprite with this file name, or nullptr.
  const AtlasFrame* Find(std::string_view fileName) const;

 private:
  TextureAtlas(std::string name, int scale) : name_(std::move(name)), scale_(scale) {}
  static AtlasLoadResult Build(std::string name, std::string_view json, UiImage image, int scale, bool pixels);

  std::string name_;
  int scale_ = 1;
  UiImage image_;
  std::map<std::string, AtlasFrame, std::less<>> frames_;
};

}  // namespace netcord
