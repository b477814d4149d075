// Batched submission on the real driver: strips joined into one draw call, what ends a batch, primitives
// larger than 16-bit indices reach, degenerate line strips, and a fill on a bitmap of no size.
#include "render_test_support.h"

#include "CGLCallRecorder.h"
#include "base/smart_ptr.h"
#include "display/bitmap_info.h"

namespace render_test
{
namespace
{
using zaz::video::CGLCallRecorder;

// Sends movie primitives through the renderer on a real driver and checks two outcomes: how many
// glDrawElements calls they cost and which colours stand in the window afterwards. Most tests draw
// through Handler, in movie units of 20 to a pixel; two build a BufferedRenderer of their own on
// the same driver to follow its vertex count and capacity. The call recorder is shared static
// state, so a test that counts resets it just before the drawing it measures. Pixels are probed
// only after end_movie.
const swf::rgba red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);

class Batching : public RendererTest
{
protected:
	zaz::u32 draws() const { return CGLCallRecorder::count(CGLCallRecorder::EGC_DrawElements); }

	//! A strip of vertex_count vertices zig-zagging between movie rows y0 and y1 from x = 0 to x = 480.
	std::vector<float> long_strip(int vertex_count, float y0, float y1) const
	{
		std::vector<float> c;
		// Vertices come in pairs that share one x, so 70000 of them make 35000 columns with 34999
		// steps between, and the last column lands on movie_width. The count must be even and at
		// least 4, since 2 or 3 would divide by zero.
		const float step = movie_width / float(vertex_count / 2 - 1);
		for (int i = 0; i < vertex_count; ++i)
		{
			c.push_back(step * float(i / 2));
			c.push_back(20.0f * (i % 2 ? y1 : y0));
		}
		return c;
	}
};

TEST_F(Batching, TwoFourVertexStripsMergeIntoOneDrawCallWithoutJoiningTheirShapes)
{
	Driver->beginScene();
	begin_movie();
	CGLCallRecorder::reset();
	fill_rect(10, 10, 60, 60, red);
	fill_rect(100, 10, 150, 60, blue);
	end_movie();
	EXPECT_EQ(draws(), 1u);
	// 4 + 1 + 1 + 4 + 1 vertices: the copies that join the strips, and one closing the batch, make 9
	// triangles of which the seam's have no area.
	Driver->endScene();
	EXPECT_EQ(Driver->getPrimitiveCountDrawn(0), 9u);
	Driver->beginScene();
	EXPECT_TRUE(same(at_window(30, 30), 255, 0, 0)) << at_window(30, 30);
	EXPECT_TRUE(same(at_window(120, 30), 0, 0, 255)) << at_window(120, 30);
	// This probe lies in the gap from x 60 to 100. Without the join copies the merged strip would
	// run on from the red corners to the blue ones and paint triangles here.
	EXPECT_TRUE(same(at_window(80, 30), 0, 0, 0)) << "between them: " << at_window(80, 30);
}

TEST_F(Batching, ATriangleListAfterAStripAndATextureChangeEachEndTheBatch)
{
	begin_movie();
	CGLCallRecorder::reset();
	fill_rect(10, 10, 60, 60, red);
	// The rectangle from (100, 10) to (150, 60) in pixels, times 20, as two separate triangles. No
	// new fill is set, so the change of primitive type is what splits the batch.
	const float triangles[12] = {2000, 200, 3000, 200, 2000, 1200, 3000, 200, 3000, 1200, 2000, 1200};
	Handler->draw_triangle_list(triangles, 6);
	Handler->end_display();
	EXPECT_EQ(draws(), 2u);

	swf::smart_ptr<swf::bitmap_info> empty_texture(Handler->create_bitmap_info_alpha(2, 2, nullptr));
	begin_movie();
	CGLCallRecorder::reset();
	fill_rect(10, 10, 60, 60, red);
	// Both primitives are strips this time, which would join if their state were equal, so the
	// second draw call comes from the texture.
	Handler->fill_style_bitmap(0, empty_texture.get_ptr(), swf::matrix(), swf::render_handler::WRAP_CLAMP);
	strip_rect(100, 10, 150, 60);
	Handler->end_display();
	EXPECT_EQ(draws(), 2u);
}

TEST_F(Batching, AStripLargerThanSixteenBitIndicesIsDrawnWhole)
{
	// Vertex 65536, the first that a 16-bit index cannot reach, is in column 32768, at x = 32768 /
	// 34999 x 480, about 449. The probe at 475 therefore needs the part of the strip beyond it.
	const std::vector<float> strip = long_strip(70000, 100, 200);
	begin_movie();
	Handler->fill_style_color(0, green);
	Handler->draw_mesh_strip(strip.data(), 70000);
	end_movie();
	for (int x : {5, 240, 475})
		EXPECT_TRUE(same(at_window(x, 150), 0, 255, 0)) << x << ": " << at_window(x, 150);
	EXPECT_TRUE(same(at_window(240, 250), 0, 0, 0)) << at_window(240, 250);
}

TEST_F(Batching, LineStripsOfNoSegmentDrawNothingAndALongOneReachesItsEnd)
{
	begin_movie();
	Handler->line_style_color(red);
	Handler->line_style_width(60.0f);
	CGLCallRecorder::reset();
	const float one[2] = {100.0f, 100.0f};
	// A strip of n points has n - 1 segments, so counts of 0 and 1 leave nothing to draw.
	Handler->draw_line_strip(one, 0);
	Handler->draw_line_strip(one, 1);
	EXPECT_EQ(draws(), 0u);
	std::vector<float> line;
	const int count = 70000;
	for (int i = 0; i < count; ++i)
	{
		// Dividing by count - 1 puts the last point on the right edge. Point 65536 falls at about
		// x 449, so the probe at 470 depends on points past the 16-bit range.
		line.push_back(movie_width * float(i) / float(count - 1));
		line.push_back(20.0f * 160.0f);
	}
	Handler->draw_line_strip(line.data(), count);
	end_movie();
	for (int x : {10, 240, 470})
		EXPECT_TRUE(same(at_window(x, 160), 255, 0, 0)) << x << ": " << at_window(x, 160);
	EXPECT_TRUE(same(at_window(240, 100), 0, 0, 0)) << at_window(240, 100);
}

TEST_F(Batching, ChangingTheBufferCapacityKeepsWhatIsQueued)
{
	begin_movie();
	fill_rect(10, 10, 60, 60, red);
	// The capacity changes between two fills of one frame. Drawing the red strip first or carrying
	// it into the new arrays would both pass; losing it would not.
	Handler->set_buffer_capacity(swf::render_handler::BUFFER_VERTEX, 5000);
	fill_rect(100, 10, 150, 60, blue);
	end_movie();
	EXPECT_TRUE(same(at_window(30, 30), 255, 0, 0)) << at_window(30, 30);
	EXPECT_TRUE(same(at_window(120, 30), 0, 0, 255)) << at_window(120, 30);
}

TEST_F(Batching, TheArraysGrowToHoldAStripWithItsJoinCopiesAndAKeptBatchIsJoinedToo)
{
	swf::BufferedRenderer batch;
	batch.setDriver(Driver);
	// Every vertex stands at the origin because only the counts matter here. The arrays struct
	// merely points into this vector, which has to stay alive while batches are queued from it.
	std::vector<zaz::core::vector3df> positions(2000, zaz::core::vector3df(0.0f, 0.0f, 0.0f));
	zaz::video::S3DVertexComponentArrays arrays;
	arrays.Position = positions.data();
	batch.queueBuffer(arrays, 2000, zaz::scene::EPT_TRIANGLE_STRIP);
	EXPECT_EQ(batch.getCapacity(), 2000 + 2) << "room for the strip and its two join copies";
	EXPECT_EQ(batch.getVertexCount(), 2000 + 1) << "into empty arrays: the trailing copy only";
	batch.flush();

	// Kept after a draw, the held vertices make the next strip start with a joining copy.
	batch.setBufferCapacity(swf::BufferedRenderer::MODE_KEEP_UNTIL_FRAME, 0);
	batch.queueBuffer(arrays, 4, zaz::scene::EPT_TRIANGLE_STRIP);
	batch.flush();
	batch.queueBuffer(arrays, 4, zaz::scene::EPT_TRIANGLE_STRIP);
	EXPECT_EQ(batch.getVertexCount(), (4 + 1) + (1 + 4 + 1));
	EXPECT_EQ(batch.getCapacity(), 2000 + 2) << "a smaller capacity asked for leaves the arrays";
}

// A batch is drawn before a primitive that, with the room for two join copies, would fill the arrays exactly.
TEST_F(Batching, ABatchIsDrawnFirstWhenTheNextPrimitiveWouldFillItsArraysExactly)
{
	swf::BufferedRenderer batch;
	batch.setDriver(Driver);
	std::vector<zaz::core::vector3df> positions(1024, zaz::core::vector3df(0.0f, 0.0f, 0.0f));
	zaz::video::S3DVertexComponentArrays arrays;
	arrays.Position = positions.data();
	const int capacity = swf::BufferedRenderer::initial_capacity;
	// Triangle lists get no join copies, so the joined counts are plain sums: 1017 + 4 and 1018 +
	// 3 both give 1021, which is capacity - 3. Room for two copies is asked for all the same,
	// which is why 1018 + 4 = 1022 is not joined although it would fit.
	const struct
	{
		int held, next;
		zaz::u32 draws;
		int heldAfter;
	} cases[] = {
		{capacity - 6, 4, 1, 4},         // 1018 + 4 + 2 = 1024: drawn first
		{capacity - 7, 4, 0, capacity - 3}, // 1017 + 4 + 2 = 1023: joined
		{capacity - 6, 3, 0, capacity - 3},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.held << " held, " << c.next << " more");
		batch.queueBuffer(arrays, c.held, zaz::scene::EPT_TRIANGLES);
		ASSERT_EQ(batch.getVertexCount(), c.held);
		// Reset after the first primitive is held, so that the count covers only a draw forced by
		// the second.
		CGLCallRecorder::reset();
		batch.queueBuffer(arrays, c.next, zaz::scene::EPT_TRIANGLES);
		EXPECT_EQ(draws(), c.draws);
		EXPECT_EQ(batch.getVertexCount(), c.heldAfter);
		EXPECT_EQ(batch.getCapacity(), capacity) << "the arrays never had to grow";
		// Empties the batch; the next case expects its count to start from zero.
		batch.beginFrame();
	}
}

TEST_F(Batching, ABitmapFillOnABitmapOfNoSizeSamplesItsFirstTexel)
{
	// A host texture in a bitmap that knows no size: the fill has no texel size to divide by.
	zaz::video::IImage* image = Driver->createImage(zaz::video::ECF_A8R8G8B8, zaz::core::dimension2d<zaz::s32>(2, 2));
	// Blue everywhere except a red first texel, so a fill that samples any other texel shows up as
	// blue.
	image->fill(zaz::video::SColor(255, 0, 0, 255));
	image->setPixel(0, 0, zaz::video::SColor(255, 255, 0, 0));
	zaz::video::ITexture* texture = Driver->addTexture("no size", image);
	image->drop();
	ASSERT_NE(texture, nullptr);
	// With nearest filtering the probe reads one texel unmixed with its blue neighbours. The
	// fields are written directly, so the dirty flags are raised along with them.
	texture->MinFilter = texture->MagFilter = zaz::video::ETFT_NEAREST;
	texture->Flags |= zaz::video::ETF_MIN_FILTER_DIRTY | zaz::video::ETF_MAG_FILTER_DIRTY;
	swf::smart_ptr<swf::bitmap_info> sizeless(new swf::bitmap_info(0, 0));
	sizeless->set_texture(texture);
	begin_movie();
	Handler->fill_style_bitmap(0, sizeless.get_ptr(), swf::matrix(), swf::render_handler::WRAP_REPEAT);
	strip_rect(100, 100, 200, 200);
	end_movie();
	EXPECT_TRUE(same(at_window(150, 150), 255, 0, 0)) << at_window(150, 150);
}

TEST_F(Batching, ABitmapDrawnWithAlphaZeroIsNotDrawn)
{
	swf::smart_ptr<swf::bitmap_info> bitmap(Handler->create_bitmap_info_alpha(2, 2, nullptr));
	swf::rect coords, uv;
	coords.m_x_max = coords.m_y_max = 2000.0f;
	uv.m_x_max = uv.m_y_max = 1.0f;
	begin_movie();
	CGLCallRecorder::reset();
	Handler->draw_bitmap(swf::matrix(), bitmap.get_ptr(), coords, uv, swf::rgba(255, 255, 255, 0));
	// Ending the display sends out what is queued, so a count of 0 after it means the bitmap was
	// never queued.
	Handler->end_display();
	EXPECT_EQ(draws(), 0u);
}
} // namespace
} // namespace render_test
