// netcord_artgen OUT_DIR FONT_DIR
// Draws the game's UI art at scales 1, 2 and 4: the atlases "Atlas-Sprites", "Atlas-Sprites2"
// and "Atlas-Fonts" (PNG + TexturePacker hash JSON) and the bitmap fonts "futura-14/19/25/32"
// (BMFont text descriptors whose pages are sprites of "Atlas-Fonts"); "Atlas-Splash", the
// splash screen's logo and its font's page again, all the game's first picture decodes and
// uploads; and the built-in ad
// bundle's atlas "ads.png" with its description "ads.txt" (scale 1 only, as bundles carry it).

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "ad_art.h"
#include "art_style.h"
#include "atlas_packer.h"
#include "font_baker.h"
#include "sprite_art.h"

using namespace netcord::art;

namespace {

struct FontSpec {
  const char* name;
  int size;  // logical pixels
  Weight weight;
};
const FontSpec kFontSpecs[] = {{"futura-14", 14, Weight::SemiBold},
                               {"futura-19", 19, Weight::SemiBold},
                               {"futura-25", 25, Weight::Bold},
                               {"futura-32", 32, Weight::Bold}};
const char* kAtlases[] = {"Atlas-Sprites", "Atlas-Sprites2", "Atlas-Fonts", "Atlas-Splash"};
// What the splash screen draws: its logo and the page of the font of its "Loading...".
const char* kSplashSprite = "quillfern.png";
const char* kSplashFont = "futura-19";

std::string Stem(const std::string& name, int scale) {
  return scale == 1 ? name : name + "@" + std::to_string(scale) + "x";
}

cairo_surface_t* DrawSprite(const SpriteRecipe& recipe, const Fonts& fonts, int scale) {
  const int w = std::max(1, int(std::lround(recipe.width * scale)) - recipe.insetPixels);
  const int h = std::max(1, int(std::lround(recipe.height * scale)) - recipe.insetPixels);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  recipe.draw(cr, fonts, double(w) / scale, double(h) / scale);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "artgen: drawing %s failed: %s\n", recipe.name.c_str(), cairo_status_to_string(cairo_status(cr)));
  }
  cairo_destroy(cr);
  return surface;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: netcord_artgen OUT_DIR FONT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  std::filesystem::create_directories(out);
  Fonts fonts(argv[2]);
  if (!fonts.ok()) return 1;
  const std::vector<SpriteRecipe> catalogue = SpriteCatalogue();
  int failures = 0;
  // Packing and compressing an atlas is most of the tool's time and needs nothing but its own
  // sprites: each atlas is written on a thread of its own while the next scale is drawn.
  std::vector<std::future<bool>> writes;
  for (int scale : {1, 2, 4}) {
    std::map<std::string, std::vector<PackedSprite>> atlases;
    for (const SpriteRecipe& recipe : catalogue) {
      atlases[recipe.atlas].push_back({recipe.name, DrawSprite(recipe, fonts, scale)});
      if (recipe.name == kSplashSprite) {
        atlases["Atlas-Splash"].push_back({recipe.name, cairo_surface_reference(atlases[recipe.atlas].back().surface)});
      }
    }
    for (const FontSpec& f : kFontSpecs) {
      BakedFont baked = FontBaker::Bake(fonts.Face(f.weight), f.name, f.size * scale, scale);
      atlases["Atlas-Fonts"].push_back({std::string(f.name) + ".png", baked.page});
      if (std::string(f.name) == kSplashFont) {
        atlases["Atlas-Splash"].push_back({std::string(f.name) + ".png", cairo_surface_reference(baked.page)});
      }
      std::ofstream fnt(out + "/" + Stem(f.name, scale) + ".fnt");
      fnt << baked.descriptor;
      if (!fnt) ++failures;
    }
    for (const char* atlas : kAtlases) {
      writes.push_back(std::async(std::launch::async, [sprites = std::move(atlases[atlas]), atlas, scale, &out]() mutable {
        int width = 0, height = 0;
        bool ok = AtlasPacker::Pack(sprites, 4096, width, height);
        if (!ok) {
          std::fprintf(stderr, "artgen: %s does not fit in 4096 x 4096 at scale %d\n", atlas, scale);
        } else {
          ok = AtlasPacker::Write(sprites, width, height, out, Stem(atlas, scale), scale);
        }
        for (auto& s : sprites) cairo_surface_destroy(s.surface);
        return ok;
      }));
    }
  }
  {
    std::vector<PackedSprite> ads;
    for (const SpriteRecipe& recipe : AdCatalogue()) ads.push_back({recipe.name, DrawSprite(recipe, fonts, 1)});
    int width = 0, height = 0;
    if (!AtlasPacker::Pack(ads, 1024, width, height) || !AtlasPacker::Write(ads, width, height, out, "ads", 1)) {
      std::fprintf(stderr, "artgen: the ad atlas could not be made\n");
      ++failures;
    } else {
      // A bundle names its atlas description "ads.txt".
      std::error_code ec;
      std::filesystem::rename(out + "/ads.json", out + "/ads.txt", ec);
      if (ec) ++failures;
    }
    for (auto& s : ads) cairo_surface_destroy(s.surface);
  }
  for (auto& write : writes) {
    if (!write.get()) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
