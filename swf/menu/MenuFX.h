// One movie driven as a stack of named menu screens: each screen is a state bound to the movie clip of its
// name, shown and hidden by the clip's "show", "hide", "focus_in" and "focus_out" labels.
#ifndef SWF_MENU_MENUFX_H
#define SWF_MENU_MENUFX_H

#include "menu/RudezeRA.h"

class MenuFX : public RudezeRA, public RudezeRA::EventListener
{
public:
	class State
	{
	public:
		enum Status
		{
			STATUS_NONE = 0,
			STATUS_SHOWN = 1, // pushed or switched in
			STATUS_HIDDEN = 2, // hide animation started, or removed
			STATUS_REVEALED = 3, // top again after a pop
			STATUS_COVERED = 4 // another state pushed over it
		};

		explicit State(const char* stateName);
		virtual ~State() {}
		virtual void OnInit() {}
		virtual void OnEnter() {}
		virtual void OnExit() {}
		virtual void OnActivate() {}
		virtual void OnDeactivate() {}
		virtual void Update(int /*deltaMs*/) {}
		virtual void OnEvent(RudezeRA::Event&) {}
		virtual void OnFSCommand(const char* /*command*/, const char* /*args*/) {}
		virtual bool CanHandleEvent(RudezeRA::Event&) { return true; }

		const char* GetName() const { return name; }
		int GetStatus() const { return status; }
		swf::character* GetClip() const { return clip.get_ptr(); }
		MenuFX* GetOwner() const { return owner; }

	private:
		friend class MenuFX;
		MenuFX* owner = nullptr;
		char name[64];
		swf::smart_ptr<swf::character> clip;
		swf::smart_ptr<swf::character> savedFocus;
		int status = STATUS_NONE;
	};

	MenuFX();
	~MenuFX() override;

	void Unload() override;
	void Update(int deltaMs, bool catchUp) override;
	void OnEvent(RudezeRA::Event& event) override;
	void OnFSCommand(const char* command, const char* args) override;
	bool CanHandleEvent(RudezeRA::Event& event) override;
	//! Focuses the first visible, enabled "btn" character below the context for controller 0.
	virtual void SetFocusDefault();
	virtual void PushMenu(const char* stateName) { SetMenu(stateName, true); }
	virtual void SwitchMenu(const char* stateName) { SetMenu(stateName, false); }
	//! Does nothing on an empty stack.
	virtual void PopMenu();
	void PopAll();

	//! Binds the state to the clip at clipPath (its name when null); false, with the state left out, when
	//! there is no such clip.
	bool RegisterState(State* state, const char* clipPath);
	void RegisterStates(State** states, int count);
	State* GetState(const char* stateName) const;
	State* GetCurrentState() const;
	bool IsStateInStack(State* state) const;
	//! The shown state whose clip holds the character, nearest the top first; the top state otherwise.
	State* GetStateHandler(swf::character* ch) const;

private:
	void SetMenu(const char* stateName, bool push);
	void BindClip(State* state, swf::character* clip);

	swf::array<State*> states; // registration order, not owned
	swf::array<State*> stack; // bottom first, not owned
};

#endif
