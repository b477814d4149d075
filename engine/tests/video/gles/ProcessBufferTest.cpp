// Process buffers of the OpenGL ES driver: interleaved layouts, temporary buffers from the arena and buffers kept
// by a mesh buffer's binding, with the answers of every case.
#include "GLESDriverTestSupport.h"

#include <cstdint>

namespace zaz
{
namespace test
{
namespace
{
using ProcessBuffers = GLESDriverTest;

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST_F(ProcessBuffers, TemporaryBufferPlacesEachVertexOfTheRange)
{
	video::S3DVertexComponentArrays arrays;
	EXPECT_EQ(Driver->getProcessBuffer(10, 20, 0x15, video::EPBT_TEMPORARY, arrays, nullptr, true), 4u);
	EXPECT_EQ(arrays.PositionStride, 24u);
	EXPECT_EQ(arrays.Color0Stride, 24u);
	EXPECT_EQ(arrays.TexCoord[0].Stride, 24u);
	EXPECT_EQ(arrays.Normal, nullptr);
	EXPECT_EQ(address(arrays.Color0) - address(arrays.Position), 12u);
	EXPECT_EQ(address(arrays.TexCoord[0].Coord) - address(arrays.Position), 16u);
	// Vertex v lies at position + v x stride: every vertex of the range can be written.
	auto* first = reinterpret_cast<u8*>(arrays.Position) + 10 * 24;
	for (u32 i = 0; i < 10 * 24; ++i)
		first[i] = static_cast<u8>(i);
	Driver->releaseProcessBuffer(video::EPBT_TEMPORARY, arrays.Position, 10, 24);

	EXPECT_EQ(Driver->getProcessBuffer(5, 5, 0x15, video::EPBT_TEMPORARY, arrays, nullptr, true), 8u);
	EXPECT_EQ(Driver->getProcessBuffer(0, 5, 0, video::EPBT_TEMPORARY, arrays, nullptr, true), 8u);
}

TEST_F(ProcessBuffers, LayoutsOfPositionsAndNormalsAlone)
{
	video::S3DVertexComponentArrays arrays;
	ASSERT_EQ(Driver->getProcessBuffer(0, 4, 0x03, video::EPBT_TEMPORARY, arrays, nullptr, true), 4u);
	EXPECT_EQ(address(arrays.Normal) - address(arrays.Position), 12u);
	Driver->releaseProcessBuffer(video::EPBT_TEMPORARY, arrays.Position, 0, 24);
}

TEST_F(ProcessBuffers, BindingKeepsItsBufferForTheSameRange)
{
	video::IDriverBinding* binding = nullptr;
	video::S3DVertexComponentArrays arrays;
	EXPECT_EQ(Driver->getProcessBuffer(0, 8, 0x07, video::EPBT_BINDING, arrays, &binding, false), 16u);
	ASSERT_NE(binding, nullptr);
	EXPECT_EQ(Driver->getProcessBuffer(0, 8, 0x07, video::EPBT_BINDING, arrays, &binding, true), 4u);
	void* held = arrays.Position;
	reinterpret_cast<f32*>(held)[0] = 42.f;
	video::S3DVertexComponentArrays again;
	EXPECT_EQ(Driver->getProcessBuffer(0, 8, 0x07, video::EPBT_BINDING, again, &binding, false), 4u);
	EXPECT_EQ(again.Position, held);
	EXPECT_EQ(again.PositionStride, 28u);
	EXPECT_EQ(Driver->getProcessBuffer(0, 9, 0x07, video::EPBT_BINDING, again, &binding, false), 9u);
	// A temporary request for a buffer that keeps its own data is refused.
	EXPECT_EQ(Driver->getProcessBuffer(0, 8, 0x07, video::EPBT_TEMPORARY, again, &binding, true), 16u);
	Driver->releaseProcessBuffer(video::EPBT_BINDING, binding, 0, 0);
	EXPECT_EQ(Driver->getProcessBuffer(0, 8, 0x07, video::EPBT_BINDING, again, &binding, false), 16u);
	EXPECT_EQ(binding->getDriverType(), video::EDT_OPENGL_FAMILY);
	delete binding;
}
} // namespace
} // namespace test
} // namespace zaz
