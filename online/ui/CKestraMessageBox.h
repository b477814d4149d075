// The modal notice of the online screens: a title and a wrapped text over the dimmed screen.
#ifndef CKESTRA_MESSAGE_BOX_H
#define CKESTRA_MESSAGE_BOX_H

#include "CKestraFont.h"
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
	const char* GetText() const { return m_text.get(); }
	bool IsOn(kestra::_TouchPoint point) const { return m_rect.Contains(point.x, point.y); }
	void Repaint(KestraStateHandler* handler);
	//! A new menu (owned by the caller) with the no and yes buttons of the tall box.
	static KestraMenu* GenerateConfirmMenu(kestra::OvrinObserver* observer);

private:
	std::unique_ptr<char[]> m_text;
	std::unique_ptr<char[]> m_title;
	uint8_t m_buttonType = 0;
	kestra::_TouchRect m_rect;
	//! The text's lines, wrapped by m_pagedFont to m_pagedWidth (no font: to be wrapped).
	kestra::CKestraFont::Page m_page;
	const kestra::CKestraFont* m_pagedFont = nullptr;
	int m_pagedWidth = 0;
};

#endif
