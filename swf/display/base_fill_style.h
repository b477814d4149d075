// The interface every fill style offers the mesh sets: hand itself to the renderer.
#ifndef SWF_DISPLAY_BASE_FILL_STYLE_H
#define SWF_DISPLAY_BASE_FILL_STYLE_H

namespace swf
{
class base_fill_style
{
public:
	virtual ~base_fill_style() {}
	//! Sets the renderer's fill style fill_side to this style.
	virtual void apply(int fill_side, float ratio) const = 0;
};
} // namespace swf

#endif
