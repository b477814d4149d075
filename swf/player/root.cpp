// The root of a loaded movie.
#include "player/root.h"

#include "display/character.h"
#include "player/player.h"

namespace swf
{
root::root(player* owner, character* movie) : m_player(owner), m_movie(movie)
{
	if (owner != nullptr)
		owner->set_root(this);
}
} // namespace swf
