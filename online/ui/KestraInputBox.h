// The online UI's touch keyboard: three rows of character keys and five fixed keys. It owns the text being
// typed; its caller draws that text, limits its length and decides what enter means.
#ifndef KESTRA_INPUT_BOX_H
#define KESTRA_INPUT_BOX_H

#include "KestraTouchEvent.h"
#include "KestraTouchRect.h"

#include <memory>
#include <vector>

class KestraStateHandler;
namespace kestra
{
class OvrinObserver;
}

class KestraInputBox
{
public:
	//! Results of updateInputBox.
	enum Result
	{
		kNotMine = 0,
		kConsumed = 1,
		kTextGrew = 2,
		kBackspace = 3
	};
	//! What the mail-domain key ('^' on the symbols page) types.
	static const char kMailDomain[];
	static constexpr int kEnterItem = 1;

	//! The first character row at top; the language slot of the running host chooses the letter layout.
	KestraInputBox(int, int top, kestra::OvrinObserver* observer);
	virtual ~KestraInputBox() = default;
	KestraInputBox(const KestraInputBox&) = delete;
	KestraInputBox& operator=(const KestraInputBox&) = delete;

	int updateInputBox(kestra::_event event);
	void showTextBox(KestraStateHandler* handler);
	//! The text; an empty string when there is none.
	const char* getInputBoxString() const;
	//! An empty or null text leaves no text.
	void setInputBoxString(const char* text);
	void deleteTextInTextBox();

	// For screens and tests: where the keys are.
	const char* GetCurrentPage() const { return m_page; }
	kestra::_TouchRect GetKeyRect(int index) const { return (*m_rects)[size_t(index)]; }
	int GetKeyCount() const { return int(m_rects->size()); }
	int GetLength() const { return m_length; }
	bool HasText() const { return m_text != nullptr; }

private:
	enum Highlight
	{
		kNone = 0,
		kCharacter = 1,
		kBackspaceKey = 2,
		kSpaceKey = 3,
		kShiftKey = 4,
		kPageKey = 5,
		kEnterKey = 6
	};
	static constexpr int kPageSize = 50;

	static std::vector<kestra::_TouchRect> layOut(const char* page, int top);
	void choosePage();
	int hitTest(int x, int y, int& characterKey) const;
	int perform(int key, int characterKey);
	void append(const char* text);
	void replaceText(const char* text, int length);
	//! Where the text's last character begins (a UTF-8 sequence is taken whole); 0 for an empty text.
	int lastCharacterStart() const;

	char* m_page;
	char m_lower[kPageSize] = {};
	char m_upper[kPageSize] = {};
	char m_symbols[kPageSize] = {};
	const std::vector<kestra::_TouchRect>* m_rects;
	std::vector<kestra::_TouchRect> m_letterRects;
	std::vector<kestra::_TouchRect> m_symbolRects;
	kestra::_TouchRect m_backspace;
	kestra::_TouchRect m_space;
	kestra::_TouchRect m_shift;
	kestra::_TouchRect m_pageSwitch;
	kestra::_TouchRect m_enter;
	int m_highlight = kNone;
	int m_highlightedKey = -1;
	std::unique_ptr<char[]> m_text;
	int m_length = 0;
	bool m_lettersShown = true;
	bool m_lowerCase = true;
	kestra::OvrinObserver* m_observer;
};

#endif
