// The shared player context and its list of live players.
#include "player/player_context.h"

#include "player/player.h"
#include "text/bitmap_glyph_provider.h"
#include "text/glyph_provider.h"

namespace swf
{
player_context::~player_context()
{
	delete m_glyph_provider;
	delete m_bitmap_glyph_provider;
	// Intended: crash: a player that outlives its context is told so; it took itself off the freed context's list as it died.
	for (int i = 0; i < m_players.size(); ++i)
		m_players[i]->forget_context();
	m_players.resize(0);
}

void player_context::set_glyph_provider(glyph_provider* provider)
{
	if (provider != m_glyph_provider)
		delete m_glyph_provider;
	m_glyph_provider = provider;
}

void player_context::set_bitmap_glyph_provider(bitmap_glyph_provider* provider)
{
	if (provider != m_bitmap_glyph_provider)
		delete m_bitmap_glyph_provider;
	m_bitmap_glyph_provider = provider;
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
