// World: the player's choices for the run (character, game type, stance), one per process.
#ifndef GAME_WORLD_WORLD_H
#define GAME_WORLD_WORLD_H

class WorldDescriptor;

class World
{
public:
	enum EGameType
	{
		GAME_TYPE_FREE_RIDE = 1,
		GAME_TYPE_CAREER = 2
	};

	//! The single context, made with its initial values on first use.
	static World& GetInstance();
	virtual ~World() = default;

	//! Takes the descriptor's flags (one graphical map).
	void Init(const WorldDescriptor& descriptor);

	int m_numGraphicalMaps = 0;
	int m_numPhysMap = 0;
	int m_flags = 0;
	int m_character = 0; // index in the skater resource table
	int m_gameType = GAME_TYPE_CAREER;
	bool m_goofiness = false;

private:
	World() = default;
	World(const World&) = delete;
	World& operator=(const World&) = delete;
};

#endif
