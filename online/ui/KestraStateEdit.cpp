// The text edit screen.
#include "KestraStateEdit.h"

#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "KestraInputBox.h"
#include "KestraMenu.h"
#include "KestraOvrinPayload.h"
#include "KestraPageText.h"
#include "KestraStateHandler.h"

#include <cstring>

namespace
{
// Edits a private copy of the caller's text with an on-screen keyboard, so that the caller's
// buffer changes on OK and stays as it was on back. Touches go to the input box first, and those
// it does not claim go to the OK and back buttons. The input box and m_editText both hold the
// text, and HandleEvent keeps the two equal. One frame counter drives both the cursor and the
// masking of hidden text.
const int kKeyboardTop = 162;
// Frames 0 to 14 show the '-' cursor, 15 to 29 hide it, and frame 30 shows it again.
const int kBlinkHalfPeriod = 15;
}

KestraStateEdit::KestraStateEdit(KestraStateHandler* handler, const char* title, char* target, bool hidden,
                                 unsigned limit, bool)
    : KestraState(handler, true), m_inputBox(new KestraInputBox(0, kKeyboardTop, this)),
      m_editText(new char[size_t(limit) + 1]()), m_title(title ? title : ""), m_target(target), m_limit(limit),
      m_hidden(hidden)
{
	// Intended: crash: a caller's text longer than the limit overran the edit buffer; it starts cut to the limit.
	// Intended: corrupted data: the caller's text is cut between characters, where a cut inside one started the edit on a broken character.
	if (target)
		kestra::OvrinPayload::CopyBounded(m_editText.get(), size_t(limit) + 1, target);
	m_inputBox->setInputBoxString(m_editText.get());
	buildEditMenu();
}

KestraStateEdit::~KestraStateEdit() = default;

void KestraStateEdit::buildEditMenu()
{
	m_editMenu.reset(new KestraMenu(0, 0));
	kestra::CKestraASprite* sprite = m_handler ? m_handler->GetASprite(0) : nullptr;
	struct Button
	{
		int id, x, sizeFrame, picture, titleY, anchor;
		bool halfWidth;
	};
	const Button buttons[] = {{kBackItem, 12, 8, 295, 0, 24, false}, {kOkItem, 406, 10, 297, -3, 33, true}};
	for (const Button& b : buttons)
	{
		const int w = sprite ? sprite->GetFrameWidth(b.sizeFrame) : 0;
		const int h = sprite ? sprite->GetFrameHeight(b.sizeFrame) : 0;
		m_editMenu->AddMenuItem(this, b.id, nullptr, kestra::MakeTouchRect(b.x, 90, w, h));
		KestraMenuItem* item = m_editMenu->GetItemById(b.id);
		item->SetFont(3, -1);
		item->SetPic(0, b.picture, 0, 0);
		// The selected picture is the frame after the normal one: 295 and 296 for back, 297 and
		// 298 for OK.
		item->SetSelPic(0, b.picture + 1, 0, 0);
		item->SetTitlePos(b.halfWidth ? w / 2 : w, b.titleY, b.anchor, 0);
	}
}

void KestraStateEdit::OnMenuItemClicked(int id)
{
	if (id == kOkItem)
	{
		// The edited text is at most m_limit bytes long, so with its terminator it fits the limit
		// + 1 bytes a target must hold.
		if (m_target)
			std::strcpy(m_target, m_editText.get());
		m_handler->PopKestraState(true);
	}
	else if (id == kBackItem)
		m_handler->PopKestraState(true);
}

bool KestraStateEdit::HandleEvent(kestra::_event event)
{
	switch (m_inputBox->updateInputBox(event))
	{
	case KestraInputBox::kTextGrew:
		// A text over the limit is dropped by putting the last accepted one back into the input
		// box, so m_editText cannot overflow.
		if (std::strlen(m_inputBox->getInputBoxString()) <= m_limit)
		{
			std::strcpy(m_editText.get(), m_inputBox->getInputBoxString());
			// Gives the new character its full time in clear and shows the cursor at once.
			m_frameCount = 0;
		}
		else
			m_inputBox->setInputBoxString(m_editText.get());
		return true;
	case KestraInputBox::kBackspace:
		// A shorter text needs no limit check. The frame counter runs on, so deleting does not
		// restart the time in clear.
		std::strcpy(m_editText.get(), m_inputBox->getInputBoxString());
		return true;
	case KestraInputBox::kNotMine:
		return m_editMenu->HandleEvent(event);
	default:
		return false;
	}
}

void KestraStateEdit::UpdateAnimation()
{
	++m_frameCount;
	m_editMenu->Update();
}

std::string KestraStateEdit::ShownText() const
{
	std::string shown = m_editText.get();
	if (!m_hidden || shown.empty())
		return shown;
	// With 5 characters, frame 10 gives 4 stars and the last character, and frame 21 gives 5
	// stars.
	const size_t masked = m_frameCount <= kClearFrames ? shown.size() - 1 : shown.size();
	return std::string(masked, '*') + shown.substr(masked);
}

void KestraStateEdit::Paint()
{
	m_handler->ClearScreen();
	kestra::CKestraGraphics* g = m_handler->GetGraphics();
	if (kestra::CKestraASprite* sprite = m_handler->GetASprite(0))
		for (int frame : {0, 299, 294})
			sprite->PaintFrame(g, frame, 0, 0, 0);
	if (kestra::CKestraFont* titleFont = m_handler->GetFont(6))
		titleFont->DrawString(g, m_title.c_str(), 110, 70, 20);
	if (kestra::CKestraFont* textFont = m_handler->GetFont(4))
	{
		const std::string shown = ShownText();
		// The text to edit may start as one of the service's (an e-mail address): its last line shows.
		if ((m_frameCount / kBlinkHalfPeriod) % 2 == 1)
			KestraPageText::DrawLineEnd(g, textFont, shown.c_str(), 115, 113, 20, 240);
		else
			KestraPageText::DrawLineEnd(g, textFont, (shown + "-").c_str(), 115, 113, 20, 245);
	}
	m_inputBox->showTextBox(m_handler);
	m_editMenu->Repaint(m_handler);
}
