// GSSplash: the first state: shows the maker's logo, settles the game language, then starts the intro movie.
#ifndef GAME_STATES_GS_SPLASH_H
#define GAME_STATES_GS_SPLASH_H

#include "states/StateBase.h"

#include "zazTypes.h"

namespace zaz
{
namespace video
{
class ITexture;
}
} // namespace zaz

class GSSplash : public StateBase
{
public:
	//! How long the logo stays, in real milliseconds.
	static const int LOGO_DURATION_MS = 3500;
	static const char* const LOGO_TEXTURE; // "./logoZel.tga"
	static const char* const INTRO_MOVIE;  // "zlogo.m4v"

	void ctor(const StateMachine* sm) override;
	void dtor(const StateMachine* sm) override;
	void update(StateMachine* sm) override;
	void Draw2D(const StateMachine* sm) override;

	//! The language index of a two-letter device language; -1 for one the game has no text for.
	static int LanguageOfDevice(const char* code);

private:
	//! The profile's language when it holds a valid one, else the device's (saved), else English with the
	//! language menu requested.
	void settleLanguage();

	zaz::video::ITexture* m_splash = nullptr;
	//! Real milliseconds when the logo was first shown; -1 before.
	zaz::s64 m_logoTimer = -1;
	bool m_loadText = false;
};

#endif
