/*
 * Records GL calls into m_calls and makes them again on demand, with client memory replaced by
 * copies held in m_copies. begin publishes the recorder in s_recording, where the wrappers find it
 * until end. A pointer call does not say how many vertices will be read, so its copy waits: a draw
 * works out the last vertex it reaches, then copyClientArrays fills in the waiting call or inserts
 * a new one ahead of the draw. replay uses the __real_ entry points, so it is neither recorded nor
 * followed, and finishes by setting the program's arrays and bindings from GLClientState.
 */
#include "GLFrameRecorder.h"

#include "GLRealCalls.h"

#include <algorithm>
#include <cstring>

GLFrameRecorder* GLFrameRecorder::s_recording = nullptr;

namespace
{
size_t indexBytes(GLenum type)
{
	return type == GL_UNSIGNED_BYTE ? 1 : 2;
}
} // namespace

GLFrameRecorder::~GLFrameRecorder()
{
	// Otherwise s_recording could keep pointing at a destroyed recorder.
	end();
}

void GLFrameRecorder::begin()
{
	m_calls.clear();
	m_copies.clear();
	m_unreplayable.clear();
	// The array records point into m_copies, so they are reset when the copies go.
	for (ArrayCopy& copy : m_arrayCopies)
		copy = ArrayCopy();
	s_recording = this;
}

void GLFrameRecorder::end()
{
	// Another recorder may have begun since and taken over; its recording is left running.
	if (s_recording == this)
		s_recording = nullptr;
}

void GLFrameRecorder::add(Entry entry, std::initializer_list<Word> words, const void* data)
{
	Call call;
	call.entry = entry;
	std::copy(words.begin(), words.begin() + std::min<size_t>(words.size(), MAX_WORDS), call.words);
	call.data = data;
	m_calls.push_back(call);
}

void GLFrameRecorder::addCopy(Entry entry, std::initializer_list<Word> words, const void* source, size_t bytes)
{
	add(entry, words, source ? keep(source, bytes) : nullptr);
}

void GLFrameRecorder::addPointer(Entry entry, int array, std::initializer_list<Word> words, const void* pointer)
{
	ArrayCopy& copy = m_arrayCopies[array];
	copy = ArrayCopy();
	// Into a bound buffer the pointer is an offset, kept as it is; client memory is copied at the first draw.
	if (!GLClientState::current().arrayBuffer())
		copy.pending = static_cast<long>(m_calls.size());
	// The index stored above is the place this call takes in m_calls, so nothing may be added in
	// between.
	add(entry, words, pointer);
}

void GLFrameRecorder::addDrawArrays(GLenum mode, GLint first, GLsizei count)
{
	// First 2 and count 3 draw vertices 2, 3 and 4: the copy runs through 4, and starts at vertex
	// 0 so that `first` stays valid as recorded.
	if (count > 0 && first >= 0)
		copyClientArrays(static_cast<GLuint>(first + count - 1));
	// Added after the copying, so pointer calls inserted there come ahead of the draw.
	add(Entry::DrawArrays, {mode, first, count});
}

void GLFrameRecorder::addDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
	const GLClientState& state = GLClientState::current();
	bool readsClientMemory = false;
	// Indices need scanning only when some enabled array lies in client memory; arrays in buffers
	// are recorded without a copy.
	for (int array = 0; array < GLClientState::ARRAY_COUNT; ++array)
		readsClientMemory = readsClientMemory || state.array(array).isClientMemory();
	if (readsClientMemory && count > 0)
	{
		GLuint highest = 0;
		if (!state.highestIndex(count, type, indices, highest))
			return refuse("a draw's indices could not be read");
		copyClientArrays(highest);
	}
	// A bound element buffer makes `indices` an offset to keep as it is; otherwise the indices
	// themselves are copied, 6 shorts being 12 bytes.
	if (state.elementBuffer())
		add(Entry::DrawElements, {mode, count, type}, indices);
	else
		addCopy(Entry::DrawElements, {mode, count, type}, indices, size_t(std::max(count, 0)) * indexBytes(type));
}

void GLFrameRecorder::refuse(const char* reason)
{
	if (m_unreplayable.empty())
		m_unreplayable = reason;
}

const void* GLFrameRecorder::keep(const void* source, size_t bytes)
{
	const unsigned char* from = static_cast<const unsigned char*>(source);
	// Growing m_copies moves the inner vectors without moving their bytes, so pointers handed out
	// earlier stay valid. A kept copy must not be resized or changed afterwards, as calls and
	// array records point into it.
	m_copies.emplace_back(from, from + bytes);
	return m_copies.back().data();
}

void GLFrameRecorder::copyClientArrays(GLuint lastVertex)
{
	const GLClientState& state = GLClientState::current();
	for (int array = 0; array < GLClientState::ARRAY_COUNT; ++array)
	{
		const GLClientState::Array& set = state.array(array);
		if (!set.isClientMemory())
			continue;
		// Sized to the highest vertex this draw needs: a later draw reaching further fails the
		// size test below and gets a larger copy.
		const size_t bytes = set.bytesThrough(lastVertex);
		ArrayCopy& copy = m_arrayCopies[array];
		// The last copy still holds what this draw reads: the program drew again from unchanged memory.
		if (copy.pending < 0 && copy.copy && copy.source == set.pointer && bytes <= copy.bytes &&
		    std::memcmp(copy.copy, set.pointer, bytes) == 0)
			continue;
		const unsigned char* kept = static_cast<const unsigned char*>(keep(set.pointer, bytes));
		// A pointer call of this frame waits for its copy; otherwise the memory was set earlier or has changed
		// under the same pointer (a vertex buffer the program refills), and a pointer call of our own goes in.
		if (copy.pending >= 0)
			m_calls[size_t(copy.pending)].data = kept;
		else
			setArrayToCopy(array, kept);
		// From here the array has a real copy, so later draws compare against it, and a change
		// goes in as a new pointer call rather than altering one that earlier draws use.
		copy.pending = -1;
		copy.copy = kept;
		copy.bytes = bytes;
		copy.source = set.pointer;
	}
}

void GLFrameRecorder::setArrayToCopy(int array, const unsigned char* copy)
{
	const GLClientState& state = GLClientState::current();
	const GLClientState::Array& set = state.array(array);
	const GLuint boundBuffer = state.arrayBuffer();
	// GL reads a pointer as an offset while an array buffer is bound, so the recorded stream
	// unbinds it around the pointer call.
	if (boundBuffer)
		add(Entry::BindBuffer, {GLenum(GL_ARRAY_BUFFER), GLuint(0)});
	switch (array)
	{
	case GLClientState::VERTEX:
		add(Entry::VertexPointer, {set.size, set.type, set.stride}, copy);
		break;
	case GLClientState::NORMAL:
		add(Entry::NormalPointer, {set.type, set.stride}, copy);
		break;
	case GLClientState::COLOR:
		add(Entry::ColorPointer, {set.size, set.type, set.stride}, copy);
		break;
	default:
	{
		// Array 4 is TEXCOORD + 1, so unit 1. The pointer call goes to the selected client unit,
		// which is switched only if it differs and then put back for the calls that follow.
		const int unit = array - GLClientState::TEXCOORD;
		const bool otherUnit = unit != state.clientUnit();
		if (otherUnit)
			add(Entry::ClientActiveTexture, {GLenum(GL_TEXTURE0 + unit)});
		add(Entry::TexCoordPointer, {set.size, set.type, set.stride}, copy);
		if (otherUnit)
			add(Entry::ClientActiveTexture, {state.clientActiveTexture()});
	}
	}
	// The program's later calls were made with this binding in force, so the stream returns to it.
	if (boundBuffer)
		add(Entry::BindBuffer, {GLenum(GL_ARRAY_BUFFER), boundBuffer});
}

void GLFrameRecorder::replay() const
{
	for (const Call& call : m_calls)
		makeCall(call);
	restoreProgramState();
}

// The program's driver shadows this state: it must find GL as it left it.
void GLFrameRecorder::restoreProgramState() const
{
	const GLClientState& state = GLClientState::current();
	for (int array = 0; array < GLClientState::ARRAY_COUNT; ++array)
	{
		const GLClientState::Array& set = state.array(array);
		if (!set.pointer && !set.enabled && !set.buffer)
			continue;
		// Bound first, because the pointer call below captures the binding: with buffer 0 the
		// pointer is client memory, otherwise an offset.
		__real_glBindBuffer(GL_ARRAY_BUFFER, set.buffer);
		GLenum capability = GL_TEXTURE_COORD_ARRAY;
		switch (array)
		{
		case GLClientState::VERTEX:
			__real_glVertexPointer(set.size, set.type, set.stride, set.pointer);
			capability = GL_VERTEX_ARRAY;
			break;
		case GLClientState::NORMAL:
			__real_glNormalPointer(set.type, set.stride, set.pointer);
			capability = GL_NORMAL_ARRAY;
			break;
		case GLClientState::COLOR:
			__real_glColorPointer(set.size, set.type, set.stride, set.pointer);
			capability = GL_COLOR_ARRAY;
			break;
		default:
			// This selects the unit for both the pointer call and the enable or disable after the
			// switch, where capability is still GL_TEXTURE_COORD_ARRAY.
			__real_glClientActiveTexture(GL_TEXTURE0 + (array - GLClientState::TEXCOORD));
			__real_glTexCoordPointer(set.size, set.type, set.stride, set.pointer);
		}
		(set.enabled ? __real_glEnableClientState : __real_glDisableClientState)(capability);
	}
	// The loop changed the client unit and array binding on its way, so the program's own values
	// come last.
	__real_glClientActiveTexture(state.clientActiveTexture());
	__real_glBindBuffer(GL_ARRAY_BUFFER, state.arrayBuffer());
	__real_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.elementBuffer());
}

void GLFrameRecorder::makeCall(const Call& call) const
{
	// Each case must read the words in the order, and through the union member, that the wrapper
	// stored them: a GLfloat through f, an enum through u, a GLint or size through i.
	const Word* w = call.words;
	const GLfloat* floats = static_cast<const GLfloat*>(call.data);
	switch (call.entry)
	{
	case Entry::ActiveTexture: return __real_glActiveTexture(w[0].u);
	case Entry::AlphaFunc: return __real_glAlphaFunc(w[0].u, w[1].f);
	case Entry::BindBuffer: return __real_glBindBuffer(w[0].u, w[1].u);
	case Entry::BindTexture: return __real_glBindTexture(w[0].u, w[1].u);
	case Entry::BlendFunc: return __real_glBlendFunc(w[0].u, w[1].u);
	case Entry::BufferData: return __real_glBufferData(w[0].u, w[1].i, call.data, w[2].u);
	case Entry::BufferSubData: return __real_glBufferSubData(w[0].u, w[1].i, w[2].i, call.data);
	case Entry::Clear: return __real_glClear(w[0].u);
	case Entry::ClearColor: return __real_glClearColor(w[0].f, w[1].f, w[2].f, w[3].f);
	case Entry::ClearDepthf: return __real_glClearDepthf(w[0].f);
	case Entry::ClientActiveTexture: return __real_glClientActiveTexture(w[0].u);
	case Entry::ClipPlanef: return __real_glClipPlanef(w[0].u, floats);
	case Entry::Color4ub: return __real_glColor4ub(GLubyte(w[0].u), GLubyte(w[1].u), GLubyte(w[2].u), GLubyte(w[3].u));
	case Entry::ColorMask:
		return __real_glColorMask(GLboolean(w[0].u), GLboolean(w[1].u), GLboolean(w[2].u), GLboolean(w[3].u));
	case Entry::ColorPointer: return __real_glColorPointer(w[0].i, w[1].u, w[2].i, call.data);
	case Entry::CompressedTexImage2D:
		return __real_glCompressedTexImage2D(w[0].u, w[1].i, w[2].u, w[3].i, w[4].i, w[5].i, w[6].i, call.data);
	case Entry::CopyTexImage2D:
		return __real_glCopyTexImage2D(w[0].u, w[1].i, w[2].u, w[3].i, w[4].i, w[5].i, w[6].i, w[7].i);
	case Entry::CullFace: return __real_glCullFace(w[0].u);
	case Entry::DepthFunc: return __real_glDepthFunc(w[0].u);
	case Entry::DepthMask: return __real_glDepthMask(GLboolean(w[0].u));
	case Entry::DepthRangef: return __real_glDepthRangef(w[0].f, w[1].f);
	case Entry::Disable: return __real_glDisable(w[0].u);
	case Entry::DisableClientState: return __real_glDisableClientState(w[0].u);
	case Entry::DrawArrays: return __real_glDrawArrays(w[0].u, w[1].i, w[2].i);
	// The data is a kept index copy or an element buffer offset, whichever addDrawElements chose;
	// GL tells them apart by the element buffer bound at that point.
	case Entry::DrawElements: return __real_glDrawElements(w[0].u, w[1].i, w[2].u, call.data);
	case Entry::Enable: return __real_glEnable(w[0].u);
	case Entry::EnableClientState: return __real_glEnableClientState(w[0].u);
	case Entry::Flush: return __real_glFlush();
	case Entry::Fogf: return __real_glFogf(w[0].u, w[1].f);
	case Entry::Fogfv: return __real_glFogfv(w[0].u, floats);
	case Entry::FrontFace: return __real_glFrontFace(w[0].u);
	case Entry::Hint: return __real_glHint(w[0].u, w[1].u);
	case Entry::LightModelfv: return __real_glLightModelfv(w[0].u, floats);
	case Entry::Lightf: return __real_glLightf(w[0].u, w[1].u, w[2].f);
	case Entry::Lightfv: return __real_glLightfv(w[0].u, w[1].u, floats);
	case Entry::LineWidth: return __real_glLineWidth(w[0].f);
	case Entry::LoadIdentity: return __real_glLoadIdentity();
	// The 16 floats come from the copy; the filler word stored with them is not read.
	case Entry::LoadMatrixf: return __real_glLoadMatrixf(floats);
	case Entry::Materialf: return __real_glMaterialf(w[0].u, w[1].u, w[2].f);
	case Entry::Materialfv: return __real_glMaterialfv(w[0].u, w[1].u, floats);
	case Entry::MatrixMode: return __real_glMatrixMode(w[0].u);
	case Entry::MultMatrixf: return __real_glMultMatrixf(floats);
	case Entry::Normal3f: return __real_glNormal3f(w[0].f, w[1].f, w[2].f);
	case Entry::NormalPointer: return __real_glNormalPointer(w[0].u, w[1].i, call.data);
	case Entry::PixelStorei: return __real_glPixelStorei(w[0].u, w[1].i);
	case Entry::PointSize: return __real_glPointSize(w[0].f);
	case Entry::PolygonOffset: return __real_glPolygonOffset(w[0].f, w[1].f);
	case Entry::PopMatrix: return __real_glPopMatrix();
	case Entry::PushMatrix: return __real_glPushMatrix();
	case Entry::Scissor: return __real_glScissor(w[0].i, w[1].i, w[2].i, w[3].i);
	case Entry::ShadeModel: return __real_glShadeModel(w[0].u);
	case Entry::StencilFunc: return __real_glStencilFunc(w[0].u, w[1].i, w[2].u);
	case Entry::StencilMask: return __real_glStencilMask(w[0].u);
	case Entry::StencilOp: return __real_glStencilOp(w[0].u, w[1].u, w[2].u);
	case Entry::TexCoordPointer: return __real_glTexCoordPointer(w[0].i, w[1].u, w[2].i, call.data);
	case Entry::TexEnvf: return __real_glTexEnvf(w[0].u, w[1].u, w[2].f);
	case Entry::TexEnvi: return __real_glTexEnvi(w[0].u, w[1].u, w[2].i);
	case Entry::TexImage2D:
		return __real_glTexImage2D(w[0].u, w[1].i, w[2].i, w[3].i, w[4].i, w[5].i, w[6].u, w[7].u, call.data);
	case Entry::TexParameterf: return __real_glTexParameterf(w[0].u, w[1].u, w[2].f);
	case Entry::TexParameteri: return __real_glTexParameteri(w[0].u, w[1].u, w[2].i);
	case Entry::TexSubImage2D:
		return __real_glTexSubImage2D(w[0].u, w[1].i, w[2].i, w[3].i, w[4].i, w[5].i, w[6].u, w[7].u, call.data);
	case Entry::Translatef: return __real_glTranslatef(w[0].f, w[1].f, w[2].f);
	case Entry::VertexPointer: return __real_glVertexPointer(w[0].i, w[1].u, w[2].i, call.data);
	case Entry::Viewport: return __real_glViewport(w[0].i, w[1].i, w[2].i, w[3].i);
	}
}
