// Touch cursors and direction keys turned into focus changes, frame-label animations of the movie's
// interactive characters, events for the game's listener and calls of the movie's handlers.
#include "menu/RudezeRA.h"

#include "base/log.h"
#include "display/point.h"
#include "display/sprite_instance.h"
#include "player/movie_def_impl.h"
#include "player/root.h"

#include <cmath>
#include <cstring>

namespace
{
//! The ActionScript handler each event type calls in the movie, or null.
const char* const k_eventHandlers[] = {
	"on_focus_in",      // EVENT_GOTFOCUS
	"on_focus_out",     // EVENT_LOSTFOCUS
	"on_clicked",       // EVENT_CLICKED
	nullptr,            // EVENT_KEY_RELEASED
	"onPress",          // EVENT_CURSOR_PRESSED
	nullptr,            // EVENT_CURSOR_DRAGGED
	"onRelease",        // EVENT_CURSOR_RELEASED
	"onReleaseOutside", // EVENT_CURSOR_RELEASED_OUTSIDE
	"onRollOver",       // EVENT_CURSOR_ROLLOVER
	"onRollOut",        // EVENT_CURSOR_ROLLOUT
};

// The handheld's portrait screen, the only display bounds whose turned touches the layer maps exactly.
const int k_screenWidth = 320;
// Touch mapping compares the display bounds of a turned screen with this size and the one above;
// any other bounds are refused there.
const int k_screenHeight = 480;

// The type test runs before the cast, so null and characters that are not sprite instances give
// false without being read as clips.
bool isEnabledClip(swf::character* ch)
{
	return ch != nullptr && ch->is(swf::SPRITE_INSTANCE) && static_cast<swf::sprite_instance*>(ch)->get_enabled_flag();
}
} // namespace

// A null character gives an empty name. The cursor and key fields are left for the caller to fill
// in before it sends the event.
RudezeRA::Event::Event(EventType eventType, swf::character* character, int controller)
	: ch(character), characterName(character != nullptr ? character->m_name.c_str() : ""), type(eventType),
	  controllerID(controller)
{
	characterPath[0] = 0;
}

// An index outside 0 to CONTROLLER_COUNT - 1 gives null, and the methods here that take a
// controller index rely on that test instead of checking the range themselves.
RudezeRA::Controller* RudezeRA::ControllerAt(int index)
{
	return index >= 0 && index < CONTROLLER_COUNT ? &controllers[index] : nullptr;
}

const RudezeRA::Controller* RudezeRA::GetController(int index) const
{
	return index >= 0 && index < CONTROLLER_COUNT ? &controllers[index] : nullptr;
}

swf::character* RudezeRA::GetFocus(int index) const
{
	const Controller* c = GetController(index);
	return c != nullptr ? c->focus.get_ptr() : nullptr;
}

void RudezeRA::SetControllerEnabled(int index, bool enabled)
{
	if (Controller* c = ControllerAt(index))
		c->enabled = enabled;
}

void RudezeRA::SetCursor(const char* dottedPath, int index)
{
	if (Controller* c = ControllerAt(index))
		c->cursorCharacter = Find(dottedPath);
}

// A name with "btn" anywhere in it decides first: a clip so named must be enabled, and if it is
// disabled its own mouse handlers do not make up for that. Only characters without "btn" in the
// name are judged by m_has_mouse_handlers.
bool RudezeRA::CanHandleMouseEvent(swf::character* ch)
{
	if (ch == nullptr)
		return false;
	if (std::strstr(ch->m_name.c_str(), "btn") != nullptr)
		return !ch->is(swf::SPRITE_INSTANCE) || isEnabledClip(ch);
	return ch->m_has_mouse_handlers;
}

bool RudezeRA::sprite_can_handle_mouse_event_callback(swf::character* ch)
{
	return CanHandleMouseEvent(ch);
}

// Takes movie pixels and returns twips, 20 to the pixel, so x = 10 becomes 200 before the inverse
// transform. With a null character the result stays in stage twips.
void RudezeRA::GetLocalPosition(swf::character* ch, float x, float y, float* localX, float* localY)
{
	swf::point local(x * 20.0f, y * 20.0f);
	if (ch != nullptr)
		ch->get_world_matrix().transform_by_inverse(&local, swf::point(x * 20.0f, y * 20.0f));
	*localX = local.m_x;
	*localY = local.m_y;
}

// ---- events

bool RudezeRA::AskListener(Event& event)
{
	// Without a listener nothing can refuse an event, so the answer is yes.
	return eventListener == nullptr || eventListener->CanHandleEvent(event);
}

// The listener hears the event first and can consume it, which keeps it from the movie's own
// handler.
void RudezeRA::SendEvent(Event& event)
{
	if (eventListener != nullptr)
		eventListener->OnEvent(event);
	if (event.IsConsumed())
		return;
	// The type's value is the index into k_eventHandlers, so the table must keep the order of the
	// enumeration. A type past its end, like one with a null entry, calls no handler.
	const int type = int(event.type);
	if (type < 0 || type >= int(sizeof(k_eventHandlers) / sizeof(k_eventHandlers[0])))
		return;
	const swf::smart_ptr<swf::character> hold(event.ch); // a handler may take it off the stage
	if (k_eventHandlers[type] != nullptr)
		InvokeASCallback(event.ch, k_eventHandlers[type], nullptr, 0);
}

// Sends without asking the listener's leave. Callers that want a refusal to count build the event
// themselves and call AskListener first.
void RudezeRA::SendCursorEvent(EventType type, swf::character* ch, float localX, float localY, int buttonState,
                               int controller)
{
	Event event(type, ch, controller);
	event.cursor.x = localX;
	event.cursor.y = localY;
	event.cursor.buttonState = buttonState;
	SendEvent(event);
}

// ---- focus

void RudezeRA::SetFocus(swf::character* ch, int index)
{
	// Setting the focus it already has does nothing, so UpdateCursor can call this on each update
	// without replaying the focus animations.
	Controller* c = ControllerAt(index);
	if (c == nullptr || ch == c->focus.get_ptr())
		return;
	// Keeps the old character alive while its frame change, the listener and its handler run, as
	// these may remove it.
	swf::smart_ptr<swf::character> old = c->focus;
	// A clip disabled while it had the focus loses it silently, with neither animation nor event.
	if (isEnabledClip(old.get_ptr()))
	{
		GotoFrame(old.get_ptr(), "focus_out", true);
		Event lost(EVENT_LOSTFOCUS, old.get_ptr(), index);
		SendEvent(lost);
	}
	// The new focus is stored before the listener is asked, so GetFocus already returns it during
	// that call. A refusal then leaves the controller with no focus: the old character has been
	// told of its loss and does not get it back.
	c->focus = ch;
	if (ch == nullptr)
		return;
	swf::smart_ptr<swf::character> hold(ch);
	Event got(EVENT_GOTFOCUS, ch, index);
	if (!AskListener(got))
	{
		c->focus = nullptr;
		return;
	}
	GotoFrame(ch, "focus_in", true);
	SendEvent(got);
}

void RudezeRA::SetFocus(const char* dottedPath, int index)
{
	SetFocus(Find(dottedPath), index);
}

// ---- cursors

//! Touch pixels to movie pixels through the display bounds. The touch is scaled, never turned: that is
//! exact for unturned output and, turned, only for bounds that cover the whole portrait screen, so other
//! turned bounds, empty bounds and a movie without a frame are refused rather than mapped to a wrong point.
bool RudezeRA::MapCursor(const Cursor& cursor, float* x, float* y) const
{
	// Worked example, unturned: a frame of 12800 x 19200 twips is 640 x 960 pixels. Over bounds
	// (0, 0, 320, 480) the scale is 320 / 640 = 0.5, so a touch at x = 100 maps to 100 / 0.5 =
	// 200.
	const swf::movie_def_impl* definition = root->get_movie_definition();
	if (definition == nullptr)
		return false;
	const swf::rect& frame = definition->get_frame_rect();
	float width = (frame.m_x_max - frame.m_x_min) * 0.05f;
	float height = (frame.m_y_max - frame.m_y_min) * 0.05f;
	swf::render_handler* handler = swf::get_render_handler();
	const int orientation = handler != nullptr ? handler->get_orientation() : 0;
	// On a turned screen the movie's width runs along the screen's height, so the two are
	// exchanged before scaling: a 480 x 320 movie is measured as 320 x 480.
	const bool turned = orientation == 1 || orientation == 3;
	if (turned)
	{
		const float swap = width;
		width = height;
		height = swap;
	}
	const int32_t* bounds = root->get_display_bounds();
	// Intended: wrong result: a stage or bounds without an area take no touches; scaled through them, a touch landed at an infinite or undefined position.
	if (!(width > 0.0f && height > 0.0f) || bounds[2] <= 0 || bounds[3] <= 0)
		return false;
	// Intended: wrong result: a turned screen's touches are refused over bounds short of the whole screen, as scaling them unturned put them at a wrong point.
	if (turned && (bounds[0] != 0 || bounds[1] != 0 || bounds[2] != k_screenWidth || bounds[3] != k_screenHeight))
	{
		swf::log_error("RudezeRA: a turned screen maps touches only over the whole screen, not bounds (%d, %d, %d, %d)\n",
		               bounds[0], bounds[1], bounds[2], bounds[3]);
		return false;
	}
	*x = (cursor.x - float(bounds[0])) / (float(bounds[2]) / width);
	*y = (cursor.y - float(bounds[1])) / (float(bounds[3]) / height);
	return true;
}

// The order matters: the cursor character moves, the hit is found, focus follows it, hover changes
// are reported, and only then are press, release and drag applied to the focus. The early returns
// leave lastCursor alone, so the next full update compares with the last one that was fully
// handled.
void RudezeRA::UpdateCursor(Cursor& cursor, int index)
{
	LogScope scope(*this);
	Controller* c = ControllerAt(index);
	float x = 0.0f;
	float y = 0.0f;
	if (c == nullptr || root == nullptr || !MapCursor(cursor, &x, &y))
		return;
	// Done before the enabled test, so a disabled controller still moves its cursor picture. The
	// whole matrix is replaced, which drops any scale the character had.
	if (c->cursorCharacter != nullptr)
	{
		swf::matrix m;
		m.set_scale_rotation(1.0f, 1.0f, cursor.angle);
		m.m_[0][2] = x * 20.0f;
		m.m_[1][2] = y * 20.0f;
		c->cursorCharacter->set_matrix(m);
	}
	if (!c->enabled || context == nullptr)
		return;
	// While the lock holds, lastCursor is not updated either. A button that goes down during the
	// lock and is still down afterwards therefore counts as a press on the first update after it.
	if ((inputBehavior & INPUT_LOCK_WHILE_CLICKED) && c->clicked != nullptr)
		return;

	root->notify_mouse_state(int(x), int(y), 0);
	// A reference, not a copy: the comparisons below need the previous state, so lastCursor may be
	// overwritten only at the end.
	const Cursor& last = c->lastCursor;
	const bool down = cursor.buttonState == 1;
	// Only the change from 0 to 1 is a press, while a change from any non-zero state to 0 is a
	// release.
	const bool press = down && last.buttonState == 0;
	const bool release = cursor.buttonState == 0 && last.buttonState != 0;
	const bool moved = down && (cursor.x != last.x || cursor.y != last.y);

	swf::character* base = (inputBehavior & INPUT_HIT_FROM_ROOT) ? root->get_root_movie() : context.get_ptr();
	swf::smart_ptr<swf::character> hit = base->get_topmost_mouse_entity(x * 20.0f, y * 20.0f);

	// Intended: wrong result: sticky focus is not given up to nothing under the cursor, as its press and release over nothing, which go to the focused character, found no focus left.
	const bool sticky = (inputBehavior & INPUT_STICKY_FOCUS) != 0;
	// A drag holds the focus where it began, whatever lies under the cursor. Otherwise focus
	// follows the hit, or does so only on a press when INPUT_FOCUS_ON_PRESS is set.
	if (c->dragged == nullptr && (press || !(inputBehavior & INPUT_FOCUS_ON_PRESS)) && (hit != nullptr || !sticky))
		SetFocus(hit.get_ptr(), index);
	if ((press || release) && c->clicked != c->focus)
		c->clicked = nullptr;
	if (c->dragged != nullptr && !CanHandleMouseEvent(c->dragged.get_ptr()))
		c->dragged = nullptr;

	// The old character gets its roll-out before the new one gets its roll-over, each with the
	// position in its own coordinates.
	if (hit != c->hover)
	{
		swf::smart_ptr<swf::character> old = c->hover;
		if (old != nullptr && CanHandleMouseEvent(old.get_ptr()))
		{
			Event out(EVENT_CURSOR_ROLLOUT, old.get_ptr(), index);
			GetLocalPosition(old.get_ptr(), x, y, &out.cursor.x, &out.cursor.y);
			out.cursor.buttonState = cursor.buttonState;
			if (AskListener(out))
				SendEvent(out);
		}
		if (hit != nullptr && CanHandleMouseEvent(hit.get_ptr()))
		{
			Event over(EVENT_CURSOR_ROLLOVER, hit.get_ptr(), index);
			GetLocalPosition(hit.get_ptr(), x, y, &over.cursor.x, &over.cursor.y);
			over.cursor.buttonState = cursor.buttonState;
			if (AskListener(over))
				SendEvent(over);
		}
		// Stored even when the listener refused the events, so it is not asked again while the
		// cursor stays on the same character.
		c->hover = hit;
	}

	ProcessCursorOnFocus(*c, index, hit.get_ptr(), x, y, cursor.buttonState, press, release, moved);
	c->lastCursor = cursor;
}

void RudezeRA::ProcessCursorOnFocus(Controller& c, int index, swf::character* hit, float x, float y, int buttonState,
                                    bool press, bool release, bool moved)
{
	// A held copy, as handlers and ResetFocus may change c.focus while the steps below still use
	// the character.
	swf::smart_ptr<swf::character> focus = c.focus;
	if (focus == nullptr || !CanHandleMouseEvent(focus.get_ptr()))
		return;
	float lx = 0.0f;
	float ly = 0.0f;
	GetLocalPosition(focus.get_ptr(), x, y, &lx, &ly);
	const bool sticky = (inputBehavior & INPUT_STICKY_FOCUS) != 0;
	if (press)
	{
		if (sticky || hit != nullptr)
		{
			GotoFrame(focus.get_ptr(), "pressed", true);
			SendCursorEvent(EVENT_CURSOR_PRESSED, focus.get_ptr(), lx, ly, buttonState, index);
		}
		else
			ResetFocus(index);
	}
	else if (release)
	{
		// With sticky focus a release anywhere counts as one on the focused character; otherwise
		// it must still be under the cursor.
		if (sticky || focus == hit)
		{
			Event released(EVENT_CURSOR_RELEASED, focus.get_ptr(), index);
			released.cursor.x = lx;
			released.cursor.y = ly;
			if (AskListener(released))
			{
				// The "clicked" label is tried only when "released" could not be played. If either
				// plays, the character is kept in c.clicked and no EVENT_CLICKED is sent here; if
				// neither does, the click is sent at once.
				const bool animated =
					GotoFrame(focus.get_ptr(), "released", true) || GotoFrame(focus.get_ptr(), "clicked", true);
				SendEvent(released);
				if (animated)
					c.clicked = focus;
				else
					SendCursorEvent(EVENT_CLICKED, focus.get_ptr(), lx, ly, 0, index);
			}
		}
		else
		{
			// Reached, for example, when a button is pressed, dragged within its area, then left
			// and released over nothing: the drag kept the focus on it, but the hit is now null.
			SendCursorEvent(EVENT_CURSOR_RELEASED_OUTSIDE, focus.get_ptr(), lx, ly, buttonState, index);
			ResetFocus(index);
		}
		c.dragged = nullptr;
	}
	else if (moved)
	{
		SendCursorEvent(EVENT_CURSOR_DRAGGED, focus.get_ptr(), lx, ly, buttonState, index);
		c.dragged = focus;
	}
	else if (!sticky && hit == nullptr && c.dragged == nullptr)
		ResetFocus(index);
}

// ---- keys

void RudezeRA::UpdateInput(int keys, int index)
{
	LogScope scope(*this);
	Controller* c = ControllerAt(index);
	// Navigation measures from the focused character, so without one there is nowhere to start.
	// Keys are also ignored while a click is pending in clicked.
	if (c == nullptr || keys == 0 || c->focus == nullptr || c->clicked != nullptr)
		return;
	swf::smart_ptr<swf::character> focus = c->focus;
	Event key(EVENT_KEY_RELEASED, focus.get_ptr(), index);
	key.key = keys;
	SendEvent(key);
	if (key.IsConsumed())
		return;

	const swf::matrix& at = focus->get_world_matrix();
	const float fx = at.m_[0][2];
	const float fy = at.m_[1][2];
	// Distance across the pressed direction counts tenfold. With KEY_LEFT, a button 100 twips left
	// and 20 down scores 100² + 200² = 50000 and loses to one 220 left on the same level, which
	// scores 48400.
	const float wx = (keys & (KEY_LEFT | KEY_RIGHT)) ? 1.0f : 10.0f;
	const float wy = (keys & (KEY_UP | KEY_DOWN)) ? 1.0f : 10.0f;
	enum
	{
		UP,
		DOWN,
		LEFT,
		RIGHT
	};
	swf::character* best[4] = {nullptr, nullptr, nullptr, nullptr};
	float bestDistance[4];
	// This start value is also a limit. An offset of 4640 twips across the pressed direction
	// weighs 46400, whose square exceeds it, so such a candidate is not chosen.
	for (float& d : bestDistance)
		d = 2147483648.0f;
	CharacterIterator& candidates = FindCharacters(context, "btn", COLLECT_VISIBLE | COLLECT_ENABLED);
	for (int i = 0; i < candidates.size(); ++i)
	{
		swf::character* candidate = candidates[i];
		const swf::matrix& m = candidate->get_world_matrix();
		const float dy = wy * (float(m.m_[1][2]) - fy);
		const float dx = wx * (float(m.m_[0][2]) - fx);
		const float d = dx * dx + dy * dy;
		// Weighted offsets under one twip give no direction, so the focused character, at distance
		// zero, can never be picked as its own neighbour.
		const bool vertical = int(dy) != 0;
		const bool horizontal = int(dx) != 0;
		const bool directions[4] = {vertical && dy < 0, vertical && dy > 0, horizontal && dx < 0, horizontal && dx > 0};
		for (int dir = 0; dir < 4; ++dir)
			if (directions[dir] && d < bestDistance[dir])
			{
				best[dir] = candidate;
				bestDistance[dir] = d;
			}
	}
	const int keyOf[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
	// With several keys held, up wins over down, left and right in that order; a direction without
	// a candidate passes to the next. Moving the focus returns before KEY_SELECT is looked at.
	for (int dir = 0; dir < 4; ++dir)
		if ((keys & keyOf[dir]) && best[dir] != nullptr)
		{
			SetFocus(best[dir], index);
			return;
		}
	if ((keys & KEY_SELECT) && eventListener != nullptr)
	{
		GotoFrame(focus.get_ptr(), "clicked", true);
		c->clicked = focus;
	}
}
