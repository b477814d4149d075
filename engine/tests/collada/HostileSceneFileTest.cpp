// Hostile binary scene files: a bounded, seeded mutation of written files through both loaders. Every
// access must stay inside the image (the sanitizer build checks it); damaged files are refused.
#include "ColladaTestSupport.h"
#include "HostileSceneLoad.h"

#include <gtest/gtest.h>

#include <random>

namespace zaz
{
namespace test
{
namespace
{
void putWord(std::vector<u8>& bytes, size_t at, u32 value) { memcpy(&bytes[at], &value, 4); }

//! The written file with node 0's children array pointed back at the array that holds node 0.
std::vector<u8> sceneWithNodeCycle(u32 childCount)
{
	bdae::Scene scene = everyRecordScene();
	scene.visualScenes[0].nodes[0].children.clear();
	bdae::Layout layout;
	std::vector<u8> bytes = bdae::writeBdae(scene, &layout);
	const u32 root = layout.bodyOffset;
	u32 visualScenes;
	memcpy(&visualScenes, &bytes[root + 108 + 4], 4);
	u32 nodes;
	memcpy(&nodes, &bytes[visualScenes + 8 + 4], 4);
	// Children of node 0: a pointer at the node array, which the table must name.
	putWord(bytes, nodes + 60, nodes);
	const u32 entries = layout.relocationCount;
	// Node 0's sid pointer gives its table entry to the new word (the sid becomes null).
	for (u32 i = 2; i < entries; ++i)
	{
		u32 entry;
		memcpy(&entry, &bytes[32 + 4 * i], 4);
		if (entry == nodes + 8)
		{
			putWord(bytes, 32 + 4 * i, nodes + 60);
			putWord(bytes, nodes + 8, 0);
		}
	}
	putWord(bytes, nodes + 56, childCount);
	return bytes;
}

u32 wordAt(const std::vector<u8>& bytes, size_t at)
{
	u32 value;
	memcpy(&value, &bytes[at], 4);
	return value;
}

//! The written file with the frame words of its image list laid over the word before the first sampler
//! array of an effect and that array's count and pointer: numbering the frames (0, 1, 2) would make the
//! array one sampler at an odd address while the effects are still to be resolved.
std::vector<u8> sceneWithFramesOverSamplers()
{
	using namespace collada;
	bdae::Layout layout;
	std::vector<u8> bytes = bdae::writeBdae(everyRecordScene(), &layout);
	const u32 root = layout.bodyOffset;
	const u32 effects = wordAt(bytes, root + offsetof(SCollada, libraryEffects) + 4);
	u32 samplers = 0;
	for (u32 i = 0; i < wordAt(bytes, root + offsetof(SCollada, libraryEffects)) && !samplers; ++i)
	{
		const u32 array = effects + i * sizeof(SEffect) + offsetof(SEffect, samplers);
		samplers = wordAt(bytes, array) > 0 ? array : 0;
	}
	const u32 images = wordAt(bytes, root + offsetof(SCollada, libraryImages) + 4);
	u32 list = 0;
	for (u32 i = 0; i < wordAt(bytes, root + offsetof(SCollada, libraryImages)) && !list; ++i)
	{
		const u32 image = images + i * sizeof(SImage);
		list = wordAt(bytes, image + offsetof(SImage, type)) == SImage::EIT_IMAGE_LIST ? image : 0;
	}
	EXPECT_TRUE(samplers && list) << "the scene holds a textured effect and an image list";
	if (!samplers || !list)
		return bytes;
	const u32 ifl = wordAt(bytes, list + offsetof(SImage, pIFL));
	const u32 sources = wordAt(bytes, ifl + offsetof(SImageIFL, animation) + offsetof(SAnimation, sources) + 4);
	const u32 frames = sources + sizeof(SSource) + offsetof(SSource, iData);
	putWord(bytes, frames, 3);
	putWord(bytes, frames + 4, samplers - 4);
	return bytes;
}

} // namespace

TEST(HostileSceneFile, TheWrittenFileLoadsBothWays)
{
	const std::vector<u8> bytes = bdae::writeBdae(everyRecordScene());
	EXPECT_EQ(hostile::loadHostileScene(bytes.data(), bytes.size()), 2);
}

TEST(HostileSceneFile, ANodeTreeThatContainsItselfIsRefused)
{
	const std::vector<u8> cycle = sceneWithNodeCycle(1);
	EXPECT_EQ(hostile::loadHostileScene(cycle.data(), cycle.size()), 0);
	// The same edit with no children counted is a sound file: the refusal is the cycle's.
	const std::vector<u8> sound = sceneWithNodeCycle(0);
	EXPECT_EQ(hostile::loadHostileScene(sound.data(), sound.size()), 2);
}

TEST(HostileSceneFile, SeededMutationsNeverReachOutsideTheImage)
{
	bdae::Layout layout;
	const std::vector<u8> original = bdae::writeBdae(everyRecordScene(), &layout);
	std::mt19937 random(20261212);
	const u32 size = static_cast<u32>(original.size());
	const u32 interesting[] = {0u, 1u, 4u, 0xffffffffu, 0x7fffffffu, 0x80000000u, size, size - 4, 28u, 32u};
	int accepted = 0;
	for (int round = 0; round < 4000; ++round)
	{
		std::vector<u8> bytes = original;
		const int edits = 1 + static_cast<int>(random() % 4);
		for (int edit = 0; edit < edits; ++edit)
		{
			const size_t at = (random() % (size / 4)) * 4;
			switch (random() % 4)
			{
			case 0: bytes[at + random() % 4] ^= static_cast<u8>(1u << (random() % 8)); break;
			case 1: putWord(bytes, at, interesting[random() % (sizeof(interesting) / sizeof(interesting[0]))]); break;
			// An offset into the file: the most plausible lie a damaged pointer or entry tells.
			case 2: putWord(bytes, at, static_cast<u32>(random() % size)); break;
			default: bytes.resize(random() % size); break;
			}
			if (bytes.size() < 4)
				break;
		}
		accepted += hostile::loadHostileScene(bytes.data(), bytes.size()) > 0;
	}
	// Most single-word edits land in data (floats, names) and leave a sound file.
	EXPECT_GT(accepted, 100);
}
TEST(HostileSceneFile, IndicesAreResolvedFromTheCheckedImageBeforeAnyWordIsWritten)
{
	// Resolving writes every word only after reading them all: no write reaches an array still to be read
	// (the sanitizer build checks the accesses), and the image as it then stands is refused.
	const std::vector<u8> overlaid = sceneWithFramesOverSamplers();
	EXPECT_EQ(hostile::loadHostileScene(overlaid.data(), overlaid.size()), 0);
}
} // namespace test
} // namespace zaz
