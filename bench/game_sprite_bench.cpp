// Cost of painting sprites every frame: nested, mirrored frames and an animation frame walked record
// by record into the video driver's 2D drawing (a null driver, so only the sprite's own work counts).
#include "core/AppPath.h"
#include "data/ASprite.h"
#include "io/FileSystemSDL.h"

#include "CNullDriver.h"
#include "data/RecordingDriver.h"
#include "fixtures/ImageFileWriter.h"
#include "fixtures/SpriteWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace
{
//! A null driver that makes textures, so the sprite finds its image.
class TexturingDriver : public zaz::video::CNullDriver
{
public:
	explicit TexturingDriver(zaz::io::IFileSystem* fs) : CNullDriver(fs, zaz::core::dimension2d<zaz::s32>(480, 320)) {}
	zaz::video::ITexture* createDeviceDependentTexture(zaz::video::IImage*, const zaz::c8* name) override
	{
		return new NamedTexture(name);
	}
};

//! 64 modules; frame 0 holds 16 of them, frame 1 refers to frame 0 four times, mirrored and flipped in
//! turn; the animation shows frame 1.
std::vector<uint8_t> paintedSprite()
{
	fixtures::SpriteWriter w;
	for (int m = 0; m < 64; ++m)
		w.addModule({0, 0, int16_t(m * 4), 0, 4, 4});
	fixtures::SpriteWriter::Frame leaf, body;
	for (int i = 0; i < 16; ++i)
		leaf.fmodules.push_back({uint16_t(i * 4), int16_t(i), int16_t(i), 0, 0});
	for (int i = 0; i < 4; ++i)
		body.fmodules.push_back({0, int16_t(i * 20), 0, 0, uint8_t(0x08 | i)});
	w.addFrame(leaf);
	w.addFrame(body);
	fixtures::SpriteWriter::Anim anim;
	anim.frames = {{1, 1, 0, 0, 0}};
	w.addAnim(anim);
	return w.bytes();
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

//! The sprite and its image in a scratch application folder, which is also the working folder.
class SpriteScene
{
public:
	SpriteScene()
		: m_folder(std::filesystem::temp_directory_path() / ("bench_sprite_" + std::to_string(getpid())))
		, m_engineFiles(zaz::io::createFileSystem())
		, m_driver(new TexturingDriver(m_engineFiles))
	{
		std::filesystem::create_directories(m_folder);
		std::snprintf(g_appPath, sizeof(g_appPath), "%s/", m_folder.c_str());
		m_engineFiles->changeWorkingDirectoryTo(m_folder.c_str());
		fixtures::ImageFileWriter::Tga tga;
		tga.width = 256;
		tga.height = 4;
		tga.data.assign(256 * 4 * 3, 0x80);
		writeFile(m_folder / "bench.tga", fixtures::ImageFileWriter::tga(tga).take());
		writeFile(m_folder / "bench.bsprite", paintedSprite());
	}
	~SpriteScene()
	{
		m_driver->drop();
		m_engineFiles->drop();
		std::error_code ignored;
		std::filesystem::remove_all(m_folder, ignored);
	}

	zaz::video::IVideoDriver* driver() { return m_driver; }
	FileSystemSDL& files() { return m_files; }

private:
	std::filesystem::path m_folder;
	FileSystemSDL m_files;
	zaz::io::IFileSystem* m_engineFiles;
	TexturingDriver* m_driver;
};
//! Whether the sprite loaded with its image: measuring its animation frame grows the rectangle.
bool paints(ASprite& sprite)
{
	sprite.m_calcRectOnly = true;
	sprite.m_targetRect = {};
	sprite.PaintAFrame(0, 0, 0, 0, 0);
	sprite.m_calcRectOnly = false;
	return sprite.m_targetRect.right > 0;
}
} // namespace

static void SpritePaintNestedFrame(benchmark::State& state)
{
	SpriteScene scene;
	ASprite sprite("./bench.bsprite", scene.files(), scene.driver());
	if (!paints(sprite))
		state.SkipWithError("the sprite or its image did not load");
	for (auto _ : state)
		sprite.PaintFrame(1, 100, 100, ASprite::PAINT_MIRROR);
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(SpritePaintNestedFrame);

static void SpritePaintAnimationFrameMeasured(benchmark::State& state)
{
	SpriteScene scene;
	ASprite sprite("./bench.bsprite", scene.files(), scene.driver());
	if (!paints(sprite))
		state.SkipWithError("the sprite or its image did not load");
	sprite.m_calcRectOnly = true;
	for (auto _ : state)
	{
		sprite.m_targetRect = {};
		sprite.PaintAFrame(0, sprite.GetAFrame(0, 0), 0, 0, 0);
		benchmark::DoNotOptimize(sprite.m_targetRect);
	}
	state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(SpritePaintAnimationFrameMeasured);
