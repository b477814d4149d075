// SkaterFactory: hands the world manager the way to make the player's skater, and the skater its services.
#ifndef GAME_SKATE_SKATER_FACTORY_H
#define GAME_SKATE_SKATER_FACTORY_H

struct SkaterFactory
{
	//! The application's services for the skater and the world's skater factory; called once started up.
	static void Install();
	//! Undoes Install; called before the application's managers go.
	static void Uninstall();
};

#endif
