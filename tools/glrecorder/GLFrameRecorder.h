// GLFrameRecorder: the OpenGL ES 1.1 calls of one frame, each kept with a copy of the memory it reads (vertex
// arrays, indices, matrices, pixels), played back as plain GL calls from those copies. A program linked with
// the gl_frame_recorder library has every GL call of its own code routed through the recorder's wrappers
// (the linker's --wrap), so the calls of the engine, the Flash player and the game are all seen; they cost one
// test of a pointer each while nothing records.
#ifndef GLRECORDER_GL_FRAME_RECORDER_H
#define GLRECORDER_GL_FRAME_RECORDER_H

#include "GLClientState.h"

#include <GLES/gl.h>

#include <initializer_list>
#include <string>
#include <vector>

//! The entry points the recorder keeps, named without their "gl" prefix.
#define GL_FRAME_RECORDER_ENTRIES(X)                                                                                \
	X(ActiveTexture) X(AlphaFunc) X(BindBuffer) X(BindTexture) X(BlendFunc) X(BufferData) X(BufferSubData) X(Clear)  \
	X(ClearColor) X(ClearDepthf) X(ClientActiveTexture) X(ClipPlanef) X(Color4ub) X(ColorMask) X(ColorPointer)       \
	X(CompressedTexImage2D) X(CopyTexImage2D) X(CullFace) X(DepthFunc) X(DepthMask) X(DepthRangef) X(Disable)        \
	X(DisableClientState) X(DrawArrays) X(DrawElements) X(Enable) X(EnableClientState) X(Flush) X(Fogf) X(Fogfv)     \
	X(FrontFace) X(Hint) X(LightModelfv) X(Lightf) X(Lightfv) X(LineWidth) X(LoadIdentity) X(LoadMatrixf)            \
	X(Materialf) X(Materialfv) X(MatrixMode) X(MultMatrixf) X(Normal3f) X(NormalPointer) X(PixelStorei)             \
	X(PointSize) X(PolygonOffset) X(PopMatrix) X(PushMatrix) X(Scissor) X(ShadeModel) X(StencilFunc) X(StencilMask)  \
	X(StencilOp) X(TexCoordPointer) X(TexEnvf) X(TexEnvi) X(TexImage2D) X(TexParameterf) X(TexParameteri)           \
	X(TexSubImage2D) X(Translatef) X(VertexPointer) X(Viewport)

class GLFrameRecorder
{
public:
#define GL_FRAME_RECORDER_ENUM(name) name,
	enum class Entry : unsigned char
	{
		GL_FRAME_RECORDER_ENTRIES(GL_FRAME_RECORDER_ENUM)
	};
#undef GL_FRAME_RECORDER_ENUM

	//! One argument word.
	union Word
	{
		Word(GLint value) : i(value) {}
		Word(GLuint value) : u(value) {}
		Word(GLfloat value) : f(value) {}
		Word(GLubyte value) : u(value) {}
		GLint i;
		GLuint u;
		GLfloat f;
	};
	static const int MAX_WORDS = 8;
	struct Call
	{
		Entry entry;
		Word words[MAX_WORDS] = {0, 0, 0, 0, 0, 0, 0, 0};
		//! The copy the call reads, a buffer offset, or null.
		const void* data = nullptr;
	};

	GLFrameRecorder() = default;
	~GLFrameRecorder();
	GLFrameRecorder(const GLFrameRecorder&) = delete;
	GLFrameRecorder& operator=(const GLFrameRecorder&) = delete;

	//! Drops what was kept and keeps every GL call from now on.
	void begin();
	//! Stops keeping calls.
	void end();
	//! Makes the kept calls, then puts back the vertex arrays and buffer bindings the program last set, so that
	//! its own next frame draws from its own memory.
	void replay() const;

	const std::vector<Call>& calls() const { return m_calls; }
	//! Why the kept frame cannot be played back as it is ("" when it can): it made or deleted GL objects, or
	//! drew from memory whose extent could not be told.
	const std::string& unreplayable() const { return m_unreplayable; }

	//! The recorder keeping calls now, or null.
	static GLFrameRecorder* recording() { return s_recording; }

	// What the wrappers hand over; each is called before the GL call itself is made.
	void add(Entry entry, std::initializer_list<Word> words, const void* data = nullptr);
	//! Keeps `bytes` bytes from `source` (null stays null) with the call.
	void addCopy(Entry entry, std::initializer_list<Word> words, const void* source, size_t bytes);
	//! A pointer call: the copy of client memory is taken at the first draw that reads it.
	void addPointer(Entry entry, int array, std::initializer_list<Word> words, const void* pointer);
	void addDrawArrays(GLenum mode, GLint first, GLsizei count);
	void addDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
	void refuse(const char* reason);

private:
	//! What the recording knows of one client array's copies.
	struct ArrayCopy
	{
		//! The kept pointer call still waiting for its copy, or -1.
		long pending = -1;
		//! The last copy handed to GL and what it was copied from.
		const unsigned char* copy = nullptr;
		size_t bytes = 0;
		const void* source = nullptr;
	};

	const void* keep(const void* source, size_t bytes);
	//! Makes sure every client array the next draw reads is set to a copy holding vertices 0 to `lastVertex`.
	void copyClientArrays(GLuint lastVertex);
	void setArrayToCopy(int array, const unsigned char* copy);
	void makeCall(const Call& call) const;
	void restoreProgramState() const;

	std::vector<Call> m_calls;
	std::vector<std::vector<unsigned char>> m_copies;
	ArrayCopy m_arrayCopies[GLClientState::ARRAY_COUNT];
	std::string m_unreplayable;
	static GLFrameRecorder* s_recording;
};

#endif
