// GLClientState: the client-side OpenGL ES 1.1 state a program has set (its vertex arrays, buffer bindings,
// client texture unit and unpack alignment), kept as the calls pass, so that a copy of what a draw reads can
// be taken and the program's own arrays can be put back after something else has drawn.
#ifndef GLRECORDER_GL_CLIENT_STATE_H
#define GLRECORDER_GL_CLIENT_STATE_H

#include <GLES/gl.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

class GLClientState
{
public:
	//! The texture units whose coordinate arrays are followed (the engine uses two).
	static const int TEXTURE_UNITS = 4;
	enum ArrayKind
	{
		VERTEX,
		NORMAL,
		COLOR,
		TEXCOORD,
		ARRAY_COUNT = TEXCOORD + TEXTURE_UNITS
	};

	//! One vertex array as the last pointer call set it.
	struct Array
	{
		bool enabled = false;
		GLint size = 4;
		GLenum type = GL_FLOAT;
		GLsizei stride = 0;
		const void* pointer = nullptr;
		//! The array buffer bound when the pointer was set: 0 means `pointer` is client memory.
		GLuint buffer = 0;

		//! Bytes from `pointer` that vertices 0 to `lastVertex` span.
		size_t bytesThrough(GLuint lastVertex) const;
		bool isClientMemory() const { return enabled && buffer == 0 && pointer; }
	};

	//! The array a client-state capability names (GL_VERTEX_ARRAY ...) for the current client unit; -1 for
	//! one not followed.
	int arrayOf(GLenum capability) const;
	//! The array a pointer call of this kind sets: VERTEX, NORMAL, COLOR or the current unit's TEXCOORD.
	int texCoordArray() const { return TEXCOORD + clientUnit(); }

	void setEnabled(GLenum capability, bool enabled);
	void setPointer(int array, GLint size, GLenum type, GLsizei stride, const void* pointer);
	void bindBuffer(GLenum target, GLuint buffer);
	//! Keeps a copy of an element array buffer's indices, so the highest vertex a draw from it reaches is known.
	void bufferData(GLenum target, size_t size, const void* data);
	void bufferSubData(GLenum target, size_t offset, size_t size, const void* data);
	void deleteBuffers(GLsizei count, const GLuint* buffers);
	void setClientActiveTexture(GLenum unit) { m_clientActiveTexture = unit; }
	void pixelStore(GLenum name, GLint value);

	//! The highest vertex index among `count` indices of `type` at `indices` (client memory, or an offset into
	//! the bound element buffer); false when they cannot be read.
	bool highestIndex(GLsizei count, GLenum type, const void* indices, GLuint& highest) const;
	//! Bytes a texture upload of this size, format and type reads under the current unpack alignment.
	size_t imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) const;

	const Array& array(int kind) const { return m_arrays[kind]; }
	GLuint arrayBuffer() const { return m_arrayBuffer; }
	GLuint elementBuffer() const { return m_elementBuffer; }
	GLenum clientActiveTexture() const { return m_clientActiveTexture; }
	int clientUnit() const { return static_cast<int>(m_clientActiveTexture - GL_TEXTURE0); }

	//! The state every program's calls pass through.
	static GLClientState& current();

private:
	Array m_arrays[ARRAY_COUNT];
	GLuint m_arrayBuffer = 0;
	GLuint m_elementBuffer = 0;
	GLenum m_clientActiveTexture = GL_TEXTURE0;
	GLint m_unpackAlignment = 4;
	std::unordered_map<GLuint, std::vector<unsigned char>> m_elementData;
};

#endif
