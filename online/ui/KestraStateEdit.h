// The full-screen text input: the keyboard, the text typed so far and OK and back. OK copies the text into
// the caller's buffer and returns to the caller's screen with SwitchState.
#ifndef KESTRA_STATE_EDIT_H
#define KESTRA_STATE_EDIT_H

#include "KestraState.h"

#include <memory>
#include <string>

class KestraInputBox;

class KestraStateEdit : public KestraState
{
public:
	static constexpr int kBackItem = 0;
	static constexpr int kOkItem = 1;
	//! Frames the last typed character of a password shows in clear.
	static constexpr int kClearFrames = 20;

	//! target must hold limit + 1 bytes and outlive the screen; its text is where typing starts.
	KestraStateEdit(KestraStateHandler* handler, const char* title, char* target, bool hidden, unsigned limit, bool);
	~KestraStateEdit() override;

	void OnMenuItemClicked(int id) override;
	bool HandleEvent(kestra::_event event) override;
	void UpdateAnimation() override;
	void Paint() override;
	void SwitchState() override {}
	int State() override { return kEdit; }
	bool IsProcess() override { return false; }

	const char* GetEditText() const { return m_editText.get(); }
	//! The text as painted: masked while hidden, the last character clear for a moment after typing.
	std::string ShownText() const;

private:
	void buildEditMenu();

	std::unique_ptr<KestraInputBox> m_inputBox;
	std::unique_ptr<char[]> m_editText;
	std::string m_title;
	char* m_target;
	unsigned m_limit;
	bool m_hidden;
	std::unique_ptr<KestraMenu> m_editMenu;
};

#endif
