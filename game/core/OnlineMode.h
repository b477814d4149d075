// The main loop's online mode: the online client runs full screen instead of the game while the
// application's online flag is on.
#ifndef GAME_CORE_ONLINE_MODE_H
#define GAME_CORE_ONLINE_MODE_H

class Application;
class CKestra;

class OnlineMode
{
public:
	//! One main-loop iteration in online mode. The first only creates the host; later ones run its frame and
	//! show it. When the client finishes, the online flag is cleared, the host deleted and every touch
	//! forgotten, so the finger that left does not act in the game.
	static void RunFrame(Application& app);
	//! The host while online mode runs; null otherwise.
	static CKestra* Host() { return s_host; }
	//! The device's event pump hands every touch here: mouse motion and button down press, button up
	//! releases (in the platform's coordinates); nothing while there is no host.
	static void updateKestra(unsigned char sdlEventType, unsigned short x, unsigned short y);

private:
	static void createHost(Application& app);
	static void leave(Application& app);

	static CKestra* s_host;
};

#endif
