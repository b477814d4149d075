/*
 * Follows the client-side GL state as calls set it, and answers how much memory a draw or a
 * texture upload reads. A pointer call stores the array's layout together with the array buffer
 * bound at that moment, so bindBuffer has to be seen before setPointer. Element buffer contents
 * are mirrored in m_elementData, which highestIndex scans; the vertex it finds can then go to
 * bytesThrough to size a copy of an array.
 */
#include "GLClientState.h"

#include <algorithm>
#include <cstring>

namespace
{
size_t typeBytes(GLenum type)
{
	switch (type)
	{
	case GL_BYTE:
	case GL_UNSIGNED_BYTE:
		return 1;
	case GL_SHORT:
	case GL_UNSIGNED_SHORT:
		return 2;
	default:
		return 4; // GL_FLOAT, GL_FIXED
	}
}

size_t pixelBytes(GLenum format, GLenum type)
{
	// A packed type holds the whole pixel in two bytes, so it is settled before the format:
	// GL_RGBA with 4_4_4_4 is 2 bytes, not 4.
	if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1)
		return 2;
	switch (format)
	{
	case GL_RGBA:
		return 4;
	case GL_RGB:
		return 3;
	case GL_LUMINANCE_ALPHA:
		return 2;
	default:
		return 1; // GL_ALPHA, GL_LUMINANCE
	}
}

template <class Index>
GLuint highestOf(const unsigned char* bytes, GLsizei count)
{
	Index highest = 0;
	for (GLsizei i = 0; i < count; ++i)
	{
		Index value;
		// Copied out bytewise, since the index memory need not be aligned for Index.
		std::memcpy(&value, bytes + size_t(i) * sizeof(Index), sizeof(Index));
		highest = std::max(highest, value);
	}
	return highest;
}
} // namespace

size_t GLClientState::Array::bytesThrough(GLuint lastVertex) const
{
	// The last vertex adds its element alone, not a full step: three floats at stride 20 through
	// vertex 3 give 3 * 20 + 12 = 72 bytes.
	const size_t element = size_t(size) * typeBytes(type);
	const size_t step = stride ? size_t(stride) : element;
	return size_t(lastVertex) * step + element;
}

int GLClientState::arrayOf(GLenum capability) const
{
	switch (capability)
	{
	case GL_VERTEX_ARRAY:
		return VERTEX;
	case GL_NORMAL_ARRAY:
		return NORMAL;
	case GL_COLOR_ARRAY:
		return COLOR;
	case GL_TEXTURE_COORD_ARRAY:
		return clientUnit() < TEXTURE_UNITS ? texCoordArray() : -1;
	default:
		return -1;
	}
}

void GLClientState::setEnabled(GLenum capability, bool enabled)
{
	const int kind = arrayOf(capability);
	if (kind >= 0)
		m_arrays[kind].enabled = enabled;
}

void GLClientState::setPointer(int kind, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
	if (kind < 0 || kind >= ARRAY_COUNT)
		return;
	Array& array = m_arrays[kind];
	array.size = size;
	array.type = type;
	array.stride = stride;
	array.pointer = pointer;
	array.buffer = m_arrayBuffer;
}

void GLClientState::bindBuffer(GLenum target, GLuint buffer)
{
	(target == GL_ELEMENT_ARRAY_BUFFER ? m_elementBuffer : m_arrayBuffer) = buffer;
}

void GLClientState::bufferData(GLenum target, size_t size, const void* data)
{
	if (target != GL_ELEMENT_ARRAY_BUFFER || !m_elementBuffer)
		return;
	std::vector<unsigned char>& copy = m_elementData[m_elementBuffer];
	// Null data leaves the new store zeroed at full size, ready for bufferSubData to fill.
	copy.assign(size, 0);
	if (data)
		std::memcpy(copy.data(), data, size);
}

void GLClientState::bufferSubData(GLenum target, size_t offset, size_t size, const void* data)
{
	if (target != GL_ELEMENT_ARRAY_BUFFER || !m_elementBuffer || !data)
		return;
	std::vector<unsigned char>& copy = m_elementData[m_elementBuffer];
	// Compared by subtraction so that offset + size cannot wrap; a range past the copy's end
	// leaves it unchanged.
	if (offset <= copy.size() && size <= copy.size() - offset)
		std::memcpy(copy.data() + offset, data, size);
}

void GLClientState::deleteBuffers(GLsizei count, const GLuint* buffers)
{
	for (GLsizei i = 0; buffers && i < count; ++i)
	{
		m_elementData.erase(buffers[i]);
		// A deleted buffer is unbound, as GL does.
		if (m_arrayBuffer == buffers[i])
			m_arrayBuffer = 0;
		if (m_elementBuffer == buffers[i])
			m_elementBuffer = 0;
	}
}

void GLClientState::pixelStore(GLenum name, GLint value)
{
	if (name == GL_UNPACK_ALIGNMENT)
		m_unpackAlignment = value;
}

bool GLClientState::highestIndex(GLsizei count, GLenum type, const void* indices, GLuint& highest) const
{
	const size_t bytes = size_t(count) * typeBytes(type);
	const unsigned char* start = static_cast<const unsigned char*>(indices);
	if (m_elementBuffer)
	{
		const auto found = m_elementData.find(m_elementBuffer);
		const size_t offset = reinterpret_cast<size_t>(indices);
		if (found == m_elementData.end() || offset > found->second.size() || bytes > found->second.size() - offset)
			return false;
		start = found->second.data() + offset;
	}
	if (!start || count < 0)
		return false;
	highest = type == GL_UNSIGNED_BYTE ? highestOf<GLubyte>(start, count) : highestOf<GLushort>(start, count);
	return true;
}

size_t GLClientState::imageBytes(GLsizei width, GLsizei height, GLenum format, GLenum type) const
{
	if (width <= 0 || height <= 0)
		return 0;
	const size_t row = size_t(width) * pixelBytes(format, type);
	const size_t alignment = m_unpackAlignment > 0 ? size_t(m_unpackAlignment) : 1;
	// Rows start at multiples of the alignment but the last carries no padding: 3 by 2 GL_RGB
	// bytes at alignment 4 give 12 + 9 = 21.
	const size_t paddedRow = (row + alignment - 1) / alignment * alignment;
	return paddedRow * size_t(height - 1) + row;
}

GLClientState& GLClientState::current()
{
	static GLClientState state;
	return state;
}
