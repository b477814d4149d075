// Level of detail over the mesh cache, and the shape cache file's records written, read and damaged.
#include "base/rt_file.h"
#include "display/cached_data_io.h"
#include "display/cxform.h"
#include "display/mesh_set.h"
#include "fixtures/address_space_limit.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

using namespace shape_test;

namespace
{
// Keeps the order of the cache itself, which the tests expect to run from coarse to fine.
std::vector<float> tolerances(const swf::shape_character_def& shape)
{
	std::vector<float> out;
	for (int i = 0; i < shape.m_cached_meshes.size(); ++i)
		out.push_back(shape.m_cached_meshes[i]->get_error_tolerance());
	return out;
}

swf::matrix scaled(float s)
{
	swf::matrix m;
	m.concatenate_scale(s);
	return m;
}

// Each call may add a mesh set to the shape, so the order of calls in a test decides what the
// cache holds.
void display_at(swf::shape_character_def& shape, float scale)
{
	shape.display(scaled(scale), swf::cxform(), 1.0f, shape.m_fill_styles, shape.m_line_styles);
}

const char k_magic[] = "gsc";
const uint8_t k_version = 6;

//! A cache file as the movie writes it: header, one record for character 1, the terminator.
std::vector<uint8_t> cache_file_of(const swf::shape_character_def& shape)
{
	swf::rt_file out(swf::rt_file::memory_buffer);
	// Writes three characters only, leaving out the string's closing zero.
	out.write_bytes(k_magic, 3);
	swf::write_le(&out, k_version);
	swf::write_le(&out, int16_t(1));
	shape.output_cached_data(&out);
	swf::write_le(&out, int16_t(-1));
	// The position after the last write is the file's size, so it has to be read before rewinding.
	std::vector<uint8_t> bytes(size_t(out.get_position()));
	out.set_position(0);
	out.read_bytes(bytes.data(), int(bytes.size()));
	return bytes;
}

//! Reads such a file into the shape; false for a damaged one.
bool read_cache_file(std::vector<uint8_t> bytes, swf::shape_character_def* shape)
{
	swf::rt_file in(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	char magic[3];
	uint8_t version = 0;
	int16_t id = 0, end = 0;
	// The checks run left to right and stop at the first failure, so a wrong header is refused
	// before the shape is touched.
	if (in.read_bytes(magic, 3) != 3 || memcmp(magic, k_magic, 3) != 0 || !swf::read_le(&in, &version) ||
	    version != k_version || !swf::read_le(&in, &id) || id != 1)
		return false;
	// Finding -1 right behind the record also proves that the shape's reader took exactly its own
	// bytes.
	return shape->input_cached_data(&in) && swf::read_le(&in, &end) && end == -1;
}
} // namespace

// The allowed error E is 20 divided by the scale, and a new set is built at three quarters of it:
// 15 for E = 20, 7.5 for 10, 60 for 80. A set is reused while its tolerance is no greater than E
// and E is at most three times that tolerance.
TEST(MeshCache, LevelOfDetailSequence)
{
	auto shape = read_shape(circle_body(), 22);
	display_at(*shape, 1.0f); // E = 20: a set of 15
	EXPECT_EQ(tolerances(*shape), (std::vector<float>{15.0f}));
	display_at(*shape, 1.0f);
	EXPECT_EQ(tolerances(*shape), (std::vector<float>{15.0f}));
	display_at(*shape, 2.0f); // E = 10: finer
	EXPECT_EQ(tolerances(*shape), (std::vector<float>{15.0f, 7.5f}));
	display_at(*shape, 0.5f); // E = 40: 15 serves up to 45
	EXPECT_EQ(tolerances(*shape), (std::vector<float>{15.0f, 7.5f}));
	display_at(*shape, 0.25f); // E = 80: coarser
	EXPECT_EQ(tolerances(*shape), (std::vector<float>{60.0f, 15.0f, 7.5f}));
	// A scale of zero gives no finite E and must not add a set.
	display_at(*shape, 0.0f);
	EXPECT_EQ(shape->m_cached_meshes.size(), 3);
}

TEST(MeshCache, CacheSizeIsBounded)
{
	auto shape = read_shape(square_body(), 2);
	// Scales from 2^-20 to 2^19, each halving E. The set built for one step is then too coarse for
	// the next, so every step asks for a new one and the limit is reached.
	for (int i = 0; i < 40; ++i)
		display_at(*shape, std::pow(2.0f, float(i - 20)));
	EXPECT_EQ(shape->m_cached_meshes.size(), swf::shape_character_def::MAX_CACHED_MESH_SETS);
	std::vector<float> t = tolerances(*shape);
	// Sorted when read backwards, meaning the tolerances fall from front to back.
	EXPECT_TRUE(std::is_sorted(t.rbegin(), t.rend()));
	display_at(*shape, std::pow(2.0f, 19.0f)); // the last scale is still served
	EXPECT_EQ(shape->m_cached_meshes.size(), swf::shape_character_def::MAX_CACHED_MESH_SETS);
}

// Values are held between 0.000001 and 1000000. Negative input goes to the lower limit and NaN to
// the upper one.
TEST(MeshCache, CurveMaxPixelErrorIsLimited)
{
	struct Case
	{
		float in, stored;
	} cases[] = {{0.0f, 0.000001f}, {1e9f, 1000000.0f}, {NAN, 1000000.0f}, {2.5f, 2.5f}, {-3.0f, 0.000001f}};
	for (const Case& c : cases)
	{
		swf::set_curve_max_pixel_error(c.in);
		EXPECT_FLOAT_EQ(swf::get_curve_max_pixel_error(), c.stored);
	}
	// The setting is shared by the whole process and would otherwise carry over into tests that
	// run later.
	swf::set_curve_max_pixel_error(1.0f);
}

TEST(MeshCache, MeshSetRecordLayout)
{
	swf::mesh_set set;
	set.m_error_tolerance = 2.0f;
	swf::point strip[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
	set.set_tri_strip(2, strip, 4);
	swf::point line[3] = {{0, 0}, {5, 5}, {9, 0}};
	set.add_line_strip(4, line, 3);
	swf::rt_file out(swf::rt_file::memory_buffer);
	set.output_cached_data(&out);
	std::vector<uint8_t> bytes(size_t(out.get_position()));
	out.set_position(0);
	out.read_bytes(bytes.data(), int(bytes.size()));
	// In order: tolerance 2.0 as a float, one layer, three style slots, a presence byte for each
	// slot (only style 2 has a strip), then 8 coordinates for the four points.
	std::vector<uint8_t> expected = {0, 0, 0, 0x40, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 8, 0, 0, 0};
	ASSERT_GE(bytes.size(), expected.size());
	EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(expected.size())), expected);
	size_t strips_at = expected.size() + 8 * 4 + 4; // the strip's floats, the empty list's count
	// One line strip, of style 4, with 6 coordinates for its three points.
	std::vector<uint8_t> line_record = {1, 0, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0};
	EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(strips_at), bytes.begin() + long(strips_at + 12)),
	          line_record);
	EXPECT_EQ(bytes.size(), strips_at + 12 + 6 * 4);
}

TEST(MeshCache, CacheFileReadsBackAndRewritesByteIdentical)
{
	auto shape = read_shape(new_styles_body(), 22);
	display_at(*shape, 1.0f);
	display_at(*shape, 0.25f);
	display_at(*shape, 3.0f);
	std::vector<uint8_t> written = cache_file_of(*shape);
	// The file goes through the file system.
	const char* path = "mesh_cache_test.gsc";
	// The unnamed stream is destroyed at the end of this statement, which flushes and closes the
	// file before it is opened for reading.
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), long(written.size()));
	std::ifstream file(path, std::ios::binary);
	std::vector<uint8_t> from_disk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	std::remove(path);

	auto copy = read_shape(new_styles_body(), 22);
	ASSERT_TRUE(read_cache_file(from_disk, copy.get()));
	EXPECT_EQ(tolerances(*copy), tolerances(*shape));
	// Comparing the rewritten bytes covers the coordinates too, which the tolerances alone would
	// not.
	EXPECT_EQ(cache_file_of(*copy), written);
	size_t before = copy->m_cached_meshes.size();
	display_at(*copy, 1.0f); // served from what was read
	EXPECT_EQ(copy->m_cached_meshes.size(), before);
}

#ifndef __SANITIZE_ADDRESS__
// Left out under AddressSanitizer, whose own huge address space reservations do not go together
// with a cap on it.
TEST(MeshCache, DamagedCacheFilesFailCleanlyWithinSixtyFourMegabytes)
{
	auto shape = read_shape(circle_body(), 22);
	display_at(*shape, 1.0f);
	display_at(*shape, 4.0f);
	const std::vector<uint8_t> good = cache_file_of(*shape);
	address_space_limit::fresh_child fresh;
	// Runs in a child process, so the memory cap ends with it and does not touch the other tests.
	// Exit code 2 means a shortened file was accepted, 3 that no altered file was.
	EXPECT_EXIT(
	    {
		    // What the process holds now, plus 64 MiB: an allocation beyond that fails and ends the child.
		    address_space_limit::cap_at_current_plus(64u << 20);
		    int accepted = 0;
		    for (size_t at = 4; at < good.size(); ++at)
			    for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)})
			    {
				    std::vector<uint8_t> bad = good;
				    bad[at] = value;
				    swf::shape_character_def target(nullptr);
				    // Some altered files are expected to load, for instance when only a
				    // coordinate's value has changed, so acceptances are counted and not treated
				    // as errors.
				    accepted += read_cache_file(bad, &target) ? 1 : 0;
				    // Lacks at least the last byte of the terminator, so it can never be a
				    // complete file.
				    std::vector<uint8_t> cut(good.begin(), good.begin() + long(at));
				    swf::shape_character_def truncated(nullptr);
				    if (read_cache_file(cut, &truncated))
					    exit(2);
			    }
		    exit(accepted > 0 ? 0 : 3);
	    },
	    ::testing::ExitedWithCode(0), "");
}
#endif

TEST(MeshCache, CorruptCountsAreRejected)
{
	struct Case
	{
		const char* name;
		// The bare shape record without the file header: set count, then tolerance (1.0 here),
		// layer count, slot count, presence byte and coordinate count. The huge coordinate count
		// is even, so it cannot be turned down merely for being odd.
		std::vector<uint8_t> record;
	} cases[] = {
	    {"negative set count", {0xFF, 0xFF, 0xFF, 0xFF}},
	    {"huge set count", {0xFF, 0xFF, 0xFF, 0x7F}},
	    {"huge layer count", {1, 0, 0, 0, 0, 0, 0x80, 0x3F, 0xFF, 0xFF, 0xFF, 0x7F}},
	    {"huge coordinate count", {1, 0, 0, 0, 0, 0, 0x80, 0x3F, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0xFE, 0xFF, 0xFF, 0x7F}},
	    {"odd coordinate count", {1, 0, 0, 0, 0, 0, 0x80, 0x3F, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
	    {"truncated", {1, 0, 0, 0, 0, 0, 0x80}},
	};
	for (const Case& c : cases)
	{
		std::vector<uint8_t> bytes = c.record;
		swf::rt_file in(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
		swf::shape_character_def shape(nullptr);
		EXPECT_FALSE(shape.input_cached_data(&in)) << c.name;
		// A failed read must not leave a partly read set behind in the cache.
		EXPECT_EQ(shape.m_cached_meshes.size(), 0) << c.name;
	}
}
