// The touch keyboard: pages laid out from description strings in which "|d" starts a new row indented by d
// half keys.
#include "KestraInputBox.h"

#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "KestraHostServices.h"
#include "KestraOvrinObserver.h"
#include "KestraStateHandler.h"

#include <cstdio>
#include <cstring>

// A neutral placeholder: the service's own mail domain is not ours to type.
const char KestraInputBox::kMailDomain[] = "@example.com";

namespace
{
// Turns touches into edits of an owned, null-terminated text. The constructor copies the
// language's letter pages and the symbols page, and lays out one list of rects for the letters and
// one for the symbols. Each touch event is hit-tested against the page shown; a press or hold only
// sets the highlight, and a release performs the key. Drawing and typing both find a key's
// character by its index among the rects, so the page and the rect list must be switched together,
// as choosePage does.
struct Layout
{
	const char* lower;
	const char* upper;
};
const Layout kQwerty = {"qwertyuiop|1asdfghjkl|3zxcvbnm", "QWERTYUIOP|1ASDFGHJKL|3ZXCVBNM"};
const Layout kQwertz = {"qwertzuiop|1asdfghjkl|3yxcvbnm", "QWERTZUIOP|1ASDFGHJKL|3YXCVBNM"};
const Layout kAzerty = {"azertyuiop|0qsdfghjklm|4wxcvbn", "AZERTYUIOP|0QSDFGHJKLM|4WXCVBN"};
const char kSymbols[] = "1234567890|0!@$%^&*()_|3.,?:;+-";
const char kMailDomainKey = '^';
const int kGermanSlot = 2;
const int kFrenchSlot = 3;

const int kLeft = 3;
const int kHalfKey = 24;
const int kKeyStep = 48;
const int kRowStep = 40;
const int kKeyWidth = 44;
const int kKeyHeight = 36;

const Layout& layoutForLanguage(int slot)
{
	return slot == kGermanSlot ? kQwertz : slot == kFrenchSlot ? kAzerty : kQwerty;
}

// Frames of sprite 0.
const int kKeyFrame = 300;
const int kKeyHighlightFrame = 301;

// The page's characters in order, without the row markers.
char characterAt(const char* page, int index)
{
	// Index 10 of the QWERTY page skips the marker "|1" after the ten keys q to p and gives 'a',
	// the same key that rect 10 stands for.
	for (const char* p = page; *p; ++p)
	{
		if (*p == '|' && p[1])
		{
			++p;
			continue;
		}
		if (index-- == 0)
			return *p;
	}
	return '\0';
}
} // namespace

KestraInputBox::KestraInputBox(int, int top, kestra::OvrinObserver* observer) : m_observer(observer)
{
	// The language is read only here, so a later change of slot leaves this keyboard's letters as
	// they are.
	const Layout& layout = layoutForLanguage(kestra::HostServices().language);
	std::snprintf(m_lower, sizeof m_lower, "%s", layout.lower);
	std::snprintf(m_upper, sizeof m_upper, "%s", layout.upper);
	std::snprintf(m_symbols, sizeof m_symbols, "%s", kSymbols);
	m_letterRects = layOut(m_lower, top);
	m_symbolRects = layOut(m_symbols, top);
	// The fixed keys ignore top: with top 162 the third character row starts at 162 + 2 * 40 =
	// 242, level with shift and backspace.
	m_backspace = kestra::MakeTouchRect(422, 242, 68, 36);
	m_space = kestra::MakeTouchRect(105, 282, 270, 36);
	m_shift = kestra::MakeTouchRect(3, 242, 68, 36);
	m_pageSwitch = kestra::MakeTouchRect(3, 282, 92, 36);
	m_enter = kestra::MakeTouchRect(386, 282, 92, 36);
	m_page = m_lower;
	m_rects = &m_letterRects;
}

std::vector<kestra::_TouchRect> KestraInputBox::layOut(const char* page, int top)
{
	std::vector<kestra::_TouchRect> rects;
	int x = kLeft;
	int y = top;
	for (const char* p = page; *p; ++p)
	{
		if (*p == '|' && p[1] >= '0' && p[1] <= '9')
		{
			++p;
			// The indent counts from the left edge, not from the previous row: "|3" starts at 3 +
			// 24 * 3 = 75, one and a half key steps in.
			x = kLeft + kHalfKey * (*p - '0');
			y += kRowStep;
			continue;
		}
		rects.push_back(kestra::MakeTouchRect(x, y, kKeyWidth, kKeyHeight));
		x += kKeyStep;
	}
	return rects;
}

void KestraInputBox::choosePage()
{
	m_page = !m_lettersShown ? m_symbols : m_lowerCase ? m_lower : m_upper;
	m_rects = m_lettersShown ? &m_letterRects : &m_symbolRects;
}

int KestraInputBox::hitTest(int x, int y, int& characterKey) const
{
	characterKey = -1;
	// Character keys are tried first, so they win wherever a fixed key's rect overlaps them.
	for (size_t i = 0; i < m_rects->size(); ++i)
		if ((*m_rects)[i].Contains(x, y))
		{
			characterKey = int(i);
			return kCharacter;
		}
	if (m_backspace.Contains(x, y))
		return kBackspaceKey;
	if (m_space.Contains(x, y))
		return kSpaceKey;
	if (m_enter.Contains(x, y))
		return kEnterKey;
	// Shift answers only on the letter pages; on the symbols page a touch there falls through to
	// the page key's test.
	if (m_lettersShown && m_shift.Contains(x, y))
		return kShiftKey;
	if (m_pageSwitch.Contains(x, y))
		return kPageKey;
	return kNone;
}

int KestraInputBox::updateInputBox(kestra::_event event)
{
	// Cleared on every event, so a release or a touch that slid off the keys also puts the
	// highlight out.
	m_highlight = kNone;
	m_highlightedKey = -1;
	int characterKey = -1;
	const int key = hitTest(event.x, event.y, characterKey);
	if (key == kNone)
		return kNotMine;
	switch (event.type)
	{
	case kestra::kTouchPressed:
	case kestra::kTouchHeld:
		m_highlight = key;
		m_highlightedKey = characterKey;
		return kConsumed;
	case kestra::kTouchReleased:
		// The key under the finger at release is the one performed, whichever key was pressed
		// first.
		return perform(key, characterKey);
	default:
		return kNotMine;
	}
}

int KestraInputBox::perform(int key, int characterKey)
{
	switch (key)
	{
	case kCharacter:
	{
		const char c = characterAt(m_page, characterKey);
		// One tap here adds twelve bytes, so kTextGrew does not mean that the text grew by a
		// single character.
		if (!m_lettersShown && c == kMailDomainKey)
			append(kMailDomain);
		else
		{
			const char typed[2] = {c, '\0'};
			append(typed);
		}
		return kTextGrew;
	}
	case kSpaceKey:
		append(" ");
		return kTextGrew;
	case kBackspaceKey:
		// On an empty text this stores an empty string and still reports kBackspace.
		replaceText(m_text ? m_text.get() : "", lastCharacterStart());
		return kBackspace;
	case kEnterKey:
		if (!m_observer)
			return kNotMine;
		m_observer->OnMenuItemClicked(kEnterItem);
		return kConsumed;
	case kShiftKey:
		m_lowerCase = !m_lowerCase;
		choosePage();
		return kConsumed;
	case kPageKey:
		m_lettersShown = !m_lettersShown;
		choosePage();
		return kConsumed;
	default:
		return kNotMine;
	}
}

void KestraInputBox::append(const char* text)
{
	const size_t added = std::strlen(text);
	std::unique_ptr<char[]> grown(new char[size_t(m_length) + added + 1]);
	if (m_length)
		std::memcpy(grown.get(), m_text.get(), size_t(m_length));
	// Copying one byte more than added brings the terminator along, which m_length leaves out.
	std::memcpy(grown.get() + m_length, text, added + 1);
	m_text = std::move(grown);
	m_length += int(added);
}

int KestraInputBox::lastCharacterStart() const
{
	// Intended: corrupted data: a backspace took the last byte, leaving the start of an accented character that the caller's text began with; it takes the whole character.
	int start = m_length > 0 ? m_length - 1 : 0;
	// Bytes of the form 10xxxxxx continue a UTF-8 character, so the search steps back over them to
	// its first byte. For 'a' followed by C3 A9 the length is 3: it starts at 2, passes A9, stops
	// at C3 and returns 1, which keeps just the 'a'.
	while (start > 0 && (static_cast<unsigned char>(m_text[size_t(start)]) & 0xC0) == 0x80)
		--start;
	return start;
}

void KestraInputBox::replaceText(const char* text, int length)
{
	// The copy is finished before m_text is replaced, because a backspace passes the current text
	// itself as the source.
	std::unique_ptr<char[]> kept(new char[size_t(length) + 1]);
	std::memcpy(kept.get(), text, size_t(length));
	kept[size_t(length)] = '\0';
	m_text = std::move(kept);
	m_length = length;
}

const char* KestraInputBox::getInputBoxString() const
{
	return m_text ? m_text.get() : "";
}

void KestraInputBox::setInputBoxString(const char* text)
{
	m_text.reset();
	m_length = 0;
	if (text && *text)
		replaceText(text, int(std::strlen(text)));
}

void KestraInputBox::deleteTextInTextBox()
{
	// Leaves an allocated empty string, so HasText stays true, whereas setInputBoxString with an
	// empty text makes it false.
	replaceText("", 0);
}

void KestraInputBox::showTextBox(KestraStateHandler* handler)
{
	kestra::CKestraFont* keyFont = handler->GetFont(0);
	kestra::CKestraFont* labelFont = handler->GetFont(1);
	kestra::CKestraGraphics* g = handler->GetGraphics();
	kestra::CKestraASprite* sprite = handler->GetASprite(0);
	if (!g || !sprite)
		return;
	for (int i = 0; i < int(m_rects->size()); ++i)
	{
		const kestra::_TouchRect& r = (*m_rects)[size_t(i)];
		const bool lit = m_highlight == kCharacter && m_highlightedKey == i;
		sprite->PaintFrame(g, lit ? kKeyHighlightFrame : kKeyFrame, r.x, r.y, 0);
		// DrawString takes a string, so each key's character gets its own terminator.
		const char label[2] = {characterAt(m_page, i), '\0'};
		if (keyFont)
			keyFont->DrawString(g, label, r.x + 22, r.y + 32, 33);
	}
	sprite->PaintFrame(g, m_highlight == kSpaceKey ? 305 : 304, m_space.x, m_space.y, 0);
	sprite->PaintFrame(g, m_highlight == kBackspaceKey ? 302 : 303, m_backspace.x, m_backspace.y, 0);
	const bool shiftLit = m_highlight == kShiftKey;
	// On the letter pages the frame shows both case and touch: lower case uses 309, or 307 while
	// touched; upper case uses 308, or 306 while touched.
	const int shiftFrame = !m_lettersShown ? 307 : m_lowerCase ? (shiftLit ? 307 : 309) : (shiftLit ? 306 : 308);
	sprite->PaintFrame(g, shiftFrame, m_shift.x, m_shift.y, 0);
	sprite->PaintFrame(g, m_highlight == kPageKey ? 312 : 313, m_pageSwitch.x, m_pageSwitch.y, 0);
	if (labelFont)
		labelFont->DrawString(g, m_lettersShown ? ".?123" : "ABC", m_pageSwitch.x + 46, m_pageSwitch.y + 26, 33);
	sprite->PaintFrame(g, m_highlight == kEnterKey ? 314 : 315, m_enter.x, m_enter.y, 0);
}
