// zaz::gui::IGUIMeshViewer: an element that renders an animated mesh into its own rectangle.
#ifndef ZAZ_I_GUI_MESH_VIEWER_H
#define ZAZ_I_GUI_MESH_VIEWER_H

#include "IGUIElement.h"

namespace zaz
{
namespace scene
{
class IAnimatedMesh;
} // namespace scene
namespace video
{
class SMaterial;
} // namespace video
namespace gui
{
class IGUIMeshViewer : public IGUIElement
{
public:
	IGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_MESH_VIEWER, environment, parent, id, rectangle)
	{
	}

	//! Holds a reference on the mesh; null shows the empty frame.
	virtual void setMesh(scene::IAnimatedMesh* mesh) = 0;
	virtual scene::IAnimatedMesh* getMesh() const = 0;
	//! The material every mesh buffer is drawn with.
	virtual void setMaterial(const video::SMaterial& material) = 0;
	virtual const video::SMaterial& getMaterial() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
