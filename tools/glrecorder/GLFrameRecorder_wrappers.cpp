// The wrappers the linker puts in place of the GL entry points (--wrap=glX makes every call of glX reach
// __wrap_glX): each follows the client state, hands the call to the recorder when one records, then makes it.
#include "GLFrameRecorder.h"
#include "GLRealCalls.h"

namespace
{
using Entry = GLFrameRecorder::Entry;

GLClientState& state()
{
	return GLClientState::current();
}

//! How many floats a vector parameter call reads.
size_t lightFloats(GLenum name)
{
	// Serves fog, light model, light and material calls alike, so the list mixes their names. The
	// count decides how many bytes get copied from the program: too many would read past its
	// array, too few would leave the replayed call reading past the copy.
	switch (name)
	{
	case GL_AMBIENT:
	case GL_DIFFUSE:
	case GL_SPECULAR:
	case GL_POSITION:
	case GL_EMISSION:
	case GL_AMBIENT_AND_DIFFUSE:
	case GL_FOG_COLOR:
	case GL_LIGHT_MODEL_AMBIENT:
		return 4;
	case GL_SPOT_DIRECTION:
		return 3;
	default:
		return 1;
	}
}
} // namespace

//! Hands the call to the recorder, if one records.
#define KEEP(entry, ...)                                                                                            \
	if (GLFrameRecorder* recorder = GLFrameRecorder::recording())                                                   \
	recorder->add(Entry::entry, {__VA_ARGS__})
// `source` and `bytes` are evaluated only while something records, so a size calculation passed
// here costs nothing otherwise. The arguments after them become the call's words, in the order
// makeCall reads them.
#define KEEP_COPY(entry, source, bytes, ...)                                                                        \
	if (GLFrameRecorder* recorder = GLFrameRecorder::recording())                                                   \
	recorder->addCopy(Entry::entry, {__VA_ARGS__}, source, bytes)
#define KEEP_FLOATS(entry, values, count, ...) KEEP_COPY(entry, values, sizeof(GLfloat) * (count), __VA_ARGS__)

// C linkage keeps the names unmangled, as the linker looks for exactly __wrap_ followed by the C
// name.
extern "C"
{
	void __wrap_glActiveTexture(GLenum texture)
	{
		// This unit is separate from the client unit that glClientActiveTexture selects, so
		// GLClientState need not hear of it.
		KEEP(ActiveTexture, texture);
		__real_glActiveTexture(texture);
	}
	void __wrap_glAlphaFunc(GLenum func, GLfloat ref)
	{
		KEEP(AlphaFunc, func, ref);
		__real_glAlphaFunc(func, ref);
	}
	void __wrap_glBindBuffer(GLenum target, GLuint buffer)
	{
		KEEP(BindBuffer, target, buffer);
		// Followed even when nothing records, so that a recording begun later knows the bindings
		// already in force.
		state().bindBuffer(target, buffer);
		__real_glBindBuffer(target, buffer);
	}
	void __wrap_glBindTexture(GLenum target, GLuint texture)
	{
		KEEP(BindTexture, target, texture);
		__real_glBindTexture(target, texture);
	}
	void __wrap_glBlendFunc(GLenum sfactor, GLenum dfactor)
	{
		KEEP(BlendFunc, sfactor, dfactor);
		__real_glBlendFunc(sfactor, dfactor);
	}
	void __wrap_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
	{
		// The size is both the length to copy and word 1. Null data is kept as null, so the
		// replayed call reserves the store without filling it.
		KEEP_COPY(BufferData, data, size_t(size), target, GLint(size), usage);
		// Only element buffers are mirrored, and the buffer meant is the one bound now, so
		// bindBuffer must have been followed before.
		state().bufferData(target, size_t(size), data);
		__real_glBufferData(target, size, data, usage);
	}
	void __wrap_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
	{
		KEEP_COPY(BufferSubData, data, size_t(size), target, GLint(offset), GLint(size));
		state().bufferSubData(target, size_t(offset), size_t(size), data);
		__real_glBufferSubData(target, offset, size, data);
	}
	void __wrap_glClear(GLbitfield mask)
	{
		KEEP(Clear, mask);
		__real_glClear(mask);
	}
	void __wrap_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
	{
		KEEP(ClearColor, red, green, blue, alpha);
		__real_glClearColor(red, green, blue, alpha);
	}
	void __wrap_glClearDepthf(GLfloat d)
	{
		KEEP(ClearDepthf, d);
		__real_glClearDepthf(d);
	}
	void __wrap_glClientActiveTexture(GLenum texture)
	{
		KEEP(ClientActiveTexture, texture);
		// Decides which texture coordinate array later pointer and enable calls refer to.
		state().setClientActiveTexture(texture);
		__real_glClientActiveTexture(texture);
	}
	void __wrap_glClipPlanef(GLenum p, const GLfloat* eqn)
	{
		KEEP_FLOATS(ClipPlanef, eqn, 4, p);
		__real_glClipPlanef(p, eqn);
	}
	void __wrap_glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
	{
		KEEP(Color4ub, red, green, blue, alpha);
		__real_glColor4ub(red, green, blue, alpha);
	}
	void __wrap_glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
	{
		KEEP(ColorMask, red, green, blue, alpha);
		__real_glColorMask(red, green, blue, alpha);
	}
	void __wrap_glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
	{
		// The number of vertices is still unknown at a pointer call, so the recorder copies no
		// memory here and leaves that to the draw.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->addPointer(Entry::ColorPointer, GLClientState::COLOR, {size, type, stride}, pointer);
		// Stores the array buffer bound at this moment along with the pointer, as GL does.
		state().setPointer(GLClientState::COLOR, size, type, stride, pointer);
		__real_glColorPointer(size, type, stride, pointer);
	}
	void __wrap_glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
	                                   GLsizei height, GLint border, GLsizei imageSize, const void* data)
	{
		// The caller states the byte count itself, so imageBytes and the unpack alignment play no
		// part.
		KEEP_COPY(CompressedTexImage2D, data, size_t(imageSize), target, level, internalformat, width, height, border,
		          imageSize);
		__real_glCompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
	}
	void __wrap_glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
	                             GLsizei height, GLint border)
	{
		// Eight words, as many as a Call can hold. The source is the framebuffer, so at replay the
		// texture gets whatever has been drawn there by then.
		KEEP(CopyTexImage2D, target, level, internalformat, x, y, width, height, border);
		__real_glCopyTexImage2D(target, level, internalformat, x, y, width, height, border);
	}
	void __wrap_glCullFace(GLenum mode)
	{
		KEEP(CullFace, mode);
		__real_glCullFace(mode);
	}
	void __wrap_glDeleteBuffers(GLsizei n, const GLuint* buffers)
	{
		// Calls go on being kept after a refusal, but unreplayable() then gives the reason: the
		// kept calls may use names that are gone.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->refuse("the frame deletes buffers");
		state().deleteBuffers(n, buffers);
		__real_glDeleteBuffers(n, buffers);
	}
	void __wrap_glDeleteTextures(GLsizei n, const GLuint* textures)
	{
		// Bindings kept earlier in the frame may name these textures, so a later replay could not
		// rely on them.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->refuse("the frame deletes textures");
		__real_glDeleteTextures(n, textures);
	}
	void __wrap_glDepthFunc(GLenum func)
	{
		KEEP(DepthFunc, func);
		__real_glDepthFunc(func);
	}
	void __wrap_glDepthMask(GLboolean flag)
	{
		KEEP(DepthMask, flag);
		__real_glDepthMask(flag);
	}
	void __wrap_glDepthRangef(GLfloat n, GLfloat f)
	{
		KEEP(DepthRangef, n, f);
		__real_glDepthRangef(n, f);
	}
	void __wrap_glDisable(GLenum cap)
	{
		KEEP(Disable, cap);
		__real_glDisable(cap);
	}
	void __wrap_glDisableClientState(GLenum array)
	{
		KEEP(DisableClientState, array);
		// A disabled array no longer counts as client memory, so draws stop copying it.
		state().setEnabled(array, false);
		__real_glDisableClientState(array);
	}
	void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count)
	{
		// Copies are taken now because the program may rewrite its arrays as soon as the draw
		// returns.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->addDrawArrays(mode, first, count);
		__real_glDrawArrays(mode, first, count);
	}
	void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
	{
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->addDrawElements(mode, count, type, indices);
		__real_glDrawElements(mode, count, type, indices);
	}
	void __wrap_glEnable(GLenum cap)
	{
		KEEP(Enable, cap);
		__real_glEnable(cap);
	}
	void __wrap_glEnableClientState(GLenum array)
	{
		KEEP(EnableClientState, array);
		// An array enabled and set before a recording starts is known this way, and the first draw
		// can insert its pointer call.
		state().setEnabled(array, true);
		__real_glEnableClientState(array);
	}
	void __wrap_glFlush(void)
	{
		KEEP(Flush);
		__real_glFlush();
	}
	void __wrap_glFogf(GLenum pname, GLfloat param)
	{
		KEEP(Fogf, pname, param);
		__real_glFogf(pname, param);
	}
	void __wrap_glFogfv(GLenum pname, const GLfloat* params)
	{
		// GL_FOG_COLOR copies 4 floats, the other fog names 1.
		KEEP_FLOATS(Fogfv, params, lightFloats(pname), pname);
		__real_glFogfv(pname, params);
	}
	void __wrap_glFrontFace(GLenum mode)
	{
		KEEP(FrontFace, mode);
		__real_glFrontFace(mode);
	}
	void __wrap_glGenBuffers(GLsizei n, GLuint* buffers)
	{
		// A replayed glGenBuffers could return new names, while the kept calls hold the old ones
		// as plain words.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->refuse("the frame makes buffers");
		__real_glGenBuffers(n, buffers);
	}
	void __wrap_glGenTextures(GLsizei n, GLuint* textures)
	{
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->refuse("the frame makes textures");
		__real_glGenTextures(n, textures);
	}
	void __wrap_glHint(GLenum target, GLenum mode)
	{
		KEEP(Hint, target, mode);
		__real_glHint(target, mode);
	}
	void __wrap_glLightModelfv(GLenum pname, const GLfloat* params)
	{
		KEEP_FLOATS(LightModelfv, params, lightFloats(pname), pname);
		__real_glLightModelfv(pname, params);
	}
	void __wrap_glLightf(GLenum light, GLenum pname, GLfloat param)
	{
		KEEP(Lightf, light, pname, param);
		__real_glLightf(light, pname, param);
	}
	void __wrap_glLightfv(GLenum light, GLenum pname, const GLfloat* params)
	{
		// GL_POSITION copies 4 floats or 16 bytes, GL_SPOT_DIRECTION 3 floats or 12 bytes, and an
		// attenuation a single float.
		KEEP_FLOATS(Lightfv, params, lightFloats(pname), light, pname);
		__real_glLightfv(light, pname, params);
	}
	void __wrap_glLineWidth(GLfloat width)
	{
		KEEP(LineWidth, width);
		__real_glLineWidth(width);
	}
	void __wrap_glLoadIdentity(void)
	{
		KEEP(LoadIdentity);
		__real_glLoadIdentity();
	}
	void __wrap_glLoadMatrixf(const GLfloat* m)
	{
		// A matrix is 16 floats, 64 bytes. The final 0 only gives the macro an argument list;
		// makeCall reads no word for this entry.
		KEEP_FLOATS(LoadMatrixf, m, 16, 0);
		__real_glLoadMatrixf(m);
	}
	void __wrap_glMaterialf(GLenum face, GLenum pname, GLfloat param)
	{
		KEEP(Materialf, face, pname, param);
		__real_glMaterialf(face, pname, param);
	}
	void __wrap_glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
	{
		KEEP_FLOATS(Materialfv, params, lightFloats(pname), face, pname);
		__real_glMaterialfv(face, pname, params);
	}
	void __wrap_glMatrixMode(GLenum mode)
	{
		KEEP(MatrixMode, mode);
		__real_glMatrixMode(mode);
	}
	void __wrap_glMultMatrixf(const GLfloat* m)
	{
		KEEP_FLOATS(MultMatrixf, m, 16, 0);
		__real_glMultMatrixf(m);
	}
	void __wrap_glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz)
	{
		KEEP(Normal3f, nx, ny, nz);
		__real_glNormal3f(nx, ny, nz);
	}
	void __wrap_glNormalPointer(GLenum type, GLsizei stride, const void* pointer)
	{
		// GL takes no size for normals, so there are two words: type at 0 and stride at 1.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->addPointer(Entry::NormalPointer, GLClientState::NORMAL, {type, stride}, pointer);
		// The 3 is the component count of a normal, which bytesThrough needs: float normals with
		// stride 0 take 12 bytes each.
		state().setPointer(GLClientState::NORMAL, 3, type, stride, pointer);
		__real_glNormalPointer(type, stride, pointer);
	}
	void __wrap_glPixelStorei(GLenum pname, GLint param)
	{
		KEEP(PixelStorei, pname, param);
		// Later imageBytes calls depend on this: a row of 9 bytes is padded to 12 at alignment 4
		// but stays 9 at alignment 1.
		state().pixelStore(pname, param);
		__real_glPixelStorei(pname, param);
	}
	void __wrap_glPointSize(GLfloat size)
	{
		KEEP(PointSize, size);
		__real_glPointSize(size);
	}
	void __wrap_glPolygonOffset(GLfloat factor, GLfloat units)
	{
		KEEP(PolygonOffset, factor, units);
		__real_glPolygonOffset(factor, units);
	}
	void __wrap_glPopMatrix(void)
	{
		KEEP(PopMatrix);
		__real_glPopMatrix();
	}
	void __wrap_glPushMatrix(void)
	{
		KEEP(PushMatrix);
		__real_glPushMatrix();
	}
	void __wrap_glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
	{
		KEEP(Scissor, x, y, width, height);
		__real_glScissor(x, y, width, height);
	}
	void __wrap_glShadeModel(GLenum mode)
	{
		KEEP(ShadeModel, mode);
		__real_glShadeModel(mode);
	}
	void __wrap_glStencilFunc(GLenum func, GLint ref, GLuint mask)
	{
		// The reference value is signed and is read back through i, the mask through u.
		KEEP(StencilFunc, func, ref, mask);
		__real_glStencilFunc(func, ref, mask);
	}
	void __wrap_glStencilMask(GLuint mask)
	{
		KEEP(StencilMask, mask);
		__real_glStencilMask(mask);
	}
	void __wrap_glStencilOp(GLenum fail, GLenum zfail, GLenum zpass)
	{
		KEEP(StencilOp, fail, zfail, zpass);
		__real_glStencilOp(fail, zfail, zpass);
	}
	void __wrap_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
	{
		// TEXCOORD is 3, so unit 0 gives 3 and unit 3 gives 6; unit 4 gives 7, which equals
		// ARRAY_COUNT and is not followed.
		const int array = state().texCoordArray();
		if (array < GLClientState::ARRAY_COUNT)
		{
			if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
				recorder->addPointer(Entry::TexCoordPointer, array, {size, type, stride}, pointer);
			state().setPointer(array, size, type, stride, pointer);
		}
		else if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->refuse("a texture unit past those followed");
		__real_glTexCoordPointer(size, type, stride, pointer);
	}
	void __wrap_glTexEnvf(GLenum target, GLenum pname, GLfloat param)
	{
		KEEP(TexEnvf, target, pname, param);
		__real_glTexEnvf(target, pname, param);
	}
	void __wrap_glTexEnvi(GLenum target, GLenum pname, GLint param)
	{
		KEEP(TexEnvi, target, pname, param);
		__real_glTexEnvi(target, pname, param);
	}
	void __wrap_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
	                         GLint border, GLenum format, GLenum type, const void* pixels)
	{
		// Eight words plus the pixels. The size has to come from the unpack alignment in force
		// now: 2 by 2 GL_RGB bytes at alignment 4 pad a row of 6 to 8, giving 8 + 6 = 14.
		KEEP_COPY(TexImage2D, pixels, state().imageBytes(width, height, format, type), target, level, internalformat,
		          width, height, border, format, type);
		__real_glTexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
	}
	void __wrap_glTexParameterf(GLenum target, GLenum pname, GLfloat param)
	{
		KEEP(TexParameterf, target, pname, param);
		__real_glTexParameterf(target, pname, param);
	}
	void __wrap_glTexParameteri(GLenum target, GLenum pname, GLint param)
	{
		KEEP(TexParameteri, target, pname, param);
		__real_glTexParameteri(target, pname, param);
	}
	void __wrap_glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
	                            GLsizei height, GLenum format, GLenum type, const void* pixels)
	{
		// Only the updated rectangle is read from memory, so the offsets are kept as words but do
		// not enter the size.
		KEEP_COPY(TexSubImage2D, pixels, state().imageBytes(width, height, format, type), target, level, xoffset,
		          yoffset, width, height, format, type);
		__real_glTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
	}
	void __wrap_glTranslatef(GLfloat x, GLfloat y, GLfloat z)
	{
		KEEP(Translatef, x, y, z);
		__real_glTranslatef(x, y, z);
	}
	void __wrap_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
	{
		// addPointer reads only the array buffer binding from the client state, so it does not
		// depend on setPointer having run. The next draw does, since copyClientArrays takes the
		// pointer and layout from there.
		if (GLFrameRecorder* recorder = GLFrameRecorder::recording())
			recorder->addPointer(Entry::VertexPointer, GLClientState::VERTEX, {size, type, stride}, pointer);
		state().setPointer(GLClientState::VERTEX, size, type, stride, pointer);
		__real_glVertexPointer(size, type, stride, pointer);
	}
	void __wrap_glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
	{
		// x and y may be negative, so all four values go in as signed words.
		KEEP(Viewport, x, y, width, height);
		__real_glViewport(x, y, width, height);
	}
}
