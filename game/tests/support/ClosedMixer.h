// ClosedMixer: while one lives, the mixer and SDL's audio start closed, as in a program that has not opened them
// yet. The process-wide sound manager keeps the mixer open once the application has started; what was open when
// the guard came is opened again as it was when it goes.
#ifndef GAME_TESTS_SUPPORT_CLOSED_MIXER_H
#define GAME_TESTS_SUPPORT_CLOSED_MIXER_H

#include <SDL.h>
#include <SDL_mixer.h>

class ClosedMixer
{
public:
	ClosedMixer() : m_opens(Mix_QuerySpec(&m_frequency, &m_format, &m_channels))
	{
		if (m_opens > 0)
			m_mixingChannels = Mix_AllocateChannels(-1);
		closeAll();
	}
	~ClosedMixer()
	{
		closeAll();
		for (int i = 0; i < m_opens; ++i)
			Mix_OpenAudio(m_frequency, m_format, m_channels, SoundManagerBufferSamples);
		if (m_opens > 0)
			Mix_AllocateChannels(m_mixingChannels);
	}
	ClosedMixer(const ClosedMixer&) = delete;
	ClosedMixer& operator=(const ClosedMixer&) = delete;

private:
	//! The mixer's buffer as the game's sound manager opens it.
	static constexpr int SoundManagerBufferSamples = 1024;

	//! The mixer counts its opens; each needs its close.
	static void closeAll()
	{
		int frequency = 0, channels = 0;
		Uint16 format = 0;
		while (Mix_QuerySpec(&frequency, &format, &channels) > 0)
			Mix_CloseAudio();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}

	int m_frequency = 0;
	Uint16 m_format = 0;
	int m_channels = 0;
	const int m_opens;
	int m_mixingChannels = 0;
};

#endif
