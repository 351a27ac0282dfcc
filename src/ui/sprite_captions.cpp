/*
 * Puts translated words on sprites by looking up their frame names in a fixed table.
 * InstallSpriteCaptions stores a callback on the canvas; for a sprite it is given, the callback
 * finds the table row, opens the row's font and attaches a caption with the row's token text and
 * style. Sprites without a row are left as they are. Giving another piece of art a caption
 * therefore takes only a new row in the table.
 */
#include "ui/sprite_captions.h"

#include <string_view>

#include "localisation/game_texts.h"
#include "platform/toolkit/texture_atlas.h"
#include "platform/toolkit/ui_canvas.h"
#include "platform/toolkit/ui_sprite.h"
#include "platform/toolkit/ui_text.h"

namespace netcord {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xFFD447 becomes 255, 212 and 71 over 255, about
// (1.0, 0.83, 0.28). Alpha is passed separately and is not part of the hex value.
constexpr glm::vec4 Rgb(unsigned hex, float alpha = 1.0f) {
  return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f, alpha};
}

// One row of the table. The views do not own their characters, so they must point at string
// literals or other text that outlives the table.
struct Caption {
  std::string_view sprite;
  std::string_view token;
  std::string_view font;
  UiCaptionStyle style;
};

// Boxes in fractions of each sprite's size, where its art (tools/assetgen) leaves them free.
UiCaptionStyle Style(UiRect box, glm::vec4 color, glm::vec4 outline, UiTextAlignMode align = UiTextAlignMode::Center,
                     float maxScale = 1.0f) {
  UiCaptionStyle s;
  // As fractions, the box follows the sprite's size: {0.29, 0.16, 0.62, 0.5} on a sprite 200 by 80
  // starts 58 from the left and is 124 wide and 40 high.
  s.box = box;
  s.color = color;
  s.outline = outline;
  // The width is the same for every caption, so a row that wants no visible outline passes a
  // colour with zero alpha, as the free coins sticker does.
  s.outlinePixels = 1.0f;
  s.align = align;
  // Stays at 1 except for the five match messages, which pass 1.4 and so must spell out their
  // alignment too.
  s.maxScale = maxScale;
  return s;
}

// Returns null for a sprite without a row. The table is static, so it is built on the first call
// and the returned pointer stays valid afterwards.
const Caption* Find(std::string_view sprite) {
  // These colours are read only while the table is being built; shade is a translucent outline and
  // ink an opaque one.
  const glm::vec4 white = Rgb(0xFFFFFF), shade = Rgb(0x0A1024, 0.35f), ink = Rgb(0x1A1F3A);
  static const Caption captions[] = {
      // Buttons: the icon at the left, the words right of it.
      {"ok-button.png", "ButtonOk", "futura-19", Style({0.29f, 0.16f, 0.62f, 0.5f}, white, shade)},
      {"cancel-button.png", "ButtonCancel", "futura-19", Style({0.29f, 0.16f, 0.62f, 0.5f}, white, shade)},
      {"later-button.png", "ButtonLater", "futura-19", Style({0.09f, 0.16f, 0.82f, 0.5f}, white, shade)},
      {"rate-button.png", "ButtonRate", "futura-19", Style({0.25f, 0.16f, 0.67f, 0.5f}, white, shade)},
      // Levels of the arcade opponent: the name at the left, the stars at the right.
      {"novice-difficulty.png", "DifficultyNovice", "futura-25",
       Style({0.09f, 0.3f, 0.52f, 0.32f}, white, shade, UiTextAlignMode::Left)},
      {"intermediate-difficulty.png", "DifficultyIntermediate", "futura-25",
       Style({0.09f, 0.3f, 0.52f, 0.32f}, white, shade, UiTextAlignMode::Left)},
      {"expert-difficulty.png", "DifficultyExpert", "futura-25",
       Style({0.09f, 0.3f, 0.52f, 0.32f}, white, shade, UiTextAlignMode::Left)},
      // The match's messages, over their bands.
      {"game-start.png", "MessageGameStart", "futura-32", Style({0.05f, 0.24f, 0.9f, 0.5f}, white, ink, UiTextAlignMode::Center, 1.4f)},
      {"you-win.png", "MessageYouWin", "futura-32", Style({0.05f, 0.24f, 0.9f, 0.5f}, Rgb(0xFFD447), ink, UiTextAlignMode::Center, 1.4f)},
      {"you-lose.png", "MessageYouLose", "futura-32", Style({0.05f, 0.24f, 0.9f, 0.5f}, Rgb(0xFF8A7A), ink, UiTextAlignMode::Center, 1.4f)},
      {"change-service.png", "MessageChangeService", "futura-32", Style({0.05f, 0.24f, 0.9f, 0.5f}, white, ink, UiTextAlignMode::Center, 1.4f)},
      {"let.png", "MessageLet", "futura-32", Style({0.08f, 0.24f, 0.84f, 0.5f}, white, ink, UiTextAlignMode::Center, 1.4f)},
      // The main menu's modes, under their icons.
      {"arcade-button.png", "ModeArcade", "futura-19", Style({0.08f, 0.67f, 0.84f, 0.13f}, white, shade)},
      {"league-button.png", "ModeLeague", "futura-19", Style({0.08f, 0.67f, 0.84f, 0.13f}, white, shade)},
      {"tournament-button.png", "ModeTournament", "futura-19", Style({0.08f, 0.67f, 0.84f, 0.13f}, white, shade)},
      {"free-coins.png", "FreeCoinsSticker", "futura-14", Style({0.3f, 0.2f, 0.64f, 0.5f}, Rgb(0x7A3B00), glm::vec4(0.0f))},
      // The tournaments' tokens, on their ribbons.
      {"friendly-button.png", "TournamentTypeFriendly", "futura-14", Style({0.12f, 0.79f, 0.76f, 0.12f}, white, shade)},
      {"world-button.png", "TournamentTypeWorld", "futura-14", Style({0.12f, 0.79f, 0.76f, 0.12f}, white, shade)},
      {"olympic-button.png", "TournamentTypeOlympic", "futura-14", Style({0.12f, 0.79f, 0.76f, 0.12f}, white, shade)},
      // The language setting names the language in itself.
      {"language-button.png", "LanguageName", "futura-14", Style({0.34f, 0.14f, 0.6f, 0.56f}, white, shade)},
      // Titles of the country screens.
      {"select-country-label.png", "SelectYourCountry", "futura-25",
       Style({0.0f, 0.1f, 1.0f, 0.7f}, white, Rgb(0x0A1024, 0.5f), UiTextAlignMode::Left)},
      {"select-opponent-label.png", "SelectOpponent", "futura-25",
       Style({0.0f, 0.1f, 1.0f, 0.7f}, white, Rgb(0x0A1024, 0.5f), UiTextAlignMode::Left)},
  };
  // The name must match exactly, extension included, and the first matching row wins, so a second
  // row for the same sprite would have no effect.
  for (const Caption& c : captions) {
    if (c.sprite == sprite) return &c;
  }
  return nullptr;
}

}  // namespace

void InstallSpriteCaptions(UiCanvas& canvas) {
  // The callback holds the canvas by reference, so it must not be copied anywhere that outlives
  // the canvas.
  canvas.captioner = [&canvas](UiSprite& sprite) {
    const Caption* caption = Find(sprite.frame()->name);
    if (!caption) return;
    // An owned string is needed here because a string_view cannot be joined to ".png" with +.
    const std::string font(caption->font);
    UiText text(canvas.Toolkit("Atlas-Fonts"), font, font + ".png");
    // If the font is not usable the sprite simply stays without words.
    if (!text.valid()) return;
    sprite.SetCaption(std::make_unique<UiCaption>(text, Texts::Get(caption->token), caption->style));
  };
}

}  // namespace netcord
