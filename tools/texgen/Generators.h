#pragma once
#include "Canvas.h"

#include <string>

// A generated picture and how many bytes a pixel it is stored with (1, 3 or 4).
struct Texture
{
    Canvas canvas;
    int bytesPerPixel;
};

// The fonts come from Debian's DejaVu packages; the folder can be given on the command line.
struct FontFolder
{
    static std::string path;
};

Texture makeFontSheet();

Texture makeNull();
Texture makeSoftParticle();
Texture makeBall();
Texture makeCursor();
Texture makeDust();
Texture makeGlow();
Texture makeLight();

Texture makeLogo();
Texture makeSlider();
Texture makePadMap();

Texture makeBackLeg();
Texture makeFrontLeg();
Texture makeBody();
Texture makeHand();
Texture makeOldCharacter();
Texture makePaper();

Texture makeStone();
Texture makeWood();
Texture makeCrackedWood();
Texture makeMetal();
Texture makeRust();
Texture makeDirt();
Texture makeWall();
Texture makeBackWall();
Texture makeLitWall();
Texture makePanel();
Texture makeWater();
Texture makeBackdrop();
Texture makeFog();
