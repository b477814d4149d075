// zaz::gui::CGUIMeshViewer: the engine's mesh viewer.
#ifndef ZAZ_C_GUI_MESH_VIEWER_H
#define ZAZ_C_GUI_MESH_VIEWER_H

#include "IGUIMeshViewer.h"
#include "SMaterial.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace gui
{
class CGUIMeshViewer : public IGUIMeshViewer
{
public:
	CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIMeshViewer() override;

	void setMesh(scene::IAnimatedMesh* mesh) override;
	scene::IAnimatedMesh* getMesh() const override { return Mesh; }
	void setMaterial(const video::SMaterial& material) override { Material = material; }
	const video::SMaterial& getMaterial() const override { return Material; }

	//! The viewer takes no input: everything goes to the parent.
	bool OnEvent(const SEvent& event) override { return IGUIElement::OnEvent(event); }
	//! A one-pixel frame, then the mesh's current frame inside it with the driver's view and projection,
	//! limited to the visible part of the viewer; the driver's viewport is put back afterwards.
	void draw() override;

	//! Milliseconds each animation frame is shown.
	static const u32 FrameDuration = 20;

private:
	//! The inside of the frame clipped to the visible part; collapsed to an empty rectangle when none is.
	core::rect<s32> viewport() const;
	void drawMesh(video::IVideoDriver* driver);

	video::SMaterial Material;
	scene::IAnimatedMesh* Mesh = nullptr;
};
} // namespace gui
} // namespace zaz

#endif
