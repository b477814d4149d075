// The recorder on the headless OpenGL ES context: a frame kept while a program draws, played back after the
// screen was cleared to another colour and the program's memory was changed, must give the same pixels; and
// after the playback the program draws from its own arrays again.
#include "GLFrameRecorder.h"

#include "platform/gles_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
const int WIDTH = 320;
const int HEIGHT = 480;

struct Rgb
{
	int r, g, b;
	bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
	return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb BLACK{0, 0, 0};
const Rgb RED{255, 0, 0};
const Rgb GREEN{0, 255, 0};
const Rgb WHITE{255, 255, 255};

//! A triangle around (x, y) in clip coordinates, pointing up.
std::vector<GLfloat> triangleAt(GLfloat x, GLfloat y)
{
	return {x - 0.3f, y - 0.3f, x + 0.3f, y - 0.3f, x, y + 0.3f};
}

class GLFrameRecorderTest : public testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(context.create(false)) << context.error(); }
	void TearDown() override { context.destroy(); }

	std::vector<uint8_t> frame()
	{
		const uint8_t* pixels = context.finishFrame();
		return std::vector<uint8_t>(pixels, pixels + WIDTH * HEIGHT * 4);
	}
	//! The colour at clip coordinates (x, y).
	static Rgb at(const std::vector<uint8_t>& frame, GLfloat x, GLfloat y)
	{
		const int column = std::min(WIDTH - 1, int((x + 1) / 2 * WIDTH));
		const int row = std::min(HEIGHT - 1, int((y + 1) / 2 * HEIGHT));
		const uint8_t* p = &frame[(size_t(row) * WIDTH + column) * 4];
		return {p[0], p[1], p[2]};
	}
	static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
	{
		size_t count = 0;
		for (size_t i = 0; i < a.size(); i += 4)
			count += !std::equal(&a[i], &a[i] + 3, &b[i]);
		return count;
	}
	//! Clears to blue outside the recording, so a playback that draws nothing cannot pass.
	static void clearToBlue()
	{
		glClearColor(0, 0, 1, 1);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	static void clearToBlack()
	{
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT);
	}

	platform::gles_context context;
	GLFrameRecorder recorder;
};
} // namespace

TEST_F(GLFrameRecorderTest, EachDrawIsPlayedBackFromWhatItsMemoryHeldWhenItDrew)
{
	// One vertex array, set before the recording, refilled between two draws under the same pointer (as a
	// driver refills its dynamic batch), and changed again after the frame.
	std::vector<GLfloat> shape = triangleAt(-0.5f, 0.0f);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, shape.data());
	recorder.begin();
	clearToBlack();
	glColor4ub(255, 0, 0, 255);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	const std::vector<GLfloat> right = triangleAt(0.5f, 0.0f);
	std::copy(right.begin(), right.end(), shape.begin());
	glColor4ub(0, 255, 0, 255);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	recorder.end();
	const std::vector<uint8_t> drawn = frame();
	ASSERT_EQ(at(drawn, -0.5f, 0.0f), RED);
	ASSERT_EQ(at(drawn, 0.5f, 0.0f), GREEN);

	const std::vector<GLfloat> elsewhere = triangleAt(0.0f, 0.6f);
	std::copy(elsewhere.begin(), elsewhere.end(), shape.begin());
	clearToBlue();
	recorder.replay();
	const std::vector<uint8_t> played = frame();
	EXPECT_EQ(differing(drawn, played), 0u);
	EXPECT_EQ(at(played, -0.5f, 0.0f), RED);
	EXPECT_EQ(at(played, 0.5f, 0.0f), GREEN);
	EXPECT_EQ(at(played, 0.0f, 0.6f), BLACK);
}

TEST_F(GLFrameRecorderTest, AfterAPlaybackTheProgramDrawsFromItsOwnArrayAgain)
{
	std::vector<GLfloat> shape = triangleAt(-0.5f, 0.0f);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, shape.data());
	recorder.begin();
	clearToBlack();
	glColor4ub(255, 0, 0, 255);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	recorder.end();
	recorder.replay();
	// The program's next frame sets no pointer: it believes its own array is still set, and has moved it.
	const std::vector<GLfloat> right = triangleAt(0.5f, 0.0f);
	std::copy(right.begin(), right.end(), shape.begin());
	clearToBlack();
	glColor4ub(255, 255, 255, 255);
	glDrawArrays(GL_TRIANGLES, 0, 3);
	const std::vector<uint8_t> next = frame();
	EXPECT_EQ(at(next, 0.5f, 0.0f), WHITE);
	EXPECT_EQ(at(next, -0.5f, 0.0f), BLACK);
}

TEST_F(GLFrameRecorderTest, AnIndexedDrawFromAnElementBufferKeepsEveryVertexItsIndicesReach)
{
	// The highest index is last, and only in the buffer: the vertices are client memory.
	const GLushort indices[] = {0, 1, 2, 0, 2, 3};
	GLuint elements = 0;
	glGenBuffers(1, &elements);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
	std::vector<GLfloat> square = {0.1f, -0.4f, 0.9f, -0.4f, 0.9f, 0.4f, 0.1f, 0.4f};
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, square.data());
	recorder.begin();
	clearToBlack();
	glColor4ub(0, 255, 0, 255);
	glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
	recorder.end();
	ASSERT_EQ(recorder.unreplayable(), "");
	const std::vector<uint8_t> drawn = frame();
	// Both halves of the square: the second triangle reaches vertex 3.
	ASSERT_EQ(at(drawn, 0.8f, -0.3f), GREEN);
	ASSERT_EQ(at(drawn, 0.2f, 0.3f), GREEN);

	std::fill(square.begin(), square.end(), 0.0f);
	clearToBlue();
	recorder.replay();
	EXPECT_EQ(differing(drawn, frame()), 0u);
	glDeleteBuffers(1, &elements);
}

TEST_F(GLFrameRecorderTest, ATextureUploadInTheFrameKeepsItsPaddedRows)
{
	// Three RGB texels a row are 9 bytes, padded to 12 by the default unpack alignment of 4.
	GLuint texture = 0;
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
	std::vector<uint8_t> texels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, // bottom row: red, green, blue
	                               255, 255, 255, 0, 0, 0, 255, 0, 0};       // top row: white, black, red
	const GLfloat screen[] = {-1, -1, 1, -1, 1, 1, -1, 1};
	// Three quarters of the texture across the screen: one texel column per third.
	const GLfloat corners[] = {0, 0, 0.75f, 0, 0.75f, 1, 0, 1};
	glEnable(GL_TEXTURE_2D);
	glEnableClientState(GL_VERTEX_ARRAY);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glVertexPointer(2, GL_FLOAT, 0, screen);
	glTexCoordPointer(2, GL_FLOAT, 0, corners);
	glColor4ub(255, 255, 255, 255);
	recorder.begin();
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
	glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
	recorder.end();
	const std::vector<uint8_t> drawn = frame();
	ASSERT_EQ(at(drawn, -0.9f, -0.9f), RED);
	ASSERT_EQ(at(drawn, 0.0f, -0.9f), GREEN);
	ASSERT_EQ(at(drawn, 0.9f, 0.9f), RED) << "the last texel of the padded top row";

	std::fill(texels.begin(), texels.end(), 0);
	glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
	clearToBlue();
	recorder.replay();
	EXPECT_EQ(differing(drawn, frame()), 0u);
	glDeleteTextures(1, &texture);
}

TEST_F(GLFrameRecorderTest, AFrameThatMakesOrDeletesGLObjectsIsNotPlayedBackAsItIs)
{
	// Names made before the recording, for the frames that delete one.
	GLuint texture = 0, buffer = 0;
	glGenTextures(1, &texture);
	glGenBuffers(1, &buffer);
	GLuint made = 0;
	const std::vector<std::function<void()>> frames = {
	    [&] { glGenTextures(1, &made); },
	    [&] { glDeleteTextures(1, &texture); },
	    [&] { glGenBuffers(1, &made); },
	    [&] { glDeleteBuffers(1, &buffer); },
	};
	for (size_t i = 0; i < frames.size(); ++i)
	{
		recorder.begin();
		clearToBlack();
		frames[i]();
		recorder.end();
		EXPECT_NE(recorder.unreplayable(), "") << "frame " << i;
	}
	recorder.begin();
	clearToBlack();
	recorder.end();
	EXPECT_EQ(recorder.unreplayable(), "");
}
