// libFuzzer target: any bytes as a Quake 3 level and as a shader script whose shaders are drawn by shader
// nodes on a null driver at a few times.
#include "CNullDriver.h"
#include "CMeshBuffer.h"
#include "CQ3LevelMesh.h"
#include "CSceneManager.h"
#include "IFileSystem.h"
#include "IQ3Shader.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Tries each input in two independent ways: as a binary level, loaded and released, and as script
// text, whose blocks become shader nodes that are animated and rendered. Both use one scene
// manager that outlives the call, so the nodes have to be taken out of it again.
void loadLevel(zaz::scene::CSceneManager* smgr, zaz::io::IFileSystem* fileSystem, const uint8_t* data, size_t size)
{
	zaz::io::IReadFile* file =
	    zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.bsp", false);
	zaz::scene::CQ3LevelMesh* level = new zaz::scene::CQ3LevelMesh(fileSystem, smgr);
	level->loadFile(file);
	level->drop();
	file->drop();
}

//! A level buffer of one lightmapped quad.
zaz::scene::CMeshBuffer<zaz::video::S3DVertex2TCoords>* quad()
{
	auto* buffer = new zaz::scene::CMeshBuffer<zaz::video::S3DVertex2TCoords>();
	const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (const auto& c : corners)
	{
		zaz::video::S3DVertex2TCoords v;
		v.Pos.set(c[0], c[1], 0);
		v.Normal.set(0, 0, 1);
		v.TCoords.set(c[0], c[1]);
		// Swapped coordinates keep the two sets distinct: the corner at (1, 0) gets (0, 1) here.
		v.TCoords2.set(c[1], c[0]);
		buffer->Vertices.push_back(v);
	}
	// Two triangles, 0-1-2 and 0-2-3, share the diagonal from (0, 0) to (1, 1).
	for (zaz::u16 i : {0, 1, 2, 0, 2, 3})
		buffer->Indices.push_back(i);
	return buffer;
}

void drawShaders(zaz::scene::CSceneManager* smgr, const uint8_t* data, size_t size)
{
	zaz::core::array<zaz::scene::quake3::SVarGroupList*> blocks;
	zaz::scene::quake3::parseScript(reinterpret_cast<const zaz::c8*>(data), static_cast<zaz::u32>(size), blocks);
	zaz::scene::CMeshBuffer<zaz::video::S3DVertex2TCoords>* buffer = quad();
	for (zaz::u32 b = 0; b < blocks.size(); ++b)
	{
		// Only the first four blocks are drawn, which bounds the work per input; with six blocks,
		// the last two go straight to the drop below.
		if (b < 4)
		{
			const zaz::scene::quake3::SShader shader = {0, "fuzz", blocks[b]};
			zaz::scene::ISceneNode* node = smgr->addQuake3SceneNode(buffer, &shader);
			// The start, 1.25 seconds and a full day in milliseconds.
			for (zaz::u32 ms : {0u, 1250u, 86400000u})
			{
				node->OnAnimate(ms);
				node->render(nullptr);
			}
			// Must come before the block is dropped, since the node was made from a shader that
			// points to it.
			node->remove();
		}
		blocks[b]->drop();
	}
	buffer->drop();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	static zaz::video::CNullDriver* driver =
	    new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320));
	static zaz::scene::CSceneManager* smgr = new zaz::scene::CSceneManager(driver, fileSystem, nullptr);
	loadLevel(smgr, fileSystem, data, size);
	drawShaders(smgr, data, size);
	return 0;
}
