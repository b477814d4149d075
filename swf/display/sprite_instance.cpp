// The MovieClip: a character that plays the frames of a sprite or movie definition on its own display list.
#include "display/sprite_instance.h"

#include "avm/action_buffer.h"
#include "avm/as_environment.h"
#include "avm/as_function.h"
#include "avm/as_value.h"
#include "avm/call_method.h"
#include "avm/event_id.h"
#include "base/log.h"
#include "builtins/string_to_number.h"
#include "display/render_handler.h"
#include "menu/filter_engine.h"
#include "player/bitmap_character_def.h"
#include "player/character_def.h"
#include "player/execute_tag.h"
#include "player/movie_definition_sub.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_member.h"
#include "player/standard_method_map.h"
#include "player/swf_event.h"

#include <string_view>

namespace swf
{
namespace
{
//! Goto batches one advance runs before the rest waits for the next advance.
const int k_goto_batch_limit = 12;

//! The names a store into a clip watches for: "onEnterFrame" as written, and the mouse handlers, which,
//! assigned with "on" in lower case, give a clip mouse handlers.
constexpr std::string_view k_enter_frame_name = "onEnterFrame";
constexpr std::string_view k_mouse_handler_names[] = {"onKeyPress", "onRelease", "onDragOver", "onDragOut",
	"onPress", "onReleaseOutside", "onRollout", "onRollover"};

//! Bit n set: one of the names has n bytes.
constexpr uint32_t handler_name_lengths()
{
	// Each length sets one bit: "onPress" has 7 bytes and sets bit 7, "onEnterFrame" has 12 and
	// sets bit 12. With lengths 7, 9, 10, 12 and 16 in use, the mask is 0x11680.
	uint32_t lengths = uint32_t(1) << k_enter_frame_name.size();
	for (const std::string_view name : k_mouse_handler_names)
		lengths |= uint32_t(1) << name.size();
	return lengths;
}
constexpr uint32_t k_handler_name_lengths = handler_name_lengths();
constexpr int k_mouse_handler_count = int(sizeof k_mouse_handler_names / sizeof k_mouse_handler_names[0]);
static_assert(k_enter_frame_name.size() < 32, "every name's length has its bit");

//! "on" in lower case and the length of one of the names: most names a script stores fail here, at no
//! cost of a text compare.
bool may_name_a_handler(const rt_stringi& name)
{
	const int length = name.size();
	const char* text = name.c_str();
	// The length test comes first because shifting a 32-bit value by 32 or more is undefined. The
	// mask has no bit for lengths below 7, so the two characters are read only from text long
	// enough to have them.
	return length < 32 && ((k_handler_name_lengths >> length) & 1) != 0 && text[0] == 'o' && text[1] == 'n';
}

bool is_mouse_handler_name(const rt_stringi& name)
{
	// Made once, each with its case-free hash: a name whose hash differs is told apart at once.
	static const struct names
	{
		names()
		{
			for (int i = 0; i < k_mouse_handler_count; ++i)
			{
				// The names are string literals, so data() ends in a zero byte and can be used as
				// a C string.
				m_names[i] = rt_stringi(k_mouse_handler_names[i].data());
				m_names[i].get_hashi();
			}
		}
		rt_stringi m_names[k_mouse_handler_count];
	} s_handlers;
	name.get_hashi();
	for (const rt_stringi& handler : s_handlers.m_names)
	{
		if (name == handler)
			return true;
	}
	return false;
}

enum handler_kind
{
	NOT_A_HANDLER,
	ENTER_FRAME_HANDLER,
	MOUSE_HANDLER
};

//! Out of line: the store of a name that may_name_a_handler turns away saves no registers for it.
__attribute__((noinline)) handler_kind kind_of_handler(const rt_stringi& name)
{
	// This compare respects case, unlike the one for mouse handlers: "onrelease" counts as a mouse
	// handler, but "onenterframe" is no handler at all.
	if (name.to_string() == k_enter_frame_name.data())
		return ENTER_FRAME_HANDLER;
	return is_mouse_handler_name(name) ? MOUSE_HANDLER : NOT_A_HANDLER;
}
} // namespace

sprite_instance::sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id)
	: character(owner, parent, id), m_def(def), m_root(r)
{
	if (owner != nullptr)
	{
		if (as_object* ctor = owner->get_movieclip_ctor())
			set_ctor(as_value(ctor));
		owner->set_alive(this);
	}
}

sprite_instance::~sprite_instance()
{
	// The clip owns both through raw pointers and makes them on first need, so either may still be
	// null here, which delete accepts.
	delete m_frame_scripts;
	delete m_as_environment;
}

int sprite_instance::get_frame_count() const
{
	return m_def == nullptr ? 0 : m_def->get_frame_count();
}

int sprite_instance::get_loading_frame() const
{
	return m_def == nullptr ? 0 : m_def->get_loading_frame();
}

character_def* sprite_instance::get_character_def()
{
	return m_def.get_ptr();
}

as_environment* sprite_instance::get_environment()
{
	// Made at the first request and kept until the destructor, with this clip as the target its
	// scripts act on.
	if (m_as_environment == nullptr)
	{
		m_as_environment = new as_environment(get_player());
		m_as_environment->set_target(this);
	}
	return m_as_environment;
}

// The list is taken by reference and its size is read again on each pass. Callers that run one of
// the clip's own queues pass a copy, because an action can change those queues while the loop
// runs.
void sprite_instance::run_actions(const array<action_buffer*>& list)
{
	as_environment* env = get_environment();
	for (int i = 0; i < list.size(); ++i)
		list[i]->execute(env);
}

// One tick runs in a fixed order: drag, actions left by jumps, the step to the next frame, the
// enter-frame event, the frame's actions and script, then the children. The first tick sends the
// load event and neither steps nor sends enter-frame, so the clip stays on its starting frame for
// that tick unless a script moves it.
void sprite_instance::advance(float delta_seconds)
{
	// Scripts run below may drop the last outside reference to this clip; the local pointer keeps
	// it alive until the method returns.
	smart_ptr<sprite_instance> hold(this);
	if (!m_first_advance_done)
	{
		if (m_def != nullptr)
			m_def->instanciate_registered_class(this);
		on_event(event_id(event_id::LOAD));
	}
	// Once it has had its first advance, a hidden clip stands still: no queued actions run, no
	// frame passes and its children are not advanced.
	if (!m_visible && m_first_advance_done)
		return;
	do_mouse_drag();
	run_goto_queue();
	if (m_play_state == PLAY && m_first_advance_done)
		step_frame();
	if (m_first_advance_done && m_has_on_enter_frame)
		on_event(event_id(event_id::ENTER_FRAME));
	do_actions();
	m_display_list.advance(delta_seconds);
	// Set last, so that every test of the flag above sees the same value throughout the first
	// tick.
	m_first_advance_done = true;
}

void sprite_instance::run_goto_queue()
{
	int batches = 0;
	while (!m_goto_frame_action_list.empty())
	{
		if (batches == k_goto_batch_limit)
		{
			log_error("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)\n");
			return;
		}
		// The batch is copied and the queue emptied before anything runs, because an action may
		// call goto_frame, which refills the queue. Those new actions form the next batch.
		array<action_buffer*> batch = m_goto_frame_action_list;
		m_goto_frame_action_list.resize(0);
		run_actions(batch);
		++batches;
	}
}

void sprite_instance::step_frame()
{
	const int frames = get_frame_count();
	if (frames <= 1)
		return;
	// The last frame wraps to the first: with 3 frames, 2 + 1 reaches the count and gives 0.
	const int next = m_current_frame + 1 >= frames ? 0 : m_current_frame + 1;
	if (next == m_current_frame)
		return;
	m_current_frame = static_cast<int16_t>(next);
	if (next == 0)
	{
		// On the wrap to the first frame, characters at the depths its tags name are left for
		// those tags to deal with, and the others are cleared. The array gets one entry per tag,
		// so it is empty only when that frame has no tags.
		array<int> placed_by_first_frame;
		const array<execute_tag*>* tags = m_def->get_playlist(0);
		// The tag's value holds the depth above the 16-bit id: depth 5 with id 7 is 0x00050007,
		// and the shift gives 5 back.
		for (int i = 0; tags != nullptr && i < tags->size(); ++i)
			placed_by_first_frame.push_back(((*tags)[i]->get_depth_id_of_replace_or_add_tag() >> 16) & 0xFFFF);
		if (placed_by_first_frame.empty())
			m_display_list.clear();
		else
			m_display_list.clear_unaffected(placed_by_first_frame);
	}
	execute_frame_tags(m_current_frame, false);
}

// Runs the frame's init actions if this clip has not run them yet, then its tags in order, and
// last arms the frame's script for do_actions. With state_only set, the tags run through
// execute_state, which goto_frame uses for the frames it passes over.
void sprite_instance::execute_frame_tags(int frame, bool state_only)
{
	if (m_def == nullptr || frame < 0 || frame >= get_frame_count())
		return;
	smart_ptr<sprite_instance> hold(this);
	if (!init_actions_executed(frame))
	{
		const array<execute_tag*>* init = m_def->get_init_actions(frame);
		if (init != nullptr && !init->empty())
		{
			for (int i = 0; i < init->size(); ++i)
				(*init)[i]->execute(this);
			mark_init_actions_executed(frame);
		}
	}
	const array<execute_tag*>* tags = m_def->get_playlist(frame);
	for (int i = 0; tags != nullptr && i < tags->size(); ++i)
	{
		if (state_only)
			(*tags)[i]->execute_state(this);
		else
			(*tags)[i]->execute(this);
	}
	// Also done for frames that are only passed over. Each call replaces the script armed before,
	// so after a forward jump the target's own script, or none, is left.
	set_frame_script(frame);
}

void sprite_instance::mark_init_actions_executed(int frame)
{
	// Intended: unsafe input: a flag for every frame the definition claims, made with each clip, cost each clip of a sprite claiming 65535 frames in a few bytes 64 KB; the flags grow as init actions run.
	if (m_init_actions_executed.size() <= frame)
		m_init_actions_executed.resize(frame + 1);
	if (frame < m_init_actions_executed.size())
		m_init_actions_executed[frame] = true;
}

// The tags run from last to first, so that changes built on earlier ones in the same frame are
// undone before them.
void sprite_instance::execute_frame_tags_reverse(int frame)
{
	if (m_def == nullptr)
		return;
	smart_ptr<sprite_instance> hold(this);
	const array<execute_tag*>* tags = m_def->get_playlist(frame);
	for (int i = tags == nullptr ? -1 : tags->size() - 1; i >= 0; --i)
		(*tags)[i]->execute_state_reverse(this, frame);
}

void sprite_instance::execute_remove_tags(int frame)
{
	if (m_def == nullptr)
		return;
	const array<execute_tag*>* tags = m_def->get_playlist(frame);
	for (int i = 0; tags != nullptr && i < tags->size(); ++i)
	{
		if ((*tags)[i]->is_remove_tag())
			(*tags)[i]->execute_state(this);
	}
}

// Searches backwards from the frame before the given one, and from last tag to first within each
// frame, so the latest earlier placement is found. Null means no earlier frame placed that id at
// that depth.
execute_tag* sprite_instance::find_previous_replace_or_add_tag(int frame, int depth, int id)
{
	if (m_def == nullptr)
		return nullptr;
	// The id is cut to 16 bits so that a larger or negative one cannot spill into the depth above
	// it.
	const int wanted = (depth << 16) | (id & 0xFFFF);
	for (int f = frame - 1; f >= 0; --f)
	{
		const array<execute_tag*>* tags = m_def->get_playlist(f);
		for (int i = tags == nullptr ? -1 : tags->size() - 1; i >= 0; --i)
		{
			if ((*tags)[i]->get_depth_id_of_replace_or_add_tag() == wanted)
				return (*tags)[i];
		}
	}
	return nullptr;
}

// Going forward from frame 2 to 5 runs frames 3 and 4 for state only, then 5 in full. Going back
// from 5 to 2 undoes 5, 4 and 3, then runs 2 in full. The actions wait in the goto queue, which
// advance runs before its next step.
void sprite_instance::goto_frame(int target)
{
	// A jump to the current frame or outside the range only stops the clip: no tags run and the
	// queues stay as they are.
	if (target < 0 || target >= get_frame_count() || target == m_current_frame)
	{
		m_play_state = STOP;
		return;
	}
	// Actions already waiting are kept and will run ahead of the target frame's. The assignment
	// replaces whatever an earlier jump had left in the goto queue.
	m_goto_frame_action_list = m_action_list;
	m_action_list.resize(0);
	if (target < m_current_frame)
	{
		for (int f = m_current_frame; f > target; --f)
			execute_frame_tags_reverse(f);
	}
	else
	{
		for (int f = m_current_frame + 1; f < target; ++f)
			execute_frame_tags(f, true);
	}
	// Drops any actions queued while passing over the frames between, so that only the target
	// frame's actions are added below.
	m_action_list.resize(0);
	execute_frame_tags(target, false);
	m_current_frame = static_cast<int16_t>(target);
	m_play_state = STOP;
	for (int i = 0; i < m_action_list.size(); ++i)
		m_goto_frame_action_list.push_back(m_action_list[i]);
	m_action_list.resize(0);
}

int sprite_instance::get_frameid_from_label(const char* label) const
{
	int frame = -1;
	if (m_def == nullptr || label == nullptr || !m_def->get_labeled_frame(label, &frame))
		return -1;
	return frame;
}

// The result tells whether the label exists, not whether the clip moved: a label on the current
// frame also gives true. An unknown label leaves the play state alone.
bool sprite_instance::goto_labeled_frame(const char* label)
{
	const int frame = get_frameid_from_label(label);
	if (frame < 0)
		return false;
	goto_frame(frame);
	return true;
}

void sprite_instance::goto_frame(const rt_string& frame)
{
	double number = 0.0;
	// "3" leads to frame index 2, and so does "3.9", since the fraction is cut off. "0" becomes
	// -1, which goto_frame treats as out of range and only stops the clip.
	if (string_to_number(&number, frame.c_str()))
		goto_frame(static_cast<int>(number) - 1);
	else
		goto_labeled_frame(frame.c_str());
}

void sprite_instance::do_actions()
{
	if (!m_action_list.empty())
	{
		smart_ptr<sprite_instance> hold(this);
		// Copied and emptied first, so that actions queued by the running ones wait in the member
		// list and do not change the list being walked.
		array<action_buffer*> queued = m_action_list;
		m_action_list.resize(0);
		run_actions(queued);
	}
	if (m_frame_script != nullptr)
	{
		// Taken out of the member before the call, so that it runs once for each time it is armed.
		// A script armed during the call, by a jump for example, is not wiped afterwards, and the
		// local pointer keeps the function alive meanwhile.
		smart_ptr<as_function> script = m_frame_script;
		m_frame_script = nullptr;
		as_environment* env = get_environment();
		swf::call_method(as_value(script.get_ptr()), env, as_value(this), 0, env->get_top_index());
	}
}

void sprite_instance::do_actions(const array<action_buffer*>& list)
{
	run_actions(list);
}

void sprite_instance::add_script(int frame, as_function* f)
{
	if (frame < 0 || frame >= get_frame_count())
		return;
	if (m_frame_scripts == nullptr)
		m_frame_scripts = new hash<int, smart_ptr<as_function> >;
	m_frame_scripts->set(frame, f);
	// The tags of the current frame may have run already, so its script is armed at once instead
	// of at the next visit to the frame.
	if (frame == m_current_frame)
		set_frame_script(frame);
}

void sprite_instance::set_frame_script(int frame)
{
	// Cleared first, so that a frame without a script does not inherit the one armed for the frame
	// before.
	m_frame_script = nullptr;
	if (m_frame_scripts != nullptr)
		m_frame_scripts->get(frame, &m_frame_script);
}

void sprite_instance::add_clip_events(const array<swf_event*>& clip_events)
{
	for (int i = 0; i < clip_events.size(); ++i)
	{
		const swf_event* e = clip_events[i];
		// Intended: wrong result: key-press events keep their key apart from the member "onKeyPress", in which each
		// overwrote the last and every key ran it.
		if (e->m_event.m_id == event_id::KEY_PRESS)
		{
			m_key_press_handlers.push_back({swf_event::player_key_code(e->m_event.m_key_code), e->m_method});
			m_has_mouse_handlers = true; // as an onKeyPress member gives it
		}
		else
		{
			// Found like the handlers a script assigns, under the same names.
			set_member(e->m_event.get_function_name(), e->m_method);
		}
	}
}

bool sprite_instance::run_key_press_handlers(const event_id& id)
{
	bool ran = false;
	for (int i = 0; i < m_key_press_handlers.size(); ++i)
	{
		// A stored code of 0 matches no key, even when the event's own code is 0.
		if (m_key_press_handlers[i].m_key_code == 0 || m_key_press_handlers[i].m_key_code != id.m_key_code)
			continue;
		const as_value method = m_key_press_handlers[i].m_method; // the handler may place new clip events
		as_environment* env = get_environment();
		swf::call_method(method, env, as_value(this), 0, env->get_top_index());
		ran = true;
	}
	return ran;
}

bool sprite_instance::on_event(const event_id& id)
{
	smart_ptr<sprite_instance> hold(this);
	// When a clip event answered the key, the member "onKeyPress" is not looked up, so one key
	// press does not run both.
	if (id.m_id == event_id::KEY_PRESS && run_key_press_handlers(id))
		return true;
	const rt_stringi& name = id.get_function_name();
	if (name.size() == 0)
		return false;
	as_value method;
	// The qualified call goes past this class's get_member, so a child that happens to bear the
	// event's name is not taken for its handler.
	if (!as_object::get_member(name, &method))
		return false;
	as_environment* env = get_environment();
	const int nargs = id.m_args == nullptr ? 0 : id.m_args->size();
	// Pushed from last to first, which leaves the first argument on top, where the index passed to
	// call_method points. The same number is dropped after the call to restore the stack.
	for (int i = nargs - 1; i >= 0; --i)
		env->push((*id.m_args)[i]);
	swf::call_method(method, env, as_value(this), nargs, env->get_top_index());
	env->drop(nargs);
	// True means that a handler was found and called; what it returned is ignored.
	return true;
}

// The flags are only raised here, whatever value is stored, so they mean that a handler may exist.
// The enter-frame flag spares advance a member lookup on each tick for clips that never had such a
// handler.
void sprite_instance::notify_set_member(const rt_stringi& name, const as_value& /*value*/)
{
	if (!may_name_a_handler(name))
		return;
	const handler_kind kind = kind_of_handler(name);
	if (kind == ENTER_FRAME_HANDLER)
		m_has_on_enter_frame = true;
	else if (kind == MOUSE_HANDLER)
		m_has_mouse_handlers = true;
}

// The order decides which value wins: a named child hides a member of the same name, members hide
// the built-in methods, and the clip's standard properties come last.
bool sprite_instance::get_member(const rt_stringi& name, as_value* out)
{
	character* child = m_display_list.get_character_by_name_i(name);
	if (child != nullptr)
	{
		*out = as_value(child);
		return true;
	}
	if (character::get_member(name, out))
		return true;
	if (get_builtin(BUILTIN_SPRITE_METHOD, name, out))
		return true;
	int frame_value = -1;
	switch (get_standard_member(name))
	{
	case M_CURRENTFRAME:
		// Scripts count frames from 1, the clip from 0: index 0 reads as 1.
		frame_value = get_current_frame() + 1;
		break;
	case M_TOTALFRAMES:
		frame_value = get_frame_count();
		break;
	case M_FRAMESLOADED:
		frame_value = get_loading_frame();
		break;
	case M_ENABLED:
		*out = as_value(m_enabled);
		return true;
	default:
		return false;
	}
	*out = frame_value < 0 ? as_value() : as_value(frame_value);
	return true;
}

as_value* sprite_instance::member_slot(const rt_stringi& name)
{
	// get_member answers with the child first, so a slot for the stored member would give a
	// different value under the same name.
	if (m_display_list.get_character_by_name_i(name) != nullptr)
		return nullptr;
	return character::member_slot(name);
}

bool sprite_instance::set_member(const rt_stringi& name, const as_value& value)
{
	if (get_standard_member(name) == M_ENABLED)
	{
		// Kept in the flag alone and not stored as a member, so that is_enabled and get_member
		// read the same value.
		m_enabled = value.to_bool();
		return true;
	}
	return character::set_member(name, value);
}

void sprite_instance::alive()
{
	this_alive();
	if (get_player() != nullptr)
		get_player()->set_alive(this);
	for (int i = 0; i < m_display_list.size(); ++i)
		m_display_list.get_character(i)->alive();
}

void sprite_instance::clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr)
{
	// Parents and children can refer to each other; an object already visited ends the walk there.
	if (visited->get(this, nullptr))
		return;
	as_object::clear_refs(visited, this_ptr);
	m_display_list.clear_refs(visited, this_ptr);
	if (m_as_environment != nullptr)
		m_as_environment->clear_refs(visited, this_ptr);
}

void sprite_instance::count_held_objects(hash<as_object*, int>* counts) const
{
	as_object::count_held_objects(counts);
	const auto count = [counts](as_object* held) {
		// Only objects already in the table are counted; others are not added.
		if (int* n = counts->get_value_pointer(held))
			++*n;
	};
	for (int i = 0; i < m_display_list.size(); ++i)
		count(m_display_list.get_character(i));
	// The canvas child is held twice, by the display list and by this member, and each hold
	// counts.
	if (m_canvas != nullptr)
		count(m_canvas.get_ptr());
	if (m_as_environment != nullptr && m_as_environment->get_target() != nullptr)
		count(m_as_environment->get_target());
}

void sprite_instance::release_refs_to(const hash<as_object*, int>& doomed)
{
	as_object::release_refs_to(doomed);
	if (m_as_environment != nullptr && doomed.find_index(m_as_environment->get_target()) >= 0)
		m_as_environment->set_target(static_cast<character*>(nullptr));
}

character* sprite_instance::add_display_object(unsigned short id, const rt_string& name,
	const array<swf_event*>& clip_events, int depth, bool replace, const cxform* cx, const matrix* mat,
	const effect* eff, float ratio, unsigned short clip_depth)
{
	character_def* def = find_placed_def(id);
	if (def == nullptr)
	{
		log_error("sprite::add_display_object(): unknown cid = %d\n", id);
		return nullptr;
	}
	// Intended: crash: a definition placed inside an instance of itself, or clips nested past the bound, are left
	// out with a log line; each level placed the next until the stack ran out.
	if (is_played_up_the_chain(def) || is_nesting_full())
		return nullptr;
	character* existing = m_display_list.get_character_at_depth(depth);
	// The same id and name at the same depth means the character is already there: it is moved and
	// keeps its state. Null is returned in this case too, so null does not always mean that the
	// placement failed.
	if (existing != nullptr && existing->m_id == id && existing->m_name == name)
	{
		move_display_object(depth, cx, mat, eff, ratio, clip_depth);
		return nullptr;
	}
	smart_ptr<character> ch(def->create_character_instance(this, id));
	if (ch == nullptr)
		return nullptr;
	ch->set_name(name);
	if (ch->is(SPRITE_INSTANCE))
		static_cast<sprite_instance*>(ch.get_ptr())->add_clip_events(clip_events);
	else
		for (int i = 0; i < clip_events.size(); ++i)
			ch->set_member(clip_events[i]->m_event.get_function_name(), clip_events[i]->m_method);
	m_display_list.add_display_object(ch, depth, replace, cx, mat, eff, ratio, clip_depth);
	// Sent after the clip events are stored and the character is listed, so that its handler can
	// be found and the character already has its place.
	ch->on_event(event_id(event_id::CONSTRUCT));
	return ch.get_ptr();
}

character_def* sprite_instance::find_placed_def(unsigned short id) const
{
	if (m_def == nullptr)
		return nullptr;
	return m_def->get_character_def(id);
}

bool sprite_instance::is_played_up_the_chain(const character_def* def)
{
	const character* holder = instance_up_the_chain(def);
	if (holder == nullptr)
		return false;
	log_error("sprite: a clip of character %d cannot be placed inside itself\n", holder->m_id);
	return true;
}

void sprite_instance::move_display_object(int depth, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
	unsigned short clip_depth)
{
	m_display_list.move_display_object(depth, cx, mat, eff, ratio, clip_depth);
}

void sprite_instance::replace_display_object(unsigned short id, const char* name, int depth, const cxform* cx,
	const matrix* mat, const effect* eff, float ratio, unsigned short clip_depth)
{
	character_def* def = find_placed_def(id);
	if (def == nullptr)
	{
		log_error("sprite::replace_display_object(): unknown cid = %d\n", id);
		return;
	}
	if (is_played_up_the_chain(def))
		return;
	smart_ptr<character> ch(def->create_character_instance(this, id));
	if (ch == nullptr)
		return;
	// With no name given, the new character gets none here.
	if (name != nullptr && name[0] != 0)
		ch->set_name(name);
	m_display_list.replace_display_object(ch, depth, cx, mat, eff, ratio, clip_depth);
}

void sprite_instance::remove_display_object(const rt_string& name)
{
	character* ch = m_display_list.get_character_by_name(name);
	if (ch != nullptr)
		m_display_list.remove_display_object(ch->m_depth, ch->m_id);
}

void sprite_instance::update_world_matrix()
{
	// The clip's own matrix comes first because the children's world matrices build on it; the
	// colour transform below follows the same order.
	character::update_world_matrix();
	for (int i = 0; i < m_display_list.size(); ++i)
		m_display_list.get_character(i)->update_world_matrix();
}

void sprite_instance::update_world_cxform()
{
	character::update_world_cxform();
	for (int i = 0; i < m_display_list.size(); ++i)
		m_display_list.get_character(i)->update_world_cxform();
}

void sprite_instance::display()
{
	if (!get_visible() || !is_visible())
		return;
	// A clip can be drawn before its first tick, for example when it was placed after its parent's
	// children were advanced. It gets that tick here, load event included.
	if (!m_first_advance_done)
		advance(1.0f);
	if (get_world_cxform().m_[3][0] == 0.0f)
		return;
	render_handler* renderer = get_render_handler();
	if (renderer != nullptr)
		renderer->set_blend_mode(static_cast<render_handler::blend_mode_id>(get_blend_mode()));
	// A filtered clip is drawn from its filtered snapshot when the filter engine has one ready.
	filter_engine* filters = filter_engine::s_instance;
	if (m_effect->m_filters.size() == 0 || filters == nullptr || !filters->display_cached(this))
		m_display_list.display();
	do_display_callback();
}

// Gives the box around the children in the parent's coordinates, since each child's box goes
// through this clip's matrix.
void sprite_instance::get_bound(rect* bound)
{
	rect result;
	// The box starts inside out, so the first child's box replaces it entirely. A clip with
	// nothing to measure returns it that way; its width is then negative, and a parent clip skips
	// it by the test below.
	result.m_x_min = result.m_y_min = 3.402823e38f;
	result.m_x_max = result.m_y_max = -3.402823e38f;
	for (int i = 0; i < m_display_list.size(); ++i)
	{
		rect child;
		m_display_list.get_character(i)->get_bound(&child);
		// Written as a negated test so that a box with NaN sizes is skipped as well as an empty or
		// flat one.
		if (!(child.width() > 0.0f && child.height() > 0.0f))
			continue;
		rect mapped;
		mapped.enclose_transformed_rect(*m_matrix, child);
		result.expand_to_rect(mapped);
	}
	*bound = result;
}

bool sprite_instance::has_keypress_event()
{
	// Clip events for keys are kept out of the members, so both places have to be checked.
	if (!m_key_press_handlers.empty())
		return true;
	as_value unused;
	return get_member("onKeyPress", &unused);
}

// Asks up the parents: one disabled clip disables everything nested in it, while the own flag of
// each nested clip stays unchanged.
bool sprite_instance::is_enabled() const
{
	if (!m_enabled)
		return false;
	character* parent = get_parent();
	return parent == nullptr || parent->is_enabled();
}
} // namespace swf
