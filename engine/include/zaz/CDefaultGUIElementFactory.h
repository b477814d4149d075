// zaz::gui::CDefaultGUIElementFactory: makes every built-in element type through the environment.
#ifndef ZAZ_C_DEFAULT_GUI_ELEMENT_FACTORY_H
#define ZAZ_C_DEFAULT_GUI_ELEMENT_FACTORY_H

#include "IGUIElementFactory.h"

namespace zaz
{
namespace gui
{
class IGUIEnvironment;

class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
	//! The environment holds the factory, so the factory does not hold it.
	explicit CDefaultGUIElementFactory(IGUIEnvironment* environment) : Environment(environment) {}

	//! The element with its type's default arguments; its attributes, read next, give it its real place.
	IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent) override;
	IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent) override;
	s32 getCreatableGUIElementTypeCount() const override { return EGUIET_COUNT; }
	EGUI_ELEMENT_TYPE getCreateableGUIElementType(s32 idx) const override;
	const c8* getCreateableGUIElementTypeName(s32 idx) const override;
	const c8* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const override;

	//! The type of an exact (case-sensitive) type name; EGUIET_ELEMENT for none.
	static EGUI_ELEMENT_TYPE getTypeFromName(const c8* name);

private:
	IGUIEnvironment* Environment;
};
} // namespace gui
} // namespace zaz

#endif
