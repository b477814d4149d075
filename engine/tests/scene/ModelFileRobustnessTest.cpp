// Damaged model files: every truncation and a run of seeded byte mutations of written X (text, binary
// 32 and 64), MD2 and MD3 files load or are refused, and what loads can be posed and blended; run under
// the sanitizers (./test --asan) this shows that no damage reads or writes outside the data.
#include "../LogCapture.h"
#include "CMD2MeshFileLoader.h"
#include "CMD3MeshFileLoader.h"
#include "CXMeshFileLoader.h"
#include "ModelFileSupport.h"
#include "fixtures/MD2FileWriter.h"
#include "fixtures/MD3FileWriter.h"

#include <gtest/gtest.h>

#include <random>

namespace zaz
{
namespace test
{
namespace
{
//! Loads bytes and, when a mesh comes back, poses it at a few frames and touches every buffer.
void loadAndUse(scene::IMeshLoader& loader, const std::vector<uint8_t>& bytes, const char* name)
{
	scene::IAnimatedMesh* mesh = loadWith(loader, bytes, name);
	if (!mesh)
		return;
	for (s32 frame : {0, 1, 3, 7, 1000, -5})
	{
		scene::IMesh* posed = mesh->getMesh(frame, 255, -1, -1);
		if (!posed)
			continue;
		for (u32 b = 0; b < posed->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = posed->getMeshBuffer(b);
			for (u32 i = 0; i < buffer->getIndexCount(); ++i)
				ASSERT_LT(buffer->getIndices()[i], buffer->getVertexCount()) << name << " buffer " << b;
		}
	}
	mesh->drop();
}

//! Every prefix of the file, then mutations: a few bytes set to values that damage sizes and counts.
void survivesDamage(scene::IMeshLoader& loader, const std::vector<uint8_t>& bytes, const char* name)
{
	for (size_t length = 0; length < bytes.size(); ++length)
		loadAndUse(loader, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)), name);
	std::mt19937 random(1234);
	const uint8_t values[] = {0, 1, 0x7F, 0x80, 0xFF, '{', '}', ';', '-', '9'};
	for (int run = 0; run < 1500; ++run)
	{
		std::vector<uint8_t> mutated = bytes;
		const int changes = 1 + static_cast<int>(random() % 4);
		for (int c = 0; c < changes; ++c)
		{
			const size_t at = random() % mutated.size();
			mutated[at] = random() % 2 ? values[random() % sizeof(values)] : static_cast<uint8_t>(random());
		}
		loadAndUse(loader, mutated, name);
	}
}

class DamagedModelFiles : public ::testing::Test
{
protected:
	LogCapture Log; // keeps the loaders' warnings off the test output
};

TEST_F(DamagedModelFiles, XFilesInEveryForm)
{
	scene::CXMeshFileLoader loader(nullptr, nullptr);
	for (fixtures::XFileWriter::Form form :
	     {fixtures::XFileWriter::Form::Text, fixtures::XFileWriter::Form::Binary32, fixtures::XFileWriter::Form::Binary64})
		survivesDamage(loader, writeTwoJointModel(form), "damaged.x");
}

TEST_F(DamagedModelFiles, MD2Files)
{
	fixtures::MD2Model model;
	model.texcoords = {{{0, 0}}, {{4, 4}}, {{8, 0}}};
	model.triangles = {{{{0, 1, 2}}, {{0, 1, 2}}}, {{{2, 1, 0}}, {{2, 1, 0}}}};
	for (const char* name : {"run1", "run2", "stand1"})
	{
		fixtures::MD2Model::Frame frame;
		frame.name = name;
		frame.vertices = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 161}};
		model.frames.push_back(frame);
	}
	scene::CMD2MeshFileLoader loader;
	survivesDamage(loader, fixtures::writeMD2(model), "damaged.md2");
}

TEST_F(DamagedModelFiles, MD3Files)
{
	fixtures::MD3Model model;
	model.frameCount = 2;
	model.tagsPerFrame = 1;
	model.tags = {{"tag_a", {{1, 2, 3}}, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}}, {"tag_a", {{2, 2, 3}}, {{0, 0, 1, 0, 1, 0, -1, 0, 0}}}};
	fixtures::MD3Model::Surface surface;
	surface.name = "s";
	surface.shaders = {"skin"};
	surface.triangles = {{{0, 1, 2}}, {{2, 1, 0}}};
	surface.texcoords = {{{0, 0}}, {{1, 0}}, {{0, 1}}};
	for (int16_t k = 0; k < 2; ++k)
		for (int16_t v = 0; v < 3; ++v)
			surface.vertices.push_back({{{static_cast<int16_t>(64 * v + k), 64, 0}}, {{static_cast<uint8_t>(v), 7}}});
	model.surfaces = {surface, surface};
	scene::CMD3MeshFileLoader loader;
	survivesDamage(loader, fixtures::writeMD3(model), "damaged.md3");
}
} // namespace
} // namespace test
} // namespace zaz
