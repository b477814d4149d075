// Sprite tests' ground: an application folder that is also the working folder (as the game runs from its
// resources folder), the game and engine file systems, a recording driver, and a sample sprite.
#ifndef GAME_TESTS_DATA_SPRITE_TEST_SUPPORT_H
#define GAME_TESTS_DATA_SPRITE_TEST_SUPPORT_H

#include "data/RecordingDriver.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"

#include "fixtures/ImageFileWriter.h"
#include "fixtures/SpriteWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

//! Modules: 0 an 8 x 4 rectangle at (0, 0), 1 a 2 x 6 rectangle at (8, 0), 2 a marker.
//! Frame 0 "leaf": module 0 at (1, 2), module 1 at (10, 0) with its own mirror flag, the marker at (-4, 9).
//! Frame 1 "body": module 0 at (-5, 7), then frame 0 referred to at (20, 30), mirrored.
//! Animation 0 "walk": frame 0 for 3 ticks, then frame 1 for 5 ticks flipped (both with an offset
//! of (50, 50), which painting ignores).
inline fixtures::SpriteWriter sampleSprite()
{
	fixtures::SpriteWriter w;
	w.addModule({0, 0, 0, 0, 8, 4});
	w.addModule({0, 0, 8, 0, 2, 6});
	w.addModule({5, 0, 0, 0, 0, 0});
	fixtures::SpriteWriter::Frame leaf;
	leaf.name = "leaf";
	leaf.fmodules = {{0, 1, 2, 0, 0}, {1, 10, 0, 0, 0x01}, {2, -4, 9, 0, 0}};
	leaf.bound = {-4, 12, 0, 9};
	w.addFrame(leaf);
	fixtures::SpriteWriter::Frame body;
	body.name = "body";
	body.fmodules = {{0, -5, 7, 0, 0}, {0, 20, 30, 0, 0x08 | 0x01}};
	body.bound = {-5, 40, 7, 50};
	w.addFrame(body);
	fixtures::SpriteWriter::Anim walk;
	walk.name = "walk";
	walk.frames = {{0, 3, 50, 50, 0}, {1, 5, 50, 50, 0x02}};
	w.addAnim(walk);
	return w;
}

//! A 2 x 2 TGA image, the format of the game's own sprite images.
inline std::vector<uint8_t> tgaImage()
{
	fixtures::ImageFileWriter::Tga tga;
	tga.width = 2;
	tga.height = 2;
	tga.data.assign(12, 0x80);
	return fixtures::ImageFileWriter::tga(tga).take();
}

class SpriteFolder : public testing::Test
{
protected:
	SpriteFolder()
		: engineFiles(zaz::io::createFileSystem())
		, driver(new RecordingDriver(engineFiles))
	{
		char* cwd = getcwd(nullptr, 0);
		savedCwd = cwd;
		free(cwd);
		EXPECT_TRUE(engineFiles->changeWorkingDirectoryTo(app.path("").c_str()));
	}

	~SpriteFolder() override
	{
		driver->drop();
		engineFiles->drop();
		EXPECT_EQ(chdir(savedCwd.c_str()), 0);
	}

	//! The sample sprite as "hero.bsprite" with its image "hero.tga".
	void writeHero() const
	{
		app.write("hero.bsprite", sampleSprite().bytes());
		app.write("hero.tga", tgaImage());
	}

	//! The draw of `module` of the sample sprite's image at (x, y), as ASprite paints it.
	static Draw2D moduleDraw(int module, int x, int y)
	{
		const int sx = module == 1 ? 8 : 0;
		const int w = module == 1 ? 2 : 8;
		const int h = module == 1 ? 6 : 4;
		return {"./hero.tga", x, y, sx, 0, sx + w, h, true, x, y, x + w, y + h, 0xFFFFFFFF, true};
	}

	TempAppFolder app;
	std::string savedCwd;
	FileSystemSDL files;
	zaz::io::IFileSystem* engineFiles;
	RecordingDriver* driver;
};

#endif
