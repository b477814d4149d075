// IMusicPanel: the HUD's music-player panel as the audio sees it; the HUD installs itself while it exists.
#ifndef GAME_AUDIO_I_MUSIC_PANEL_H
#define GAME_AUDIO_I_MUSIC_PANEL_H

class IMusicPanel
{
public:
	virtual ~IMusicPanel() = default;
	virtual void enableMusicPlayer() = 0;
	virtual void disableMusicPlayer() = 0;
	//! Shows the panel as playing or paused.
	virtual void SetMusicPlayerStatus(bool playing) = 0;

	//! The HUD's panel; null while no HUD exists.
	static IMusicPanel* s_hud;
};

#endif
