// MovieStructure: a Flash movie's tags read whole, as the start-up check reads the movies the game cannot do
// without: a body damaged past its header is refused there, not played as a jumble of broken scripts.
#ifndef GAME_CORE_MOVIE_STRUCTURE_H
#define GAME_CORE_MOVIE_STRUCTURE_H

#include <cstddef>
#include <string>
#include <vector>

class MovieStructure
{
public:
	//! Why `movie` (a whole Flash movie, its body inflated, its 8-byte header first) is not whole; empty when it
	//! is. Whole: the frame header within it; its tags, to the length its header declares, and a sprite's tags,
	//! to the sprite's end, each within them, one of the format, an end tag only last; and each action block of
	//! a frame or an init action a run of records filling its tag, an end action only last.
	static std::string Problem(const std::vector<unsigned char>& movie);
};

#endif
