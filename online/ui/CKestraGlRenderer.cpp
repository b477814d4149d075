// Puts OpenGL ES into the state the online UI's 2D drawing starts from, and brackets a camera's 3D pass.
#include "CKestraGlRenderer.h"

#include "CKestraGL3DCamera.h"

#include <GLES/gl.h>

namespace kestra
{

int CKestraGlRenderer::Init(CKestra* host, CKestraMutableImage* image)
{
	m_host = host;
	m_image = image;
	glShadeModel(GL_SMOOTH);
	glDisable(GL_DEPTH_TEST);
	glEnable(GL_CULL_FACE);
	glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	glViewport(0, 0, 480, 320);
	glDisable(GL_LIGHTING);
	glDisable(GL_BLEND);
	glMatrixMode(GL_PROJECTION);
	glLoadIdentity();
	// Intended: wrong result: 100 pushes and pops left OpenGL errors pending, which the next upload's error check took for its own; the stack is popped to its bottom exactly.
	glMatrixMode(GL_MODELVIEW);
	GLint depth = 1;
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	for (; depth > 1; --depth)
		glPopMatrix();
	return 1;
}

void CKestraGlRenderer::BeginRender()
{
	glMatrixMode(GL_MODELVIEW);
	glLoadIdentity();
	if (m_camera)
		m_camera->ApplyTransform();
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_DEPTH_TEST);
}

void CKestraGlRenderer::EndRender()
{
	glFlush();
}

void CKestraGlRenderer::PerspectiveCorrection(bool nicest)
{
	glHint(GL_PERSPECTIVE_CORRECTION_HINT, nicest ? GL_NICEST : GL_FASTEST);
}

void CKestraGlRenderer::BackFaceCulling(bool on)
{
	if (on)
		glEnable(GL_CULL_FACE);
	else
		glDisable(GL_CULL_FACE);
}

} // namespace kestra
