// zaz::gui::IGUIElementFactory: makes GUI elements by type or type name, for the environment and GUI files.
#ifndef ZAZ_I_GUI_ELEMENT_FACTORY_H
#define ZAZ_I_GUI_ELEMENT_FACTORY_H

#include "EGUIElementTypes.h"
#include "IReferenceCounted.h"

namespace zaz
{
namespace gui
{
class IGUIElement;

class IGUIElementFactory : public virtual IReferenceCounted
{
public:
	//! A new element of type under parent (the root when null), owned by the parent; null when the factory
	//! cannot make that type.
	virtual IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) = 0;
	//! The same by type name.
	virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;
	virtual s32 getCreatableGUIElementTypeCount() const = 0;
	virtual EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const = 0;
	virtual const c8* getCreateableGUIElementTypeName(s32 idx) const = 0;
	virtual const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const = 0;
};
} // namespace gui
} // namespace zaz

#endif
