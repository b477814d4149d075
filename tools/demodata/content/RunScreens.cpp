// The screens around a run: the seven loading backgrounds "loading_bg01.tga" to "loading_bg07.tga" and the
// sprites of the loading-picture and logo states, "loading.bsprite" and "drugs.bsprite" with their pictures.
// Every picture is asymmetric: a red block in its top-left corner and a green bar along its bottom, so a
// picture shown turned, mirrored or upside down is seen at once; each background has its own hue and its number
// as a row of squares.
#include "content/Content.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "fixtures/SpriteWriter.h"

#include <string>

namespace
{
const int WIDTH = 480; // the landscape screen
const int HEIGHT = 320;
const int MARK = 40;
const int BAR = 16;

const Picture::Colour MARK_COLOUR = {255, 0, 0};
const Picture::Colour BAR_COLOUR = {0, 255, 0};

// The hues of the seven backgrounds: dark enough for the loading movie's white bar and tip to read over them.
const Picture::Colour BACKGROUND_TOPS[7] = {{20, 40, 90}, {70, 20, 80}, {20, 70, 60}, {90, 50, 20},
                                            {30, 30, 30}, {80, 20, 30}, {20, 60, 90}};

void drawOrientationMarks(Picture& picture)
{
	picture.fillRect(0, 0, MARK, MARK, MARK_COLOUR);
	picture.fillRect(0, HEIGHT - BAR, WIDTH, BAR, BAR_COLOUR);
}

Picture loadingBackground(int i)
{
	const Picture::Colour top = BACKGROUND_TOPS[i - 1];
	Picture picture(WIDTH, HEIGHT, top);
	picture.verticalGradient(top, {uint8_t(top.r / 3), uint8_t(top.g / 3), uint8_t(top.b / 3)});
	drawOrientationMarks(picture);
	// Its number as a row of white squares along the top right, and the game's name.
	for (int n = 0; n < i; ++n)
		picture.fillRect(WIDTH - 24 - n * 20, 12, 12, 12, {240, 240, 240});
	picture.text((WIDTH - Picture::textWidth("SKATE", 8)) / 2, 110, "SKATE", 8, {220, 220, 230});
	return picture;
}

// One picture, one module over all of it, frame 0 showing it whole; animation 0 plays frame 1 (the top-left
// mark alone) for ten ticks.
std::vector<uint8_t> wholePictureSprite()
{
	fixtures::SpriteWriter sprite;
	sprite.addModule({0, 0, 0, 0, WIDTH, HEIGHT});
	sprite.addModule({0, 0, 0, 0, MARK, MARK});
	fixtures::SpriteWriter::Frame whole;
	whole.name = "whole";
	whole.fmodules = {{0, 0, 0, 0, 0}};
	whole.bound = {0, WIDTH, 0, HEIGHT};
	sprite.addFrame(whole);
	fixtures::SpriteWriter::Frame mark;
	mark.name = "mark";
	mark.fmodules = {{1, 0, 0, 0, 0}};
	mark.bound = {0, MARK, 0, MARK};
	sprite.addFrame(mark);
	fixtures::SpriteWriter::Anim blink;
	blink.name = "blink";
	blink.frames = {{1, 10, 0, 0, 0}};
	blink.duration = 10;
	sprite.addAnim(blink);
	return sprite.bytes();
}

Picture titledPicture(const std::string& title, Picture::Colour background)
{
	Picture picture(WIDTH, HEIGHT, background);
	drawOrientationMarks(picture);
	picture.text((WIDTH - Picture::textWidth(title, 6)) / 2, 130, title, 6, {250, 250, 250});
	return picture;
}
} // namespace

void addRunScreens(DemoFolder& folder)
{
	for (int i = 1; i <= 7; ++i)
		folder.add("loading_bg0" + std::to_string(i) + ".tga", loadingBackground(i).tga());
	folder.add("loading.bsprite", wholePictureSprite());
	folder.add("loading.tga", titledPicture("SKATE", {30, 30, 60}).tga());
	folder.add("drugs.bsprite", wholePictureSprite());
	folder.add("drugs.tga", titledPicture("DEMO", {60, 30, 30}).tga());
}
