// The pop-up of received room invitations: one at a time, newest first, over the screen that was on top, with
// the inviter's avatar and name, the reason, and refuse and accept. A play invitation logs out and hands the
// inviter's name to the game.
#ifndef KESTRA_STATE_CHAT_INVITATION_H
#define KESTRA_STATE_CHAT_INVITATION_H

#include "KestraPageText.h"
#include "KestraState.h"

#include <memory>
#include <string>

class KestraMenu;

namespace kestra
{
class CGLImage;
}

class KestraStateChatInvitation : public KestraState
{
public:
	static constexpr int kMaxInvitations = 50;
	static constexpr int kRefuseItem = 1793;
	static constexpr int kAcceptItem = 1792;
	//! The longest inviter name an invitation shows.
	static constexpr size_t kMaxNameBytes = 127;
	//! Room names of play invitations begin with this.
	static const char* const kGamePrefix;

	struct Invitation
	{
		std::string room;
		std::string name;
		//! Kept as far as a page shows it, with its wrapped lines.
		KestraPageText reason;
		std::string inviter;
	};

	KestraStateChatInvitation(KestraStateHandler* handler, KestraState* beneath);
	~KestraStateChatInvitation() override;

	//! 0 when kMaxInvitations wait already; otherwise the invitation is shown next and 1.
	int PushInvitation(const char* room, const char* name, const char* reason, const char* inviter);
	void PopInvitation();
	void SetLastState(KestraState* screen) { m_beneath = screen; }

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int function, char* data, int length) override;
	void OnRequestFailure(int function, int code) override;
	bool HandleEvent(kestra::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return kChatInvitation; }
	bool IsProcess() override { return false; }

	//! Who sent an invitation: the user part of the inviter's address, or, for an address inside a room of
	//! the room domain (the room service hides the sender's own), the nickname after the '/'.
	static std::string InviterAccount(const char* inviterJid, const std::string& roomDomain);
	//! The display name the inviter chose, with the sender's account beside it when the two differ, so that
	//! nobody can pass for someone else; at most kMaxNameBytes, the chosen name cut between characters.
	static std::string ShownName(const char* invitorName, const char* inviterJid, const std::string& roomDomain);
	//! What follows a chosen name to name the sender's account.
	static std::string AccountMark(const std::string& account);

	int Count() const { return m_top + 1; }
	const Invitation* Shown() const { return m_top >= 0 ? m_invitations[m_top].get() : nullptr; }
	bool IsRefusalShown() const { return m_refusalShown; }
	CKestraMessageBox* GetMessageBox() const { return m_messageBox.get(); }
	bool IsLoggingOut() const { return m_loggingOut; }
	kestra::CGLImage* GetAvatar() const { return m_avatar.get(); }
	KestraState* GetLastState() const { return m_beneath; }

private:
	void accept();
	void acceptWithoutChatScreen(const Invitation& shown);
	void acceptIntoChatScreen(const Invitation& shown, KestraState* chat);
	void refuse();
	//! Shows the notice with text `text` of why the shown invitation is not joined; the next press removes it.
	void showRefusal(int text);
	void popAndCloseWhenEmpty();
	void startGame();
	void readPhoto();
	void readAvatar(const char* data, int length);
	void endAvatarFetch(kestra::CGLImage* image);
	std::string inviterAccount(const Invitation& invitation) const;
	bool isGameInvitation(const Invitation& invitation) const;

	KestraState* m_beneath;
	std::unique_ptr<KestraMenu> m_buttons;
	std::unique_ptr<Invitation> m_invitations[kMaxInvitations];
	int m_top = -1;
	std::unique_ptr<kestra::CGLImage> m_avatar;
	bool m_avatarFetching = false;
	bool m_loggingOut = false;
	bool m_refusalShown = false; // a notice says why the shown invitation is not joined
};

#endif
