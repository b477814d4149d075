// The shared player context and its list of live players.
#include "player/player_context.h"

#include "player/player.h"

namespace swf
{
player_context::~player_context()
{
	for (int i = 0; i < m_players.size(); ++i)
		m_players[i]->forget_context();
	m_players.resize(0);
}

void player_context::add_player(player* p)
{
	m_players.push_back(p);
}

void player_context::remove_player(player* p)
{
	for (int i = 0; i < m_players.size(); ++i)
		if (m_players[i] == p)
		{
			m_players.remove(i);
			return;
		}
}
} // namespace swf
