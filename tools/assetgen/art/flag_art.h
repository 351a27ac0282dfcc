#pragma once
// The fourteen country flags, drawn from their geometry so that each is recognisable at a
// glance even at half size: plain stripes and discs in their official colours, the finer
// emblems (stars, trigrams, arms) simplified to what still reads when small.

#include <cairo.h>

#include <string>
#include <vector>

namespace netcord::art {

// The flag sprites' file names, in the game's flag order.
const std::vector<std::string>& FlagFileNames();
// Draws the flag filling (0, 0, w, h), corners rounded, with a light gloss and a thin rim.
void DrawFlag(cairo_t* cr, const std::string& fileName, double w, double h);

}  // namespace netcord::art
