// The modal notice of the online screens: a title and a wrapped text over the dimmed screen.
#ifndef CKESTRA_MESSAGE_BOX_H
#define CKESTRA_MESSAGE_BOX_H

#include "KestraPageText.h"
#include "KestraTouchRect.h"

#include <memory>

class KestraMenu;
class KestraStateHandler;
namespace kestra
{
class OvrinObserver;
}

class CKestraMessageBox
{
public:
	static constexpr int kConfirmItem = 1792;
	static constexpr int kCancelItem = 1793;

	CKestraMessageBox(const char* title, const char* text);
	virtual ~CKestraMessageBox() = default;
	CKestraMessageBox(const CKestraMessageBox&) = delete;
	CKestraMessageBox& operator=(const CKestraMessageBox&) = delete;

	//! Null is ignored.
	void SetTitle(const char* title);
	//! Replaces the text when not null, and in every case goes back to the plain notice.
	void SetText(const char* text);
	//! 0 the plain notice, anything else the tall box that leaves room for yes and no.
	void SetButtonType(int type);
	int GetButtonType() const { return m_buttonType; }
	kestra::_TouchRect GetRect() const { return m_rect; }
	const char* GetTitle() const { return m_title.get(); }
	const char* GetText() const { return m_hasText ? m_text.c_str() : nullptr; }
	bool IsOn(kestra::_TouchPoint point) const { return m_rect.Contains(point.x, point.y); }
	void Repaint(KestraStateHandler* handler);
	//! A new menu (owned by the caller) with the no and yes buttons of the tall box.
	static KestraMenu* GenerateConfirmMenu(kestra::OvrinObserver* observer);

private:
	KestraPageText m_text;
	bool m_hasText = false;
	std::unique_ptr<char[]> m_title;
	uint8_t m_buttonType = 0;
	kestra::_TouchRect m_rect;
};

#endif
