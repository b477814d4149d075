// The mesh viewer: its frame and the mesh drawn into the viewer's own viewport.
#include "CGUIMeshViewer.h"

#include "IAnimatedMesh.h"
#include "IGUIEnvironment.h"
#include "IMeshBuffer.h"
#include "IVideoDriver.h"
#include "osTimer.h"

namespace zaz
{
namespace gui
{
// The viewer takes no part in tab order. It has no mesh until setMesh is called, and draw shows
// just the frame until then.
CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIMeshViewer(environment, parent, id, rectangle)
{
	setTabStop(false);
}

CGUIMeshViewer::~CGUIMeshViewer()
{
	if (Mesh)
		Mesh->drop();
}

void CGUIMeshViewer::setMesh(scene::IAnimatedMesh* mesh)
{
	// Grabbed before the old mesh is dropped, so setting the same mesh again cannot destroy it.
	// Null is allowed and leaves the viewer empty.
	if (mesh)
		mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
}

// The area inside the one-pixel frame, cut to the clipping rectangle. A viewer from 10,10 to
// 110,110 clipped at x = 60 gives 11,11 to 60,109.
core::rect<s32> CGUIMeshViewer::viewport() const
{
	const core::rect<s32>& clip = AbsoluteClippingRect;
	core::rect<s32> view;
	view.LowerRightCorner.X = core::min_(AbsoluteRect.LowerRightCorner.X - 1, clip.LowerRightCorner.X);
	view.LowerRightCorner.Y = core::min_(AbsoluteRect.LowerRightCorner.Y - 1, clip.LowerRightCorner.Y);
	view.UpperLeftCorner.X = core::max_(AbsoluteRect.UpperLeftCorner.X + 1, clip.UpperLeftCorner.X);
	view.UpperLeftCorner.Y = core::max_(AbsoluteRect.UpperLeftCorner.Y + 1, clip.UpperLeftCorner.Y);
	// A viewer wholly outside its clip would get its corners in the wrong order; this collapses
	// the area to an empty one instead.
	if (view.UpperLeftCorner.Y > view.LowerRightCorner.Y)
		view.UpperLeftCorner.Y = view.LowerRightCorner.Y;
	if (view.UpperLeftCorner.X > view.LowerRightCorner.X)
		view.UpperLeftCorner.X = view.LowerRightCorner.X;
	return view;
}

// Needs both a mesh and a driver, which draw checks before calling. The driver is shared with the
// rest of the GUI, so its viewport is saved first and put back at the end.
void CGUIMeshViewer::drawMesh(video::IVideoDriver* driver)
{
	const core::rect<s32> previous = driver->getViewPort();
	driver->setViewPort(viewport());
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	// The viewer's own material is set once and used for all the buffers.
	driver->setMaterial(Material);

	const u32 frames = Mesh->getFrameCount();
	// The clock picks the frame, and the animation loops: at step 50 of a mesh with 30 frames,
	// frame 20 is shown. A mesh reporting no frames uses frame 0, which avoids dividing by zero.
	const u32 frame = frames ? (os::Timer::getTime() / FrameDuration) % frames : 0;
	if (scene::IMesh* mesh = Mesh->getMesh(static_cast<s32>(frame), 255, -1, -1))
		for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
			// The driver is given a number of triangles, not of indices: 36 indices make 12
			// triangles.
			driver->drawVertexPrimitiveList(buffer->getVertices(), buffer->getIndices(),
			                                buffer->getVertexIndexStart(), buffer->getVertexIndexEnd(),
			                                buffer->getIndexCount() / 3, buffer->getVertexType(),
			                                scene::EPT_TRIANGLES, buffer->getIndexType(), nullptr);
		}
	driver->setViewPort(previous);
}

void CGUIMeshViewer::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
	// Without a skin nothing is drawn, not even the children. Without a driver the frame and
	// children still appear, and only the mesh is left out.
	if (!skin)
		return;

	const core::rect<s32>& r = AbsoluteRect;
	const core::rect<s32>* clip = &AbsoluteClippingRect;
	const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW);
	const video::SColor light = skin->getColor(EGDC_3D_HIGH_LIGHT);
	const s32 l = r.UpperLeftCorner.X, t = r.UpperLeftCorner.Y, rr = r.LowerRightCorner.X, b = r.LowerRightCorner.Y;
	// Four strips one pixel thick, dark at the top and left and light at the right and bottom,
	// make the viewer look sunken. viewport keeps the mesh off them.
	skin->draw2DRectangle(this, shadow, core::rect<s32>(l, t, rr, t + 1), clip);
	skin->draw2DRectangle(this, shadow, core::rect<s32>(l, t, l + 1, b), clip);
	skin->draw2DRectangle(this, light, core::rect<s32>(rr - 1, t, rr, b), clip);
	skin->draw2DRectangle(this, light, core::rect<s32>(l, b - 1, rr, b), clip);

	if (Mesh && driver)
		drawMesh(driver);
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
