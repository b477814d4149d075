// Puts OpenGL ES into the state the online UI's 2D drawing starts from, and brackets a camera's 3D pass.
#ifndef KESTRA_C_KESTRA_GL_RENDERER_H
#define KESTRA_C_KESTRA_GL_RENDERER_H

class CKestra;

namespace kestra
{

class CKestraGL3DCamera;
class CKestraMutableImage;

class CKestraGlRenderer
{
public:
	//! Keeps the target image and sets smooth shading, no depth test, back faces culled, nicest perspective,
	//! viewport (0, 0, 480, 320), no lighting or blending, the identity projection, and the model-view stack
	//! down to its bottom entry, however deep it was; 1.
	int Init(CKestra* host, CKestraMutableImage* image);
	int InvertAspect(CKestra* host, CKestraMutableImage* image) { return Init(host, image); }
	void SetCamera(CKestraGL3DCamera* camera) { m_camera = camera; }

	//! The camera's matrices on an identity model-view, with texturing and the depth test on.
	void BeginRender();
	void EndRender();
	void PerspectiveCorrection(bool nicest);
	void BackFaceCulling(bool on);
	//! The target image (not owned; null in the online client).
	CKestraMutableImage* GetImage() const { return m_image; }
	CKestra* GetHost() const { return m_host; }
	//! OpenGL ES owns the frame buffer and the platform shows it: nothing to free or swap here.
	void Free() {}
	void SwapBuffers() {}

private:
	CKestraMutableImage* m_image = nullptr;
	CKestra* m_host = nullptr;
	CKestraGL3DCamera* m_camera = nullptr;
};

} // namespace kestra

#endif
