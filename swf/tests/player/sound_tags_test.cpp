// Sound tags against a recording back end: ADPCM decoding, formats passed through, start and stop tags,
// the streaming sound, and silence without a back end.
#include "movie_test_support.h"

#include "player/sound_handler.h"
#include "player/sound_sample.h"
#include "player/sound_tags.h"

#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using fixtures::BitWriter;
using fixtures::SwfWriter;
using movie_test::load_movie;
using movie_test::recording_sound_handler;
using movie_test::log_capture;

namespace
{
SwfWriter stage(uint16_t frames = 1)
{
	return SwfWriter(8, {0, 2000, 0, 2000}, 12.0, frames);
}

//! An ADPCM body: code size, then one block header per channel and the codes given.
std::vector<uint8_t> adpcm(int code_bits, int16_t first_sample, int step_index, const std::vector<uint32_t>& codes)
{
	// The code size is stored less two in two bits, so code_bits must be 2 to 5. The header's
	// first sample is itself output: two codes make three samples.
	BitWriter bits;
	bits.ub(uint32_t(code_bits - 2), 2).sb(first_sample, 16).ub(uint32_t(step_index), 6);
	for (uint32_t code : codes)
		bits.ub(code, code_bits);
	fixtures::ByteWriter out;
	bits.flushTo(out);
	return out.take();
}
} // namespace

TEST(SoundTags, AdpcmDecodesToSixteenBitSamples)
{
	struct adpcm_case
	{
		const char* what;
		int code_bits;
		int16_t first;
		int index;
		std::vector<uint32_t> codes;
		std::vector<int16_t> expected;
	};
	// In the third case step index 20 means a step of 50, so code 0b01 adds (3*50)>>1 = 75; 32760
	// + 75 = 32835 is held to 32767 instead of wrapping to a negative sample.
	const adpcm_case cases[] = {
		// step 7: +((2*1+1)*7)>>1 = 10, index 0+2 -> step 9: -((1)*9)>>1 = 4
		{"2-bit codes", 2, 100, 0, {0b01, 0b10}, {100, 110, 106}},
		// 0b101 at step 7 lowers by ((2*1+1)*7)>>2 = 5; the index stays clamped at 0
		{"3-bit code lowers and clamps the index", 3, 0, 0, {0b101, 0b000}, {0, -5, -4}},
		{"raising past the top clamps", 2, 32760, 20, {0b01}, {32760, 32767}},
		{"lowering past the bottom clamps", 5, -32760, 88, {0b11111}, {-32760, -32768}},
	};
	for (const adpcm_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Declared before the movie, so it is there when the tags load and still there when the
		// movie, destroyed first, releases its samples.
		recording_sound_handler handler;
		SwfWriter writer = stage();
		// The arguments after the id are format 1 (ADPCM), rate code 1 (11025 Hz), sixteen-bit and
		// mono. The count is that of the expected samples, which includes the one from the block
		// header.
		writer.defineSound(3, 1, 1, true, false, uint32_t(c.expected.size()), adpcm(c.code_bits, c.first, c.index, c.codes));
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.end().fws());
		ASSERT_EQ(handler.sounds.size(), 1u);
		EXPECT_EQ(handler.sounds[0].format, swf::sound_handler::FORMAT_NATIVE16);
		EXPECT_EQ(handler.sounds[0].rate, 11025);
		EXPECT_EQ(handler.samples(0), c.expected);
		ASSERT_NE(movie->get_sound_sample(3), nullptr);
		// 41 is the id the back end gave the sound; the movie's own id, 3, is only the key to look
		// it up.
		EXPECT_EQ(movie->get_sound_sample(3)->m_sound_id, 41);
	}
}

TEST(SoundTags, EachCodeMovesTheStepIndexByItsSizesTable)
{
	// From step index 30, every magnitude of the code size in turn, signs alternating, then a 0 that shows the
	// last move; each sample's delta is the step the previous code's move chose. Worked by hand from the IMA
	// step sizes and the four index tables.
	struct table_case
	{
		int code_bits;
		std::vector<uint32_t> codes;
		std::vector<int16_t> expected;
	};
	// The 2-bit row, traced: index 30 has step 130, so 0b0 adds 130>>1 = 65 and moves the index to
	// 29. There the step is 118, so 0b11 takes off (3*118)>>1 = 177, giving -112, and moves the
	// index up two to 31. Step 143 then adds 71, giving -41.
	const table_case cases[] = {
		{2, {0b0, 0b11, 0b0}, {0, 65, -112, -41}},
		{3, {0b0, 0b101, 0b10, 0b111, 0b0}, {0, 32, -56, 77, -150, -103}},
		{4, {0b0, 0b1001, 0b10, 0b1011, 0b100, 0b1101, 0b110, 0b1111, 0b0}, {0, 16, -28, 38, -46, 53, -94, 161, -362, -288}},
		{5,
		 {0b0, 0b10001, 0b10, 0b10011, 0b100, 0b10101, 0b110, 0b10111, 0b1000, 0b11001, 0b1010, 0b11011, 0b1100, 0b11101,
		  0b1110, 0b11111, 0b0},
		 {0, 8, -14, 19, -23, 26, -29, 30, -31, 32, -46, 59, -110, 216, -541, 1572, -6228, -5072}},
	};
	for (const table_case& c : cases)
	{
		SCOPED_TRACE(c.code_bits);
		recording_sound_handler handler;
		SwfWriter writer = stage();
		writer.defineSound(3, 1, 1, true, false, uint32_t(c.expected.size()), adpcm(c.code_bits, 0, 30, c.codes));
		const swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.end().fws());
		ASSERT_EQ(handler.sounds.size(), 1u);
		EXPECT_EQ(handler.samples(0), c.expected);
	}
}

TEST(SoundTags, AdpcmBlocksHold4096SamplesPerChannel)
{
	// 4097 mono samples: a full block, then a block that is only its header.
	BitWriter bits;
	// The code size is written once, at the start of the body; the second block's header below
	// does not repeat it.
	bits.ub(0, 2).sb(0, 16).ub(0, 6);
	// Starts at 1 because the header already supplies the block's first sample: 4095 codes
	// complete the 4096.
	for (int i = 1; i < 4096; ++i)
		bits.ub(0b00, 2);
	// This header begins at bit 8214, inside a byte, so blocks follow each other without padding.
	// A decoder that took these bits for more codes would not end on -1234.
	bits.sb(-1234, 16).ub(3, 6);
	fixtures::ByteWriter body;
	bits.flushTo(body);
	recording_sound_handler handler;
	SwfWriter writer = stage();
	writer.defineSound(3, 1, 3, true, false, 4097, body.take());
	load_movie(writer.end().fws());
	ASSERT_EQ(handler.sounds.size(), 1u);
	const std::vector<int16_t> samples = handler.samples(0);
	ASSERT_EQ(samples.size(), 4097u);
	EXPECT_EQ(samples.back(), -1234);
	EXPECT_EQ(handler.sounds[0].rate, 44100);
}

TEST(SoundTags, OtherFormatsPassThroughAsStored)
{
	struct format_case
	{
		uint8_t format;
		bool sixteen_bit;
		int passed_format;
	};
	const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
	// Format 3 is passed on by sample size, as 7 for sixteen bits and as 3 for eight; formats 2
	// and 0 keep their numbers.
	for (const format_case& c : {format_case{3, true, 7}, format_case{3, false, 3}, format_case{2, true, 2}, format_case{0, true, 0}})
	{
		recording_sound_handler handler;
		SwfWriter writer = stage();
		writer.defineSound(3, c.format, 2, c.sixteen_bit, true, 3, data);
		load_movie(writer.end().fws());
		ASSERT_EQ(handler.sounds.size(), 1u);
		EXPECT_EQ(handler.sounds[0].format, c.passed_format) << int(c.format);
		EXPECT_EQ(handler.sounds[0].data, data);
		EXPECT_EQ(handler.sounds[0].rate, 22050);
		EXPECT_TRUE(handler.sounds[0].stereo);
	}
}

TEST(SoundTags, StartSoundPlaysOrStopsAndSamplesAreReleased)
{
	recording_sound_handler handler;
	log_capture log;
	SwfWriter writer = stage();
	// The undefined id 9 comes last: it must log its line and leave the two valid starts in place.
	writer.defineSound(3, 3, 0, false, false, 2, {0, 0}).startSound(3, false, 4).startSound(3, true).startSound(9, false);
	{
		// The inner scope ends the movie while the handler is still alive to record the release.
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.end().fws());
		// Checked before any frame runs, so the missing sound has to be reported at load time.
		EXPECT_TRUE(log.contains("start_sound_loader: sound_id 9 is not defined"));
		movie_test::recording_character timeline(movie.get_ptr());
		timeline.run_frame(0, false);
		EXPECT_EQ(handler.calls, (std::vector<std::string>{"play 41 4", "stop 41"}));
		timeline.run_frame(0, true); // jumping back starts nothing
		EXPECT_EQ(handler.calls.size(), 2u);
	}
	EXPECT_EQ(handler.calls.back(), "release 41");
}

TEST(SoundTags, AdpcmCountBeyondItsDataIsRefused)
{
	recording_sound_handler handler;
	log_capture log;
	SwfWriter writer = stage();
	// The body holds 30 bits: the code size, one header and three 2-bit codes. The claimed count
	// is far beyond that, and the whole sound is dropped rather than cut to fit, so the back end
	// never hears of it.
	writer.defineSound(3, 1, 0, true, true, 0xFFFFFFF0u, adpcm(2, 0, 0, {1, 2, 3}));
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.end().fws());
	EXPECT_TRUE(handler.sounds.empty());
	EXPECT_EQ(movie->get_sound_sample(3), nullptr);
	EXPECT_TRUE(log.contains("claims 4294967280 samples"));
}

TEST(SoundTags, StreamingSoundIsFedBlockByBlock)
{
	recording_sound_handler handler;
	SwfWriter writer = stage(5);
	// The head announces MP3 with 576 samples per block, and that becomes the sound's sample
	// count. Three frames pass before the first block that counts.
	writer.soundStreamBlock({9, 9}) // before the head: nothing
		.soundStreamHead(2, 3, true, 576)
		.showFrame()
		.showFrame()
		.showFrame()
		.soundStreamBlock({0, 1, 0, 0, 7, 7, 7})
		.showFrame()
		.soundStreamBlock({0, 1, 0, 0, 7})
		.showFrame()
		.end();
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.fws());
	// The head alone creates the sound, with no data; the blocks are appended to it during
	// loading, as no frame is run here.
	ASSERT_EQ(handler.sounds.size(), 1u);
	EXPECT_EQ(handler.sounds[0].sample_count, 576);
	EXPECT_TRUE(handler.sounds[0].data.empty());
	// Frames count from 0, so the block after three shown frames lies in frame 3. The early block
	// in frame 0 must not set the start.
	EXPECT_EQ(movie->m_stream_sound_start_frame, 3);
	// MP3 blocks drop their sample count and seek (4 bytes) before the data.
	EXPECT_EQ(handler.calls, (std::vector<std::string>{"append 41 3", "append 41 1"}));

	// The streaming sound goes with its movie.
	movie = nullptr;
	EXPECT_EQ(handler.calls.back(), "release 41");
}

TEST(SoundTags, WithoutABackEndSoundTagsAddNothing)
{
	log_capture log;
	SwfWriter writer = stage();
	// With no handler made, sound 3 is never defined, yet starting it must stay silent too, unlike
	// the undefined id in the test with a back end.
	writer.defineSound(3, 1, 0, true, false, 3, adpcm(2, 0, 0, {1, 2})).startSound(3, false).soundStreamHead(3, 0, false, 10).soundStreamBlock({1});
	swf::smart_ptr<swf::movie_def_impl> movie = load_movie(writer.end().fws());
	EXPECT_EQ(movie->get_sound_sample(3), nullptr);
	EXPECT_EQ(movie->get_playlist(0)->size(), 0);
	EXPECT_EQ(movie->m_stream_sound_id, -1);
	EXPECT_TRUE(log.lines().empty());
	// The rate table answers without a back end; code 0 is its lowest rate.
	EXPECT_EQ(swf::get_sample_rate(0), 5512);
}
