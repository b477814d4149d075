// The GUI element base: tree, layout pass, tab search and the default event and drawing behaviour.
#include "IGUIElement.h"

#include "IAttributes.h"
#include "boundedCoordinates.h"

#include <cstdint>

namespace zaz
{
namespace gui
{
namespace
{
// The layout works in 64 bits and saturates to the GUI's coordinate bounds, so that rectangles at the ends
// of that range, laid out under others, stay inside it too.

s32 saturated(s64 value)
{
	return boundedCoordinate(value);
}

s32 saturated(f64 value)
{
	// Only NaN differs from itself. It arises when a scaled side at 0 is divided by a parent
	// length of 0, and casting it to an integer would be undefined.
	if (!(value == value))
		return 0;
	// The bounds are tested before the cast because a double outside the range of s32 has no
	// defined conversion; infinity, from a side divided by a parent length of 0, ends at the
	// bound.
	return value <= -MAX_GUI_COORDINATE ? -MAX_GUI_COORDINATE
	       : value >= MAX_GUI_COORDINATE ? MAX_GUI_COORDINATE
	                                     : static_cast<s32>(value);
}

s64 widthOf(const core::rect<s32>& r)
{
	// One operand is widened first, so the subtraction runs in 64 bits and corners far apart
	// cannot overflow.
	return s64(r.LowerRightCorner.X) - r.UpperLeftCorner.X;
}

s64 heightOf(const core::rect<s32>& r)
{
	return s64(r.LowerRightCorner.Y) - r.UpperLeftCorner.Y;
}

//! Moves one side of the desired rectangle as its alignment says, for a parent that changed by diff. A
//! scaled side is its fraction of the parent's length in single precision, as the fraction was taken.
void alignSide(s32& side, EGUI_ALIGNMENT alignment, s64 diff, f32 scaleSide, f32 parentLength)
{
	switch (alignment)
	{
	case EGUIA_LOWERRIGHT:
		// If the parent grows by 20, a side aligned to the lower right moves by 20 and a centred
		// one by 10.
		side = saturated(side + diff);
		break;
	case EGUIA_CENTER:
		side = saturated(side + diff / 2);
		break;
	case EGUIA_SCALE:
		// Computed afresh from the fraction instead of the last position, so rounding does not add
		// up: a side at 50 of 200 has the fraction 0.25 and lands at 75 when the parent is 300
		// wide.
		side = saturated(static_cast<f64>(scaleSide * parentLength));
		break;
	default:
		break;
	}
}
} // namespace

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClippingRect(rectangle), DesiredRect(rectangle),
      ID(id), Environment(environment), Type(type)
{
	// addChild() takes a reference of its own, so the creator still has to drop the one it got
	// from new.
	if (parent)
		parent->addChild(this);
	if (Parent)
	{
		// Recording the parent's rectangle makes the first layout pass see no change of size;
		// otherwise aligned sides would move by the parent's whole width or height.
		LastParentRect = Parent->getAbsolutePosition();
		AbsoluteRect += Parent->getAbsolutePosition().UpperLeftCorner;
		AbsoluteClippingRect = AbsoluteRect;
		AbsoluteClippingRect.clipAgainst(Parent->AbsoluteClippingRect);
	}
}

IGUIElement::~IGUIElement()
{
	for (IGUIElement* child : Children)
	{
		// A child that someone else still holds outlives this element, so its Parent is cleared
		// before the drop to keep it from pointing at freed memory.
		child->Parent = nullptr;
		child->drop();
	}
}

// ---- tree

void IGUIElement::addChild(IGUIElement* child)
{
	// Intended: crash: an element that holds this one (or is this one) is refused as a child, as the loop kept itself
	// alive and recursed without end.
	if (!child || child == this || child->isMyChild(this))
		return;
	// The order matters: remove() makes the old parent drop its reference, which may be the last
	// one, so the new reference must be taken first.
	child->grab();
	child->remove();
	// Keeps the next layout pass from taking the move between parents for a resize. The absolute
	// rectangles are not recomputed here; that waits for the next updateAbsolutePosition().
	child->LastParentRect = getAbsolutePosition();
	child->Parent = this;
	Children.push_back(child);
}

void IGUIElement::removeChild(IGUIElement* child)
{
	for (auto it = Children.begin(); it != Children.end(); ++it)
		if (*it == child)
		{
			// The child is detached and erased before the drop, as the drop may destroy it.
			// Returning at once avoids stepping an iterator whose node is gone.
			child->Parent = nullptr;
			Children.erase(it);
			child->drop();
			return;
		}
}

void IGUIElement::remove()
{
	// May destroy this element if the parent held the last reference, so callers must not use it
	// afterwards without one of their own.
	if (Parent)
		Parent->removeChild(this);
}

bool IGUIElement::bringToFront(IGUIElement* element)
{
	for (auto it = Children.begin(); it != Children.end(); ++it)
		if (*it == element)
		{
			// The end of the list is the front, as draw() paints it last and getElementFromPoint()
			// asks it first. The pointer only changes its place, so the reference count stays as
			// it is.
			Children.erase(it);
			Children.push_back(element);
			return true;
		}
	return false;
}

bool IGUIElement::isMyChild(IGUIElement* child) const
{
	if (!child)
		return false;
	// Climbs from the child's parent towards the root and stops at this element or at the top, so
	// indirect descendants count as well.
	do
	{
		if (child->Parent)
			child = child->Parent;
	} while (child->Parent && child != this);
	return child == this;
}

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchchildren) const
{
	// Searches depth first and does not test this element itself. If an id occurs twice, the first
	// in this order wins, so a deep descendant of one child comes before the next child.
	for (IGUIElement* child : Children)
	{
		if (child->getID() == id)
			return child;
		if (searchchildren)
			if (IGUIElement* found = child->getElementFromId(id, true))
				return found;
	}
	return nullptr;
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
	// An invisible element hides its whole subtree from the mouse, just as draw() skips it.
	if (!isVisible())
		return nullptr;
	// Goes from the last child to the first, so that of overlapping elements the one painted on
	// top is hit. Children are asked before this element's own rectangle is tested, so one that is
	// not clipped to it can still be found outside.
	for (auto it = Children.getLast(); it != Children.end(); --it)
		if (IGUIElement* hit = (*it)->getElementFromPoint(point))
			return hit;
	return isPointInside(point) ? this : nullptr;
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
	return AbsoluteClippingRect.isPointInside(point);
}

// ---- geometry

void IGUIElement::updateScaleRect()
{
	if (!Parent)
		return;
	// The fractions refer to the parent's current size, so they must be retaken whenever the
	// desired rectangle or an alignment changes.
	const f32 width = static_cast<f32>(widthOf(Parent->getAbsolutePosition()));
	const f32 height = static_cast<f32>(heightOf(Parent->getAbsolutePosition()));
	if (AlignLeft == EGUIA_SCALE)
		ScaleRect.UpperLeftCorner.X = static_cast<f32>(DesiredRect.UpperLeftCorner.X) / width;
	if (AlignRight == EGUIA_SCALE)
		ScaleRect.LowerRightCorner.X = static_cast<f32>(DesiredRect.LowerRightCorner.X) / width;
	if (AlignTop == EGUIA_SCALE)
		ScaleRect.UpperLeftCorner.Y = static_cast<f32>(DesiredRect.UpperLeftCorner.Y) / height;
	if (AlignBottom == EGUIA_SCALE)
		ScaleRect.LowerRightCorner.Y = static_cast<f32>(DesiredRect.LowerRightCorner.Y) / height;
}

void IGUIElement::setRelativePosition(const core::rect<s32>& r)
{
	DesiredRect = r;
	// The fractions must be renewed before the layout pass, which computes scaled sides from them
	// and would otherwise put back the old position.
	updateScaleRect();
	updateAbsolutePosition();
}

void IGUIElement::move(core::position2d<s32> offset)
{
	setRelativePosition(DesiredRect + offset);
}

void IGUIElement::setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top,
                               EGUI_ALIGNMENT bottom)
{
	AlignLeft = left;
	AlignRight = right;
	AlignTop = top;
	AlignBottom = bottom;
	updateScaleRect();
}

void IGUIElement::setMinSize(core::dimension2di size)
{
	// A minimum below 1 is raised to 1. For the maximum, 0 in a direction means no limit there.
	MinSize.Width = size.Width < 1 ? 1 : size.Width;
	MinSize.Height = size.Height < 1 ? 1 : size.Height;
	updateAbsolutePosition();
}

void IGUIElement::setMaxSize(core::dimension2di size)
{
	MaxSize = size;
	updateAbsolutePosition();
}

IGUIElement* IGUIElement::topmostAncestor()
{
	IGUIElement* top = this;
	while (top->Parent)
		top = top->Parent;
	return top;
}

void IGUIElement::updateAbsolutePosition()
{
	// Without a parent the element is laid out against an empty rectangle at the origin, so its
	// absolute and relative positions agree, and no clip applies.
	core::rect<s32> parentAbs;
	const core::rect<s32>* parentClip = nullptr;
	if (Parent)
	{
		parentAbs = Parent->AbsoluteRect;
		// NoClip still clips, but to the root of the tree instead of the direct parent.
		parentClip = NoClip ? &topmostAncestor()->AbsoluteClippingRect : &Parent->AbsoluteClippingRect;
	}

	// Alignment works on the change of the parent's size since the last pass, so a pass with an
	// unchanged parent leaves the sides that are not scaled where they are.
	const s64 diffx = widthOf(parentAbs) - widthOf(LastParentRect);
	const s64 diffy = heightOf(parentAbs) - heightOf(LastParentRect);
	const f32 fw = static_cast<f32>(widthOf(parentAbs));
	const f32 fh = static_cast<f32>(heightOf(parentAbs));
	alignSide(DesiredRect.UpperLeftCorner.X, AlignLeft, diffx, ScaleRect.UpperLeftCorner.X, fw);
	alignSide(DesiredRect.LowerRightCorner.X, AlignRight, diffx, ScaleRect.LowerRightCorner.X, fw);
	alignSide(DesiredRect.UpperLeftCorner.Y, AlignTop, diffy, ScaleRect.UpperLeftCorner.Y, fh);
	alignSide(DesiredRect.LowerRightCorner.Y, AlignBottom, diffy, ScaleRect.LowerRightCorner.Y, fh);

	// The size limits work on this copy. DesiredRect keeps the wanted size, which returns once the
	// limits allow it.
	RelativeRect = DesiredRect;
	const s64 w = widthOf(RelativeRect);
	const s64 h = heightOf(RelativeRect);
	// The limits move the right and lower sides and leave the upper left corner in place: a width
	// of 30 from X = 10 with a minimum of 50 ends at 60.
	if (w < MinSize.Width)
		RelativeRect.LowerRightCorner.X = saturated(s64(RelativeRect.UpperLeftCorner.X) + MinSize.Width);
	if (h < MinSize.Height)
		RelativeRect.LowerRightCorner.Y = saturated(s64(RelativeRect.UpperLeftCorner.Y) + MinSize.Height);
	if (MaxSize.Width && w > MaxSize.Width)
		RelativeRect.LowerRightCorner.X = saturated(s64(RelativeRect.UpperLeftCorner.X) + MaxSize.Width);
	if (MaxSize.Height && h > MaxSize.Height)
		RelativeRect.LowerRightCorner.Y = saturated(s64(RelativeRect.UpperLeftCorner.Y) + MaxSize.Height);
	// Swaps corners that are the wrong way round, so that the rectangles derived from here have no
	// negative size.
	RelativeRect.repair();

	AbsoluteRect = core::rect<s32>(
	    saturated(s64(RelativeRect.UpperLeftCorner.X) + parentAbs.UpperLeftCorner.X),
	    saturated(s64(RelativeRect.UpperLeftCorner.Y) + parentAbs.UpperLeftCorner.Y),
	    saturated(s64(RelativeRect.LowerRightCorner.X) + parentAbs.UpperLeftCorner.X),
	    saturated(s64(RelativeRect.LowerRightCorner.Y) + parentAbs.UpperLeftCorner.Y));
	AbsoluteClippingRect = AbsoluteRect;
	if (!IgnoreAllClipping && parentClip)
		AbsoluteClippingRect.clipAgainst(*parentClip);
	// Must be stored after the differences were taken; without it, each further pass would apply
	// the same resize again.
	LastParentRect = parentAbs;

	// Comes last, as the children read this element's new absolute and clipping rectangles.
	for (IGUIElement* child : Children)
		child->updateAbsolutePosition();
}

// ---- state

const c8* IGUIElement::getTypeName() const
{
	const u32 index = static_cast<u32>(Type);
	// The cast to unsigned turns a negative type into a large index, so one comparison covers both
	// ends; a type outside the table gives null.
	return index < EGUIET_COUNT ? GUIElementTypeNames[index] : nullptr;
}

// ---- tab navigation

void IGUIElement::setTabOrder(s32 index)
{
	if (index >= 0)
	{
		TabOrder = index;
		return;
	}
	// Reset first, because the search below can meet this element too and its old order must not
	// count.
	TabOrder = 0;
	IGUIElement* el = getTabGroup();
	// An element that is itself a tab group is numbered among all groups, so the search starts at
	// the root; any other stays within its own group.
	while (IsTabGroup && el && el->Parent)
		el = el->Parent;
	if (!el)
		return;
	IGUIElement* first = nullptr;
	IGUIElement* closest = nullptr;
	// A reverse search leaves the highest order in first: with orders 0, 1 and 4 present, this
	// element gets 5.
	el->getNextElement(-1, true, IsTabGroup, first, closest, true);
	if (first)
		TabOrder = first->getTabOrder() + 1;
}

IGUIElement* IGUIElement::getTabGroup()
{
	IGUIElement* element = this;
	while (element && !element->isTabGroup())
		element = element->Parent;
	return element;
}

bool IGUIElement::getNextElement(s32 fromOrder, bool reverse, bool group, IGUIElement*& first,
                                 IGUIElement*& closest, bool withInvisible) const
{
	// Going on from 3 looks for 4 and stops as soon as it turns up. Otherwise closest ends at the
	// nearest order beyond 3, and first at the lowest one, where a caller can wrap round; in
	// reverse, first is the highest. Both pointers should be null at the outermost call.
	s32 wanted = fromOrder + (reverse ? -1 : 1);
	// Reached by a reverse search from -1. The large number lets the scan run over ordinary orders
	// without an exact match, so that first becomes the highest.
	if (wanted == -2)
		wanted = 1073741824;

	for (IGUIElement* child : Children)
	{
		// Skips the child together with its subtree; a search for single elements therefore does
		// not enter nested tab groups.
		if ((!child->isVisible() && !withInvisible) || (!group && child->isTabGroup()))
			continue;
		if (child->isTabStop() && child->isTabGroup() == group)
		{
			const s32 current = child->getTabOrder();
			if (current == wanted)
			{
				closest = child;
				return true;
			}
			if (closest)
			{
				const s32 best = closest->getTabOrder();
				if ((reverse && current > best && current < fromOrder) ||
				    (!reverse && current < best && current > fromOrder))
					closest = child;
			}
			else if ((reverse && current < fromOrder) || (!reverse && current > fromOrder))
				closest = child;

			if (!first || (reverse && current > first->getTabOrder()) ||
			    (!reverse && current < first->getTabOrder()))
				first = child;
		}
		if (child->getNextElement(fromOrder, reverse, group, first, closest, false))
			return true;
	}
	return false;
}

// ---- events and drawing

bool IGUIElement::OnEvent(const SEvent& event)
{
	// An event nobody handles climbs to the root, where it ends as not handled.
	return Parent ? Parent->OnEvent(event) : false;
}

bool IGUIElement::sendGUIEventToParent(EGUI_EVENT_TYPE type)
{
	if (!Parent)
		return false;
	SEvent event;
	event.EventType = EET_GUI_EVENT;
	event.ControllerIndex = 0;
	event.GUIEvent.Caller = this;
	event.GUIEvent.Element = nullptr;
	event.GUIEvent.EventType = type;
	// The result tells whether some ancestor took the event; CGUIWindow::close() relies on it to
	// decide if the window goes.
	return Parent->OnEvent(event);
}

void IGUIElement::draw()
{
	if (!isVisible())
		return;
	// List order is painting order, so later children cover earlier ones.
	for (IGUIElement* child : Children)
		child->draw();
}

void IGUIElement::OnPostRender(u32 timeMs)
{
	if (!isVisible())
		return;
	for (IGUIElement* child : Children)
		child->OnPostRender(timeMs);
}

// ---- GUI files

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	out->addInt("Id", ID, false);
	out->addString("Name", Name.c_str(), false);
	out->addString("Caption", getText(), false);
	// The desired rectangle is saved, not the limited one, as loading applies the size limits
	// again.
	out->addRect("Rect", DesiredRect, false);
	out->addPosition2d("MinSize", core::position2di(MinSize.Width, MinSize.Height), false);
	out->addPosition2d("MaxSize", core::position2di(MaxSize.Width, MaxSize.Height), false);
	out->addBool("NoClip", NoClip, false);
	out->addBool("IgnoreAllClipping", IgnoreAllClipping, false);
	out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames, false);
	out->addEnum("RightAlign", AlignRight, GUIAlignmentNames, false);
	out->addEnum("TopAlign", AlignTop, GUIAlignmentNames, false);
	out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames, false);
	out->addBool("Visible", IsVisible, false);
	out->addBool("Enabled", IsEnabled, false);
	out->addBool("TabStop", IsTabStop, false);
	out->addBool("TabGroup", IsTabGroup, false);
	out->addInt("TabOrder", TabOrder, false);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	setID(in->getAttributeAsInt("Id"));
	setName(in->getAttributeAsString("Name").c_str());
	setText(in->getAttributeAsStringW("Caption").c_str());
	setVisible(in->getAttributeAsBool("Visible"));
	setEnabled(in->getAttributeAsBool("Enabled"));
	IsTabStop = in->getAttributeAsBool("TabStop");
	IsTabGroup = in->getAttributeAsBool("TabGroup");
	// Stored as read, without the automatic numbering that setTabOrder() does for negative values.
	TabOrder = in->getAttributeAsInt("TabOrder");
	const core::position2di maxSize = readBoundedPosition(in, "MaxSize");
	setMaxSize(core::dimension2di(maxSize.X, maxSize.Y));
	const core::position2di minSize = readBoundedPosition(in, "MinSize");
	setMinSize(core::dimension2di(minSize.X, minSize.Y));
	NoClip = in->getAttributeAsBool("NoClip");
	IgnoreAllClipping = in->getAttributeAsBool("IgnoreAllClipping");
	// A missing alignment reads as -1, which leaves its side where it is, like upperLeft.
	setAlignment(static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("LeftAlign", GUIAlignmentNames)),
	             static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("RightAlign", GUIAlignmentNames)),
	             static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("TopAlign", GUIAlignmentNames)),
	             static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("BottomAlign", GUIAlignmentNames)));
	// Must come last: the size setters above run layout passes that may shift the desired
	// rectangle, and the fractions of scaled sides need the alignments to be in place. Its own
	// layout pass also brings the clip flags into effect.
	setRelativePosition(readBoundedRect(in, "Rect"));
}
} // namespace gui
} // namespace zaz
