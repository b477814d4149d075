// The interface every line style offers the mesh sets: hand itself to the renderer.
#ifndef SWF_DISPLAY_BASE_LINE_STYLE_H
#define SWF_DISPLAY_BASE_LINE_STYLE_H

namespace swf
{
class base_line_style
{
public:
	virtual ~base_line_style() {}
	//! Sets the renderer's line colour and width to this style.
	virtual void apply(float ratio) const = 0;
};
} // namespace swf

#endif
