/*
 * Turns sprite-sheet JSON and its image into a table of frames with ready texture coordinates.
 * Loading from disk settles the image name, reads the PNG header for the size, then gathers ASTC
 * blocks, RGBA pixels or both, and hands text and image to Build; an atlas from memory enters at
 * Build directly. Build fails as a whole on an unusable document or image, but a bad sprite entry
 * is only logged and skipped. The size from the PNG header is the reference that the ASTC file
 * must match and that frames are checked against.
 */
#include "platform/toolkit/texture_atlas.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/device/files.h"
#include "platform/device/page_images.h"
#include "platform/toolkit/png_codec.h"

namespace netcord {

namespace {

constexpr std::uintmax_t kMaxDescriptorBytes = 8u << 20;
constexpr std::uintmax_t kMaxImageBytes = 64u << 20;

bool ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, std::string& error) {
  return Files::ReadAll(path.string(), out, &error, static_cast<size_t>(maxBytes));
}

// A PNG's signature and its IHDR chunk: all that tells the image's size.
constexpr size_t kPngHeaderBytes = 8 + 8 + 13 + 4;

// Accepts fractional numbers and cuts them toward zero, so 2.7 becomes 2. The bound of a million
// keeps the conversion to int defined and lets callers add two fields without overflow. On false,
// out keeps its old value, which callers use as the default.
bool IntField(const nlohmann::json& object, const char* key, int& out) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return false;
  const double value = it->get<double>();
  if (value < -1e6 || value > 1e6) return false;
  out = int(value);
  return true;
}

bool BoolField(const nlohmann::json& object, const char* key, bool fallback) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

// An image name from a descriptor must stay in the descriptor's directory.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

// Interpolates along the upright top and bottom edges, then between them. Working from the corners
// instead of x and y makes rotated sprites come out right: there, moving fx changes only v and
// moving fy changes only u. Fractions beyond 0 to 1 extrapolate into neighbouring pixels.
glm::vec2 AtlasFrame::UvAt(float fx, float fy) const {
  const glm::vec2 top = uv[0] + (uv[1] - uv[0]) * fx;
  const glm::vec2 bottom = uv[3] + (uv[2] - uv[3]) * fx;
  return top + (bottom - top) * fy;
}

std::string TextureAtlas::DescriptorFileName(std::string_view name, int scale) {
  std::string file(name);
  if (scale > 1) {
    file += '@';
    file += std::to_string(scale);
    file += 'x';
  }
  return file + ".json";
}

// The constructor is private, so std::make_unique cannot reach it; hence the plain new here and in
// Build.
std::unique_ptr<TextureAtlas> TextureAtlas::Empty(std::string name, int scale) {
  return std::unique_ptr<TextureAtlas>(new TextureAtlas(std::move(name), scale));
}

AtlasLoadResult TextureAtlas::Load(const std::filesystem::path& directory, std::string_view name, int scale,
                                   bool pixels, const std::atomic<bool>* astc) {
  AtlasLoadResult result;
  const std::filesystem::path descriptor = directory / DescriptorFileName(name, scale);
  std::string text;
  if (!ReadFile(descriptor, kMaxDescriptorBytes, text, result.error)) return result;
  // With exceptions off, bad JSON gives a discarded value that is not an object. It passes through
  // here with the default image name, and Build reports it when it parses the text again.
  auto json = nlohmann::json::parse(text, nullptr, false);
  std::string imageName = DescriptorFileName(name, scale);
  imageName.replace(imageName.size() - 5, 5, ".png");
  if (json.is_object()) {
    auto meta = json.find("meta");
    if (meta != json.end() && meta->is_object()) {
      auto image = meta->find("image");
      if (image != meta->end() && image->is_string()) imageName = image->get<std::string>();
    }
  }
  if (!IsPlainFileName(imageName)) {
    result.error = descriptor.string() + ": image \"" + imageName + "\" is not a file name in the atlas directory";
    return result;
  }
  // The size is in the header; without pixels it is all that is read.
  const std::filesystem::path imagePath = directory / imageName;
  std::string png;
  if (!Files::ReadPrefix(imagePath.string(), kPngHeaderBytes, png, &result.error)) return result;
  PngLimits limits;
  limits.maxWidth = 8192;
  limits.maxHeight = 8192;
  // The asset directory's own art, checked chunk by chunk by its CRCs; the stream's second
  // checksum over every inflated byte would be most of the decoding.
  limits.verifyStreamChecksum = false;
  const auto span = [](const std::string& bytes) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  PngDecodeResult header = PngCodec::DecodeSize(span(png), limits);
  if (!header.ok) {
    result.error = imagePath.string() + ": " + header.error;
    return result;
  }
  UiImage image = std::move(header.image);
  // A null astc means the caller has no use for blocks, so the .astc file is not even looked for.
  // A missing file is silent; one that is there but unreadable or unfit is logged, and the PNG
  // takes its place.
  if (pixels && astc) {
    std::filesystem::path astcPath = imagePath;
    astcPath.replace_extension(".astc");
    std::string file, why;
    if (Files::Exists(astcPath.string()) &&
        !(Files::ReadAll(astcPath.string(), file, &why, kMaxImageBytes) &&
          ReadAstc(file, image.width, image.height, image.astc, why))) {
      Log::Warning("Atlas {}: {} is not used ({}); the PNG is", name, astcPath.string(), why);
      image.astc = {};
    }
  }
  const bool hasBlocks = !image.astc.bytes.empty();
  // A browser's page may have decoded the PNG already, off the main thread.
  const bool fromPage =
      pixels && !hasBlocks && PageImages::Take(imagePath.string(), image.width, image.height, image.rgba);
  // The decode is skipped when no pixels are wanted, when the page supplied them, or when blocks
  // are loaded and the GPU is already known to take them. The flag may be dereferenced here
  // because hasBlocks can only become true where astc was not null.
  if (pixels && !fromPage && !(hasBlocks && astc->load())) {
    if (!ReadFile(imagePath, kMaxImageBytes, png, result.error)) return result;
    // A GPU found to take the blocks meanwhile stops the decode: its pixels are not needed.
    if (hasBlocks) limits.stop = astc;
    PngDecodeResult decoded = PngCodec::Decode(span(png), limits);
    if (decoded.ok) {
      // Only the RGBA moves over, so the ASTC blocks already stored in image survive.
      image.rgba = std::move(decoded.image.rgba);
    } else if (!(hasBlocks && astc->load())) {
      result.error = imagePath.string() + ": " + decoded.error;
      return result;
    }
  }
  result = Build(std::string(name), text, std::move(image), scale, pixels);
  if (!result.atlas) result.error = descriptor.string() + ": " + result.error;
  return result;
}

// Checks the header, footprint, size and length in turn and writes to out only after they all
// pass, so a refused file leaves it untouched.
bool TextureAtlas::ReadAstc(std::string_view file, int width, int height, AstcBlocks& out, std::string& error) {
  // The file: a 16-byte header (magic, block width, height and depth, then the image's three
  // sizes in 24 bits each, low byte first), then the blocks.
  constexpr size_t kHeader = 16;
  // The step through uint8_t keeps bytes of 0x80 and above from being sign-extended where char is
  // signed.
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(file[i])); };
  const auto size24 = [&](size_t i) { return byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16; };
  if (file.size() < kHeader || byte(0) != 0x13 || byte(1) != 0xAB || byte(2) != 0xA1 || byte(3) != 0x5C) {
    error = "not an ASTC file";
    return false;
  }
  const int bw = static_cast<int>(byte(4)), bh = static_cast<int>(byte(5)), bd = static_cast<int>(byte(6));
  static constexpr int kFootprints[][2] = {{4, 4},  {5, 4},  {5, 5},  {6, 5},   {6, 6},   {8, 5},   {8, 6},
                                           {8, 8},  {10, 5}, {10, 6}, {10, 8},  {10, 10}, {12, 10}, {12, 12}};
  bool known = false;
  // The order is width, then height: 5x4 is accepted, 4x5 is not. Passing this test also means
  // that neither side is zero, which the divisions below rely on.
  for (const auto& f : kFootprints) known = known || (f[0] == bw && f[1] == bh);
  if (!known || bd != 1) {
    error = "blocks of " + std::to_string(bw) + "x" + std::to_string(bh) + "x" + std::to_string(bd) +
            " are not a 2D footprint of GL ES";
    return false;
  }
  if (static_cast<int>(size24(7)) != width || static_cast<int>(size24(10)) != height || size24(13) != 1) {
    error = "its " + std::to_string(size24(7)) + "x" + std::to_string(size24(10)) + " pixels are not the image's " +
            std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  // Partial blocks at the right and bottom edges count as whole ones. A 100x50 image in 8x8 blocks
  // takes 13 * 7 = 91 blocks, so the file must be exactly 16 + 91 * 16 = 1472 bytes; extra bytes
  // at the end are refused too.
  const size_t blocks = size_t((width + bw - 1) / bw) * size_t((height + bh - 1) / bh);
  if (file.size() != kHeader + blocks * 16) {
    error = std::to_string(file.size() - kHeader) + " bytes of blocks where " + std::to_string(blocks * 16) +
            " belong";
    return false;
  }
  out.blockWidth = bw;
  out.blockHeight = bh;
  out.bytes.assign(file.begin() + kHeader, file.end());
  return true;
}

AtlasLoadResult TextureAtlas::FromMemory(std::string name, std::string_view text, UiImage image, int scale) {
  return Build(std::move(name), text, std::move(image), scale, true);
}

AtlasLoadResult TextureAtlas::Build(std::string name, std::string_view text, UiImage image, int scale, bool pixels) {
  AtlasLoadResult result;
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    result.error = "not a JSON object";
    return result;
  }
  auto frames = json.find("frames");
  if (frames == json.end() || !frames->is_object()) {
    result.error = "no \"frames\" object (the hash layout)";
    return result;
  }
  // With pixels wanted, the RGBA must be exactly width * height * 4 bytes, unless ASTC blocks
  // stand in for it. Without them, the size alone is enough.
  if (image.width <= 0 || image.height <= 0 ||
      (pixels && image.rgba.size() != size_t(image.width) * image.height * 4 && image.astc.bytes.empty())) {
    result.error = "image has no pixels";
    return result;
  }
  std::unique_ptr<TextureAtlas> atlas(new TextureAtlas(std::move(name), scale));
  atlas->image_ = std::move(image);
  const float iw = float(atlas->image_.width);
  const float ih = float(atlas->image_.height);
  for (auto it = frames->begin(); it != frames->end(); ++it) {
    const nlohmann::json& entry = it.value();
    AtlasFrame frame;
    frame.name = it.key();
    int fw = 0, fh = 0;
    bool ok = entry.is_object() && entry.contains("frame") && entry["frame"].is_object();
    if (ok) {
      const auto& f = entry["frame"];
      ok = IntField(f, "x", frame.x) && IntField(f, "y", frame.y) && IntField(f, "w", fw) && IntField(f, "h", fh);
    }
    if (!ok || fw <= 0 || fh <= 0) {
      Log::Warning("Atlas {}: sprite \"{}\" has no usable \"frame\"; skipped", atlas->name_, frame.name);
      continue;
    }
    frame.rotated = BoolField(entry, "rotated", false);
    frame.trimmed = BoolField(entry, "trimmed", false);
    // spriteSourceSize is upright; frame w/h are upright as well in TexturePacker's output.
    frame.trimWidth = fw;
    frame.trimHeight = fh;
    if (auto sss = entry.find("spriteSourceSize"); sss != entry.end() && sss->is_object()) {
      int w = 0, h = 0;
      // Offset and size are taken independently: a missing offset stays 0, while width and height
      // replace the frame's own only as a valid pair.
      IntField(*sss, "x", frame.trimX);
      IntField(*sss, "y", frame.trimY);
      if (IntField(*sss, "w", w) && IntField(*sss, "h", h) && w > 0 && h > 0) {
        frame.trimWidth = w;
        frame.trimHeight = h;
      }
    }
    // The stored size is the upright size with its sides swapped when rotated: a 300x200 sprite
    // occupies 200x300 pixels of the image.
    frame.storedWidth = frame.rotated ? frame.trimHeight : frame.trimWidth;
    frame.storedHeight = frame.rotated ? frame.trimWidth : frame.trimHeight;
    // Without a usable sourceSize, the full sprite is taken to end where the stored part ends: an
    // offset of 10 and a width of 80 give 90.
    frame.sourceWidth = frame.trimWidth + frame.trimX;
    frame.sourceHeight = frame.trimHeight + frame.trimY;
    if (auto ss = entry.find("sourceSize"); ss != entry.end() && ss->is_object()) {
      int w = 0, h = 0;
      if (IntField(*ss, "w", w) && IntField(*ss, "h", h) && w > 0 && h > 0) {
        frame.sourceWidth = w;
        frame.sourceHeight = h;
      }
    }
    if (frame.x < 0 || frame.y < 0 || frame.x + frame.storedWidth > atlas->image_.width ||
        frame.y + frame.storedHeight > atlas->image_.height || frame.trimX < 0 || frame.trimY < 0 ||
        frame.trimX + frame.trimWidth > frame.sourceWidth || frame.trimY + frame.trimHeight > frame.sourceHeight) {
      Log::Warning("Atlas {}: sprite \"{}\" lies outside the {}x{} image; skipped", atlas->name_, frame.name,
                   atlas->image_.width, atlas->image_.height);
      continue;
    }
    // Coordinates lie on pixel edges, not centres: in an image 1024 wide, a sprite at x 2 and 300
    // wide runs from 2/1024 to 302/1024.
    const float x0 = frame.x / iw, y0 = frame.y / ih;
    const float x1 = (frame.x + frame.storedWidth) / iw, y1 = (frame.y + frame.storedHeight) / ih;
    if (frame.rotated) {
      // Stored turned clockwise: the upright top edge runs down the stored right edge.
      frame.uv[0] = {x1, y0};
      frame.uv[1] = {x1, y1};
      frame.uv[2] = {x0, y1};
      frame.uv[3] = {x0, y0};
    } else {
      frame.uv[0] = {x0, y0};
      frame.uv[1] = {x1, y0};
      frame.uv[2] = {x1, y1};
      frame.uv[3] = {x0, y1};
    }
    // The key needs a string of its own, since the frame holding the name is moved away in the
    // same call.
    std::string key = frame.name;
    atlas->frames_.insert_or_assign(std::move(key), std::move(frame));
  }
  result.atlas = std::move(atlas);
  return result;
}

// The map compares string views directly, so no temporary string is built. The pointer stays good
// as long as the atlas lives, because frames are added only while Build runs and map nodes do not
// move.
const AtlasFrame* TextureAtlas::Find(std::string_view fileName) const {
  auto it = frames_.find(fileName);
  return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace netcord
