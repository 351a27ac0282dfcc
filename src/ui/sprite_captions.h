#pragma once
// The words on the game's art, in the player's language: the art of buttons, banners, tokens and
// screen titles leaves a box free, and each such sprite gets its token's text as a caption there
// when it is made.

namespace netcord {

class UiCanvas;

// From now on every sprite of the table made on this canvas carries its caption.
void InstallSpriteCaptions(UiCanvas& canvas);

}  // namespace netcord
