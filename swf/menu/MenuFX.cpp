// The menu state stack: registration, push, switch and pop with their label animations, and the routing of
// updates, events and FS commands to the shown states.
#include "menu/MenuFX.h"

#include "base/log.h"
#include "display/sprite_instance.h"
#include "player/root.h"
#include "player/tag_loaders.h"

#include <cstdio>
#include <cstring>

MenuFX::State::State(const char* stateName)
{
	// Names are cut to 63 characters plus the terminator; a null name becomes empty. GetState
	// compares with this stored form.
	std::snprintf(name, sizeof(name), "%s", stateName != nullptr ? stateName : "");
}

MenuFX::MenuFX()
{
	SetEventListener(this);
}

MenuFX::~MenuFX() {}

// The clip is set before OnInit, so the state can already use it there. It stays invisible until
// SetMenu shows it.
void MenuFX::BindClip(State* state, swf::character* clip)
{
	state->clip = clip;
	clip->set_visible(false);
	state->OnInit();
}

bool MenuFX::RegisterState(State* state, const char* clipPath)
{
	if (state == nullptr)
		return false;
	swf::character* clip = Find(clipPath != nullptr ? clipPath : state->name);
	if (clip == nullptr)
	{
		swf::log_error("menu %s not found\n", clipPath != nullptr ? clipPath : state->name);
		return false;
	}
	// Owner and list entry are in place before BindClip, so OnInit can reach the menu and look up
	// states by name.
	state->owner = this;
	states.push_back(state);
	BindClip(state, clip);
	return true;
}

// Works in two passes so that an OnInit can find the whole list through GetState, whatever the
// order. Unlike RegisterState, a state without a clip stays registered, and SetMenu then ignores
// it.
void MenuFX::RegisterStates(State** list, int count)
{
	if (list == nullptr)
		return;
	for (int i = 0; i < count; ++i)
	{
		list[i]->owner = this;
		states.push_back(list[i]);
	}
	for (int i = 0; i < count; ++i)
	{
		swf::character* clip = Find(list[i]->name);
		if (clip == nullptr)
		{
			if (swf::get_verbose_parse())
			{
				std::printf("menu %s not found", list[i]->name);
				std::fflush(stdout);
			}
			continue;
		}
		BindClip(list[i], clip);
	}
	CharacterIterator& buttons = FindCharacters(context, "btn", 0);
	for (int i = 0; i < buttons.size(); ++i)
		if (buttons[i]->is(swf::SPRITE_INSTANCE))
			static_cast<swf::sprite_instance*>(buttons[i])->set_enabled_flag(true);
}

MenuFX::State* MenuFX::GetState(const char* stateName) const
{
	if (stateName == nullptr)
		return nullptr;
	// With duplicate names the state registered first is found.
	for (int i = 0; i < states.size(); ++i)
		if (std::strcmp(states[i]->name, stateName) == 0)
			return states[i];
	return nullptr;
}

MenuFX::State* MenuFX::GetCurrentState() const
{
	return stack.empty() ? nullptr : stack.back();
}

bool MenuFX::IsStateInStack(State* state) const
{
	for (int i = 0; i < stack.size(); ++i)
		if (stack[i] == state)
			return true;
	return false;
}

// Climbs from the character through its parents once per stacked state, starting at the top. A
// button inside the clip of a covered screen therefore goes to that screen; a null character, or
// one outside all stacked clips, goes to the top state.
MenuFX::State* MenuFX::GetStateHandler(swf::character* ch) const
{
	for (int i = stack.size() - 1; i >= 0 && ch != nullptr; --i)
		for (swf::character* at = ch; at != nullptr; at = at->get_parent())
			if (at == stack[i]->clip.get_ptr())
				return stack[i];
	return GetCurrentState();
}

void MenuFX::SetFocusDefault()
{
	CharacterIterator& buttons = FindCharacters(context, "btn", COLLECT_VISIBLE | COLLECT_ENABLED);
	SetFocus(buttons.empty() ? nullptr : buttons[0], 0);
}

// Leaves the old top before entering the new state. A push keeps the old state on the stack,
// without OnExit, and prefers "focus_out" to "hide"; a switch calls OnExit and removes it, so the
// depth stays the same. When the clip has none of these labels, the old status remains.
void MenuFX::SetMenu(const char* stateName, bool push)
{
	State* shown = GetState(stateName);
	// Intended: crash: a state whose clip was not found is not shown, as showing it would use a clip that does not exist.
	if (shown == nullptr || shown->clip == nullptr)
		return;
	if (State* top = GetCurrentState())
	{
		top->OnDeactivate();
		if (push)
		{
			if (GotoFrame(top->clip.get_ptr(), "focus_out", true))
				top->status = State::STATUS_COVERED;
			else if (GotoFrame(top->clip.get_ptr(), "hide", true))
				top->status = State::STATUS_HIDDEN;
		}
		else
		{
			top->OnExit();
			if (GotoFrame(top->clip.get_ptr(), "hide", true))
				top->status = State::STATUS_HIDDEN;
		}
		// Read before the new screen takes context and focus; PopMenu gives it back.
		top->savedFocus = GetFocus(0);
		if (!push)
			stack.pop_back();
	}
	stack.push_back(shown);
	shown->clip->set_visible(true);
	// Must precede SetFocusDefault, which looks for buttons below the context.
	SetContext(shown->clip.get_ptr());
	GotoFrame(shown->clip.get_ptr(), "show", true);
	if (GetInputBehavior() & INPUT_STICKY_FOCUS)
		SetFocusDefault();
	shown->OnEnter();
	shown->OnActivate();
	// Set last, so switching to the state already on top replaces the STATUS_HIDDEN given above,
	// and Update does not make its clip invisible.
	shown->status = State::STATUS_SHOWN;
}

void MenuFX::PopMenu()
{
	State* top = GetCurrentState();
	if (top == nullptr)
		return;
	top->OnDeactivate();
	top->OnExit();
	GotoFrame(top->clip.get_ptr(), "hide", true);
	top->status = State::STATUS_HIDDEN;
	// Stays in force when the stack becomes empty; otherwise the revealed state's clip replaces it
	// below.
	SetContext(GetFlashRoot());
	stack.pop_back();
	State* next = GetCurrentState();
	if (next == nullptr)
		return;
	// The clip may have been made invisible by Update if the push had to fall back on "hide".
	next->clip->set_visible(true);
	SetContext(next->clip.get_ptr());
	if (!GotoFrame(next->clip.get_ptr(), "focus_in", true))
		GotoFrame(next->clip.get_ptr(), "show", true);
	if ((GetInputBehavior() & INPUT_STICKY_FOCUS) && next->savedFocus != nullptr)
	{
		SetFocus(static_cast<swf::character*>(nullptr), 0);
		SetFocus(next->savedFocus.get_ptr(), 0);
	}
	next->OnActivate();
	next->status = State::STATUS_REVEALED;
}

// Unwinds from the top down with OnExit alone, neither playing "hide" nor revealing the states
// beneath. Their clips vanish in Update once stopped.
void MenuFX::PopAll()
{
	while (State* top = GetCurrentState())
	{
		top->OnExit();
		top->status = State::STATUS_HIDDEN;
		stack.pop_back();
	}
	SetContext(GetFlashRoot());
}

void MenuFX::Update(int deltaMs, bool catchUp)
{
	RudezeRA::Update(deltaMs, catchUp);
	// Read after the base update, whose click events may have changed the stack.
	if (State* top = GetCurrentState())
		top->Update(deltaMs);
	bool clicking = false;
	// The base class holds a clicked character until its animation stops, so this is true while
	// any controller's click is still playing.
	for (int i = 0; i < CONTROLLER_COUNT; ++i)
		clicking = clicking || GetController(i)->clicked != nullptr;
	// A hidden screen disappears once its "hide" animation ends, never while a click animation runs.
	for (int i = 0; i < states.size(); ++i)
	{
		// Null for states that RegisterStates kept without a clip. Covered states are left
		// visible, since the test asks for STATUS_HIDDEN.
		swf::character* clip = states[i]->clip.get_ptr();
		if (states[i]->status == State::STATUS_HIDDEN && clip != nullptr && !clicking &&
		    clip->get_play_state() == swf::character::STOP && clip->get_visible())
			clip->set_visible(false);
	}
}

void MenuFX::Unload()
{
	RudezeRA::Unload();
	// Drops the pointers without deleting the states, which belong to the caller; they must be
	// registered again for the next movie.
	states.resize(0);
	stack.resize(0);
}

bool MenuFX::CanHandleEvent(RudezeRA::Event& event)
{
	// With no state to ask, events are allowed; OnEvent then drops them.
	if (stack.empty())
		return true;
	return GetStateHandler(event.ch)->CanHandleEvent(event);
}

void MenuFX::OnEvent(RudezeRA::Event& event)
{
	if (!stack.empty())
		GetStateHandler(event.ch)->OnEvent(event);
}

void MenuFX::OnFSCommand(const char* command, const char* args)
{
	// A command comes without a character to route by, so the top state gets it.
	if (State* top = GetCurrentState())
		top->OnFSCommand(command, args);
}
