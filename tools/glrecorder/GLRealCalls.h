// The GL entry points themselves, past the recorder's wrappers: with the linker's --wrap=glX, __real_glX is
// the library's glX.
#ifndef GLRECORDER_GL_REAL_CALLS_H
#define GLRECORDER_GL_REAL_CALLS_H

#include <GLES/gl.h>

// Declares unwrapped OpenGL ES 1.x calls with the signatures of the GL header, so that code
// standing in for a GL function can still reach the driver. No bodies are needed: the linker
// resolves a __real_ reference to the plain symbol when that symbol is named in a --wrap option,
// and without the option the reference stays undefined. C linkage is essential, since a mangled
// C++ name would not match the symbol the linker looks for.
extern "C"
{
	void __real_glActiveTexture(GLenum texture);
	void __real_glAlphaFunc(GLenum func, GLfloat ref);
	void __real_glBindBuffer(GLenum target, GLuint buffer);
	void __real_glBindTexture(GLenum target, GLuint texture);
	void __real_glBlendFunc(GLenum sfactor, GLenum dfactor);
	// GL copies the bytes before returning, so the caller may reuse its memory; null data only
	// reserves the storage.
	void __real_glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
	void __real_glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
	void __real_glClear(GLbitfield mask);
	void __real_glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
	void __real_glClearDepthf(GLfloat d);
	// Selects the unit whose array glTexCoordPointer sets; glActiveTexture, which selects the unit
	// for binding and environment state, leaves it alone.
	void __real_glClientActiveTexture(GLenum texture);
	// Reads four floats and transforms the plane by the modelview matrix current at the call, so
	// its order among matrix calls matters.
	void __real_glClipPlanef(GLenum p, const GLfloat* eqn);
	void __real_glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
	void __real_glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
	void __real_glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
	void __real_glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
	                                   GLsizei height, GLint border, GLsizei imageSize, const void* data);
	void __real_glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
	                             GLsizei height, GLint border);
	void __real_glCullFace(GLenum mode);
	void __real_glDeleteBuffers(GLsizei n, const GLuint* buffers);
	void __real_glDeleteTextures(GLsizei n, const GLuint* textures);
	void __real_glDepthFunc(GLenum func);
	void __real_glDepthMask(GLboolean flag);
	void __real_glDepthRangef(GLfloat n, GLfloat f);
	void __real_glDisable(GLenum cap);
	void __real_glDisableClientState(GLenum array);
	void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
	// With an element array buffer bound, indices is a byte offset into it, so null means its
	// start; otherwise it is a client address read during the call.
	void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
	void __real_glEnable(GLenum cap);
	void __real_glEnableClientState(GLenum array);
	void __real_glFlush(void);
	void __real_glFogf(GLenum pname, GLfloat param);
	void __real_glFogfv(GLenum pname, const GLfloat* params);
	void __real_glFrontFace(GLenum mode);
	void __real_glGenBuffers(GLsizei n, GLuint* buffers);
	void __real_glGenTextures(GLsizei n, GLuint* textures);
	void __real_glHint(GLenum target, GLenum mode);
	void __real_glLightModelfv(GLenum pname, const GLfloat* params);
	void __real_glLightf(GLenum light, GLenum pname, GLfloat param);
	// The number of floats read depends on pname: four for GL_POSITION, three for
	// GL_SPOT_DIRECTION, one for an attenuation.
	void __real_glLightfv(GLenum light, GLenum pname, const GLfloat* params);
	void __real_glLineWidth(GLfloat width);
	void __real_glLoadIdentity(void);
	void __real_glLoadMatrixf(const GLfloat* m);
	void __real_glMaterialf(GLenum face, GLenum pname, GLfloat param);
	void __real_glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
	void __real_glMatrixMode(GLenum mode);
	void __real_glMultMatrixf(const GLfloat* m);
	void __real_glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
	void __real_glNormalPointer(GLenum type, GLsizei stride, const void* pointer);
	// GL_UNPACK_ALIGNMENT sets how client rows are padded in later uploads: at 4, a row of three
	// RGB byte texels takes 12 bytes instead of 9.
	void __real_glPixelStorei(GLenum pname, GLint param);
	void __real_glPointSize(GLfloat size);
	void __real_glPolygonOffset(GLfloat factor, GLfloat units);
	void __real_glPopMatrix(void);
	void __real_glPushMatrix(void);
	void __real_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
	void __real_glShadeModel(GLenum mode);
	void __real_glStencilFunc(GLenum func, GLint ref, GLuint mask);
	void __real_glStencilMask(GLuint mask);
	void __real_glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
	void __real_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
	void __real_glTexEnvf(GLenum target, GLenum pname, GLfloat param);
	void __real_glTexEnvi(GLenum target, GLenum pname, GLint param);
	void __real_glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
	                         GLint border, GLenum format, GLenum type, const void* pixels);
	void __real_glTexParameterf(GLenum target, GLenum pname, GLfloat param);
	void __real_glTexParameteri(GLenum target, GLenum pname, GLint param);
	// The last row needs no padding: 3 by 2 RGB byte texels at alignment 4 read 12 + 9 = 21 bytes.
	void __real_glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
	                            GLsizei height, GLenum format, GLenum type, const void* pixels);
	void __real_glTranslatef(GLfloat x, GLfloat y, GLfloat z);
	// For client memory GL keeps just the address and reads the vertices at each draw, so the
	// memory must outlive those draws and later changes to it show. With an array buffer bound,
	// pointer is a byte offset into that buffer.
	void __real_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
	void __real_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
}

#endif
