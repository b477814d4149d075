// Random: the game's shared pseudo-random generator, one process-wide seed.
#ifndef GAME_CORE_RANDOM_H
#define GAME_CORE_RANDOM_H

class Random
{
public:
	//! min when min equals max; otherwise advances the seed to (seed x 59051 + 177149) mod
	//! 14348907 (signed 32-bit, wrapping) and returns min + |seed mod (max - min)|, which lies in
	//! min .. max-1 when max > min.
	static int GetRandom(int min, int max);
	//! Advances the seed one step and returns it.
	static int NextSeed();

	static int s_seed; // zero at program start
};

#endif
