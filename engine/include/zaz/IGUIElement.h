// zaz::gui::IGUIElement: base of every GUI element and of the environment's root: the element tree, the
// rectangle model with alignment and clipping, the common flags and texts, tab navigation and drawing.
#ifndef ZAZ_I_GUI_ELEMENT_H
#define ZAZ_I_GUI_ELEMENT_H

#include "EGUIAlignment.h"
#include "EGUIElementTypes.h"
#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "SEvent.h"
#include "dimension2d.h"
#include "rect.h"
#include "zazList.h"
#include "zazString.h"

namespace zaz
{
namespace gui
{
class IGUIEnvironment;

class IGUIElement : public IEventReceiver, public virtual io::IAttributeExchangingObject
{
public:
	//! Adds the element to parent (when given) and places it relative to the parent's upper-left corner.
	//! No layout pass runs: alignment and size limits take effect at the first updateAbsolutePosition.
	IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	            const core::rect<s32>& rectangle);
	//! Detaches and drops every child.
	~IGUIElement() override;

	// ---- tree

	//! Takes a reference on child and moves it here from its old parent. Refused for null, for the element
	//! itself and for any of its ancestors (that would make a cycle).
	virtual void addChild(IGUIElement* child);
	//! Drops child when it is a direct child; otherwise nothing.
	virtual void removeChild(IGUIElement* child);
	//! Leaves the parent; the element may be destroyed by this call.
	virtual void remove();
	//! Moves a direct child to the front of the drawing order; false for any other element.
	virtual bool bringToFront(IGUIElement* element);
	virtual const core::list<IGUIElement*>& getChildren() const { return Children; }
	IGUIElement* getParent() const { return Parent; }
	//! True for every descendant; the element itself counts only when it has no parent.
	bool isMyChild(IGUIElement* child) const;
	//! The first child (front to back, depth first with recursive) with that id; never the element itself.
	virtual IGUIElement* getElementFromId(s32 id, bool searchchildren = false) const;
	//! The front-most visible element under point, or null.
	IGUIElement* getElementFromPoint(const core::position2d<s32>& point);
	//! Hit test against the clipping rectangle, edges included.
	virtual bool isPointInside(const core::position2d<s32>& point) const;

	// ---- geometry

	const core::rect<s32>& getRelativePosition() const { return RelativeRect; }
	const core::rect<s32>& getAbsolutePosition() const { return AbsoluteRect; }
	const core::rect<s32>& getAbsoluteClippingRect() const { return AbsoluteClippingRect; }
	//! Sets the desired rectangle (relative to the parent) and lays the element out.
	void setRelativePosition(const core::rect<s32>& r);
	virtual void move(core::position2d<s32> offset);
	void setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
	//! Components below 1 are raised to 1.
	void setMinSize(core::dimension2di size);
	//! 0 means no limit.
	void setMaxSize(core::dimension2di size);
	//! Clip against the root instead of the parent.
	void setNotClipped(bool noClip) { NoClip = noClip; }
	bool isNotClipped() const { return NoClip; }
	void setIgnoreAllClipping(bool ignore) { IgnoreAllClipping = ignore; }
	bool isIgnoringAllClipping() const { return IgnoreAllClipping; }
	//! The layout pass: alignment, size limits, absolute and clipping rectangles, then every child.
	virtual void updateAbsolutePosition();

	// ---- state

	virtual bool isVisible() const { return IsVisible; }
	virtual void setVisible(bool visible) { IsVisible = visible; }
	virtual bool isSubElement() const { return IsSubElement; }
	virtual void setSubElement(bool subElement) { IsSubElement = subElement; }
	virtual bool isEnabled() const { return IsEnabled; }
	virtual void setEnabled(bool enabled) { IsEnabled = enabled; }
	//! Null stores the empty text.
	virtual void setText(const wchar_t* text) { Text = text ? text : L""; }
	virtual const wchar_t* getText() const { return Text.c_str(); }
	virtual void setToolTipText(const wchar_t* text) { ToolTipText = text ? text : L""; }
	virtual const core::stringw& getToolTipText() const { return ToolTipText; }
	virtual s32 getID() const { return ID; }
	virtual void setID(s32 id) { ID = id; }
	virtual const c8* getName() const { return Name.c_str(); }
	virtual void setName(const c8* name) { Name = name ? name : ""; }
	EGUI_ELEMENT_TYPE getType() const { return Type; }
	//! The type's name for the named types, null for the others.
	virtual const c8* getTypeName() const;

	// ---- tab navigation

	void setTabStop(bool enable) { IsTabStop = enable; }
	bool isTabStop() const { return IsTabStop; }
	void setTabGroup(bool isGroup) { IsTabGroup = isGroup; }
	bool isTabGroup() const { return IsTabGroup; }
	s32 getTabOrder() const { return TabOrder; }
	//! A negative index numbers the element after the highest order of its tab group.
	void setTabOrder(s32 index);
	//! This element or its nearest ancestor that starts a tab group, or null.
	IGUIElement* getTabGroup();
	//! Searches the subtree for the tab stop after (or before, with reverse) fromOrder. closest receives the
	//! nearest candidate, first the wrap-around target; true when the exact successor was found.
	bool getNextElement(s32 fromOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
	                    bool withInvisible = false) const;

	// ---- events and drawing

	//! Hands the event to the parent; false without one.
	bool OnEvent(const SEvent& event) override;
	//! Draws the children, first to last, when visible.
	virtual void draw();
	virtual void OnPostRender(u32 timeMs);

	// ---- GUI files

	//! Writes the element's common attributes: id, name, caption, rectangle, limits, clipping, alignment,
	//! visibility, enabling and tab data.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads them back and lays the element out; a missing attribute reads as 0, false, empty or none.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

protected:
	//! Hands a GUI event about this element (Caller this, Element null) to the parent's OnEvent; the
	//! parent's answer, or false without a parent.
	bool sendGUIEventToParent(EGUI_EVENT_TYPE type);

	core::list<IGUIElement*> Children;
	core::stringc Name;
	IGUIElement* Parent = nullptr;
	core::rect<s32> RelativeRect;
	core::rect<s32> AbsoluteRect;
	core::rect<s32> AbsoluteClippingRect;
	core::rect<s32> DesiredRect;
	core::rect<s32> LastParentRect;
	core::rect<f32> ScaleRect;
	core::dimension2di MaxSize = core::dimension2di(0, 0);
	core::dimension2di MinSize = core::dimension2di(1, 1);
	bool IsVisible = true;
	bool IsEnabled = true;
	bool IsSubElement = false;
	bool NoClip = false;
	bool IgnoreAllClipping = false;
	core::stringw Text;
	core::stringw ToolTipText;
	s32 ID;
	bool IsTabStop = false;
	s32 TabOrder = -1;
	bool IsTabGroup = false;
	EGUI_ALIGNMENT AlignLeft = EGUIA_UPPERLEFT;
	EGUI_ALIGNMENT AlignRight = EGUIA_UPPERLEFT;
	EGUI_ALIGNMENT AlignTop = EGUIA_UPPERLEFT;
	EGUI_ALIGNMENT AlignBottom = EGUIA_UPPERLEFT;
	IGUIEnvironment* Environment;
	EGUI_ELEMENT_TYPE Type;

private:
	void updateScaleRect();
	IGUIElement* topmostAncestor();
};
} // namespace gui
} // namespace zaz

#endif
