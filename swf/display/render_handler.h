// What display objects ask of the installed renderer.
#ifndef SWF_DISPLAY_RENDER_HANDLER_H
#define SWF_DISPLAY_RENDER_HANDLER_H

namespace swf
{
class render_handler
{
public:
	virtual ~render_handler() {}

	//! Bracket a host drawing callback made in the middle of a movie's display.
	virtual void begin_display_callback() = 0;
	virtual void end_display_callback() = 0;
};

//! The installed renderer, or null (then nothing is drawn). Not owned.
render_handler* get_render_handler();
void set_render_handler(render_handler* handler);
} // namespace swf

#endif
