#pragma once

// Every texture the texture generator writes into data/: those the engine and the game name,
// and the surfaces the maps are built from. The build and the data tests read this list.
namespace texgen {
constexpr const char* kTextureNames[] = {
    // the font, and plain white for untextured quads and fades
    "text2.tga",
    "null.tga",
    // particles, the cursor and the light falloff
    "particle.tga",
    "particle4.tga",
    "particle7.tga",
    "particle8.tga",
    "particle14.tga",
    "light1.tga",
    // menu pictures
    "umbrane.tga",
    "slider.tga",
    "padmap.tga",
    // characters and props
    "leg.tga",
    "leg2.tga",
    "umbr.tga",
    "han.tga",
    "oldchar.tga",
    "pap.tga",
    // map surfaces and backgrounds
    "stone.tga",
    "wood.tga",
    "cracked.tga",
    "metal.tga",
    "rust.tga",
    "dirt.tga",
    "wall.tga",
    "backwall.tga",
    "litwall.tga",
    "panel.tga",
    "water.tga",
    "backdrop.tga",
    "fog.tga",
};
} // namespace texgen
