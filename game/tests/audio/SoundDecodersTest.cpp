// The wave decoders against files made by python3 and sox, and sox's own decoding of IMA ADPCM.
#include "audio/CSoundDecoderADPCM.h"
#include "audio/CSoundDecoderMSWAV.h"
#include "audio/CSoundDecoderOGG.h"
#include "support/Python.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Checks the wave, SWAV and OGG decoders with files made by python3 and sox or assembled byte by
// byte in the test. Decoded samples are compared with a formula, with sox's own decoding or with
// values worked out by hand. Decode counts in frames, one sample for each channel, so buffers and
// indexes are multiplied by the channel count. The tests also cover what happens at the end of the
// data, with and without looping, and what a decoder does with a file it cannot read.
const int Frames = 1000;

// The Python scripts repeat this formula, so the two must change together. It rises by 37 a frame
// from -32768, and frame 999 gives 36963 - 32768 = 4195.
short leftSample(int i)
{
	return static_cast<short>((i * 37) % 65536 - 32768);
}
// Differs from the left side so that swapped channels would show. Frame 999 gives -10989. The
// Python scripts repeat this formula too.
short rightSample(int i)
{
	return static_cast<short>(-((i * 11) % 30000));
}

class SoundDecoders : public testing::Test
{
protected:
	// Runs in the temporary folder, so file names can be given without a path. A failed assertion
	// here leaves only this helper; the test itself goes on.
	void sox(const std::string& arguments)
	{
		const std::string command = "cd " + app.path("") + " && sox -q " + arguments;
		ASSERT_EQ(0, std::system(command.c_str())) << command;
	}
	// The file has no header, so its bytes are taken as 16-bit samples in the machine's own byte
	// order.
	std::vector<short> rawSamples(const std::string& name)
	{
		std::ifstream in(app.path(name), std::ios::binary);
		const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		std::vector<short> samples(bytes.size() / 2);
		std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
		return samples;
	}
	//! Every frame of the file, decoded in requests the decoder accepts whole.
	static std::vector<short> decodeAll(ISoundDecoder& decoder)
	{
		// The decoder turns the wanted 700 into a size it can serve, which for ADPCM means whole
		// blocks.
		const int request = decoder.GetNumSamplesPerDecode(700);
		const int channels = decoder.GetChannel();
		std::vector<short> all;
		std::vector<short> out(request * channels);
		// Looping is off, so a result of 0 marks the end. A short last request adds only the
		// frames it returned.
		for (int got; (got = decoder.Decode(out.data(), request, false)) > 0;)
			all.insert(all.end(), out.begin(), out.begin() + got * channels);
		return all;
	}

	TempAppFolder app;
};
} // namespace

TEST_F(SoundDecoders, PcmFramesComeOutExactlyWhereverTheDataChunkLies)
{
	// An 18-byte format chunk and an odd-sized chunk of another kind before the data.
	pythonOutput("import struct\n"
	             "frames = b\"\".join(struct.pack(\"<hh\", (i * 37) % 65536 - 32768, -((i * 11) % 30000))"
	             " for i in range(1000))\n"
	             "fmt = struct.pack(\"<HHIIHHH\", 1, 2, 22050, 88200, 4, 16, 0)\n"
	             "body = b\"WAVE\" + b\"fmt \" + struct.pack(\"<I\", 18) + fmt + b\"LIST\" + struct.pack(\"<I\", 5)"
	             " + b\"INFOx\\0\" + b\"data\" + struct.pack(\"<I\", len(frames)) + frames\n"
	             "open(\"" + app.path("pcm.wav") + "\", \"wb\").write(b\"RIFF\" + struct.pack(\"<I\", len(body)) + body)\n");
	// The five-byte chunk takes six bytes in the file, since RIFF pads odd chunks to an even
	// length. A decoder that left out the pad byte would look for the data chunk one byte too
	// early.
	CSoundDecoderMSWAV decoder("pcm.wav");
	ASSERT_TRUE(decoder.IsValid());
	EXPECT_EQ(22050, decoder.GetSamplingRate());
	EXPECT_EQ(16, decoder.GetSampleFormat());
	EXPECT_EQ(Frames, decoder.GetTotalSamples());
	const std::vector<short> samples = decodeAll(decoder);
	ASSERT_EQ(2u * Frames, samples.size());
	for (int i = 0; i < Frames; ++i)
	{
		ASSERT_EQ(leftSample(i), samples[2 * i]) << i;
		ASSERT_EQ(rightSample(i), samples[2 * i + 1]) << i;
	}
	EXPECT_FALSE(decoder.HasMoreData());
}

TEST_F(SoundDecoders, ARequestPastTheEndGetsTheRemainingFramesAndALoopStartsOver)
{
	pythonOutput("import wave, struct\n"
	             "w = wave.open(\"" + app.path("pcm.wav") + "\", \"wb\")\n"
	             "w.setnchannels(2); w.setsampwidth(2); w.setframerate(22050)\n"
	             "w.writeframes(b\"\".join(struct.pack(\"<hh\", (i * 37) % 65536 - 32768, -((i * 11) % 30000))"
	             " for i in range(1000)))\n"
	             "w.close()\n");
	CSoundDecoderMSWAV decoder("pcm.wav");
	ASSERT_TRUE(decoder.IsValid());
	std::vector<short> out(2 * 600);
	EXPECT_EQ(600, decoder.Decode(out.data(), 600, true));
	// Of 1000 frames, 600 are gone and 400 remain. The request is not topped up from the start;
	// its last frame, at index 399, is frame 999 of the file.
	EXPECT_EQ(400, decoder.Decode(out.data(), 600, true));
	EXPECT_EQ(rightSample(999), out[2 * 399 + 1]);
	EXPECT_EQ(600, decoder.Decode(out.data(), 600, true));
	EXPECT_EQ(leftSample(0), out[0]) << "the loop went back to the first frame";
}

TEST_F(SoundDecoders, ImaAdpcmDecodesWithinOneStepOfSox)
{
	for (const char* channels : {"1", "2"})
	{
		sox(std::string("-n -r 22050 -b 16 -c ") + channels + " source.wav synth 0.4 sine 440 sine 1750");
		sox("source.wav -e ima-adpcm ima.wav");
		// Sox decodes its own compressed file, so the reference has the same coding losses and
		// only the decoders' rounding can differ.
		sox("ima.wav -t raw -e signed-integer -b 16 reference.raw");
		const std::vector<short> reference = rawSamples("reference.raw");
		CSoundDecoderMSWAV decoder("ima.wav");
		ASSERT_TRUE(decoder.IsValid()) << channels;
		EXPECT_EQ(std::atoi(channels), decoder.GetChannel());
		const std::vector<short> samples = decodeAll(decoder);
		ASSERT_EQ(reference.size(), samples.size()) << channels;
		int worst = 0;
		for (size_t i = 0; i < samples.size(); ++i)
			worst = std::max(worst, std::abs(samples[i] - reference[i]));
		EXPECT_LE(worst, 1) << channels << " channel(s)";
		EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 8000) << "the tones were decoded, not silence";
	}
}

// Looping, the request that reaches the end returns the samples the fact chunk counts, without the padding of
// the last block.
TEST_F(SoundDecoders, ALoopingImaAdpcmDecodeEndsWithTheFactCount)
{
	sox("-n -r 22050 -b 16 -c 1 source.wav synth 0.12 sine 440");
	sox("source.wav -e ima-adpcm ima.wav");
	CSoundDecoderMSWAV decoder("ima.wav");
	ASSERT_TRUE(decoder.IsValid());
	const int effective = decoder.GetNbEffectiveSamples();
	// The wanted 1000 is rounded up to whole blocks.
	const int request = decoder.GetNumSamplesPerDecode(1000);
	ASSERT_EQ(1010, request) << "two blocks of 505 samples";
	ASSERT_GT(effective, request);
	ASSERT_NE(0, effective % 505) << "the last block is padded";
	std::vector<short> out(request);
	int total = 0, last = 0;
	// While looping, data does not run out, so the total is what ends this. The tone has 0.12 x
	// 22050 = 2646 samples, read as 1010, 1010 and 626. Four passes make 10584, the first total
	// past 10000, so the loop stops right after a pass's last request, and that is the one checked
	// below.
	while (decoder.HasMoreData() && total < 10000)
		total += last = decoder.Decode(out.data(), request, true);
	EXPECT_EQ(effective % request, last);
	EXPECT_TRUE(decoder.HasMoreData()) << "the loop went back to the start";
	EXPECT_EQ(request, decoder.Decode(out.data(), request, true));
}

TEST_F(SoundDecoders, ASwavFileDecodesLowNibbleFirstIntoEqualStereoSides)
{
	std::vector<uint8_t> file(40, 0xAB); // a header the decoder reads past
	// After four zero bytes come the nibbles 7, 1, 0, 0, the low half of each byte first. By the
	// IMA rules, starting from 0 with step 7, they add 11, 6, 1 and 1, which gives 11, 17, 18 and
	// 19. With the high half first the result would start at 1.
	for (uint8_t byte : {0, 0, 0, 0, 0x17, 0x00})
		file.push_back(byte);
	app.write("note.swav", file);
	CSoundDecoderADPCM decoder("note.swav");
	ASSERT_TRUE(decoder.IsOpen());
	// One element more than four stereo frames need: its value shows whether the decoder writes
	// past the request.
	short out[2 * 4 + 1];
	out[8] = 12345;
	EXPECT_EQ(4, decoder.Decode(out, 4, false));
	EXPECT_EQ((std::vector<short>{11, 11, 17, 17, 18, 18, 19, 19}), std::vector<short>(out, out + 8));
	EXPECT_EQ(12345, out[8]);
	// At the end, a looping request returns nothing but goes back to the start, so the next one
	// gets all four frames again.
	EXPECT_EQ(0, decoder.Decode(out, 4, true));
	EXPECT_EQ(4, decoder.Decode(out, 4, false)) << "the loop went back to the start";
	EXPECT_EQ(11, out[0]);
	EXPECT_EQ(2, decoder.GetChannel()) << "a caller sizes its buffer from what the decoder says it writes";
	EXPECT_EQ(16, decoder.GetSampleFormat());
}

TEST_F(SoundDecoders, FilesThatAreNoReadableWaveGiveNoSamples)
{
	// Writes the id, the size with its lowest byte first, and the body. It adds no pad byte, so
	// bodies must have an even length, as the 16 and 64 bytes here do.
	const auto chunk = [](const char* id, std::vector<uint8_t> body) {
		std::vector<uint8_t> bytes(id, id + 4);
		const uint32_t size = static_cast<uint32_t>(body.size());
		for (int i = 0; i < 4; ++i)
			bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
		bytes.insert(bytes.end(), body.begin(), body.end());
		return bytes;
	};
	// The RIFF size stays 0. The decoder does not depend on it: short.wav below is built the same
	// way and is valid.
	const auto riff = [](std::vector<std::vector<uint8_t>> chunks) {
		std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
		for (const auto& c : chunks)
			bytes.insert(bytes.end(), c.begin(), c.end());
		return bytes;
	};
	// Builds a 16-byte format body for 22050 Hz (0x5622) and 16 bits. Code, channels and block
	// size get one byte each, so they must stay below 256.
	const auto format = [](int code, int channels, int blockAlign) {
		return std::vector<uint8_t>{static_cast<uint8_t>(code), 0, static_cast<uint8_t>(channels), 0, 0x22, 0x56, 0, 0,
		                            0, 0, 0, 0, static_cast<uint8_t>(blockAlign), 0, 16, 0};
	};
	const std::vector<uint8_t> data(64, 0x11);
	std::vector<uint8_t> cutFormat = riff({chunk("fmt ", format(1, 2, 4))});
	// The RIFF header takes 12 bytes and the chunk header 8, which leaves 6 of the 16 format
	// bytes.
	cutFormat.resize(26);
	// Code 1 is PCM and 17 is IMA ADPCM. A stereo ADPCM block starts with 4 bytes for each
	// channel, so 13 bytes would leave 5, which two channels cannot share evenly.
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
	} cases[] = {
	    {"not RIFF", std::vector<uint8_t>(64, 'x')},
	    {"no format chunk", riff({chunk("data", data)})},
	    {"data before format", riff({chunk("data", data), chunk("fmt ", format(1, 2, 4))})},
	    {"block align 0", riff({chunk("fmt ", format(1, 2, 0)), chunk("data", data)})},
	    {"IMA ADPCM stereo blocks of 13 bytes", riff({chunk("fmt ", format(17, 2, 13)), chunk("data", data)})},
	    {"IMA ADPCM of 3 channels", riff({chunk("fmt ", format(17, 3, 36)), chunk("data", data)})},
	    // A frame is channels x bits / 8 bytes: a larger block would overrun a buffer sized by the channels.
	    {"PCM blocks of 200 bytes for 16-bit mono", riff({chunk("fmt ", format(1, 1, 200)), chunk("data", data)})},
	    {"PCM blocks of 2 bytes for 16-bit stereo", riff({chunk("fmt ", format(1, 2, 2)), chunk("data", data)})},
	    {"PCM of no channel", riff({chunk("fmt ", format(1, 0, 4)), chunk("data", data)})},
	    {"cut inside the format chunk", cutFormat},
	};
	testing::internal::CaptureStderr();
	for (const auto& c : cases)
	{
		app.write("bad.wav", c.bytes);
		CSoundDecoderMSWAV decoder("bad.wav");
		EXPECT_FALSE(decoder.IsValid()) << c.what;
		// The sevens show that a refused file leaves the caller's buffer alone, even when looping
		// is asked for.
		short out[4] = {7, 7, 7, 7};
		EXPECT_EQ(0, decoder.Decode(out, 2, true)) << c.what;
		EXPECT_EQ(7, out[0]) << c.what;
		EXPECT_EQ(-1, decoder.GetChannel()) << c.what;
	}
	CSoundDecoderMSWAV missing("missing.wav");
	EXPECT_FALSE(missing.IsValid());
	CSoundDecoderADPCM missingSwav("missing.swav");
	short out[2] = {};
	EXPECT_EQ(0, missingSwav.Decode(out, 1, false));
	testing::internal::GetCapturedStderr();

	// A data chunk that claims more than the file holds yields what is there.
	app.write("short.wav", riff({chunk("fmt ", format(1, 2, 4)), std::vector<uint8_t>{'d', 'a', 't', 'a', 0, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}}));
	// The size bytes 0, 1, 0, 0 claim 256 bytes, but eight follow. At four bytes a frame that
	// makes two frames.
	CSoundDecoderMSWAV cut("short.wav");
	ASSERT_TRUE(cut.IsValid());
	short frames[2 * 64];
	EXPECT_EQ(2, cut.Decode(frames, 64, false));
}

TEST_F(SoundDecoders, TheOggPlaceholderHandsOutNoMoreThanTheBufferHolds)
{
	app.write("track.ogg", std::string("OggS-0123"));
	CSoundDecoderOGG decoder("track.ogg");
	// The bytes of the file are handed out as they are, so the size is that of the text.
	EXPECT_EQ(9, decoder.GetPCMSize());
	// A frame is two shorts, or four bytes, so the third element must keep its value.
	short out[3] = {0, 0, 0x5555};
	EXPECT_EQ(1, decoder.Decode(out, 1, false));
	EXPECT_EQ(0, std::memcmp(out, "OggS", 4));
	EXPECT_EQ(0x5555, out[2]);
	short rest[8] = {};
	EXPECT_EQ(1, decoder.Decode(rest, 4, false)) << "one whole frame is left";
	EXPECT_EQ(0, std::memcmp(rest, "-012", 4));
	// Nine bytes hold two frames of four; the single byte left over is no whole frame and is not
	// handed out.
	EXPECT_EQ(0, decoder.Decode(rest, 4, false));
	CSoundDecoderOGG missing("missing.ogg");
	EXPECT_EQ(0, missing.Decode(rest, 4, true));
}
