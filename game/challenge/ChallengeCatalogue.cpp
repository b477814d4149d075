// ChallengeCatalogue: one row per challenge id: the kind, the key stem of its constants and its name text.
#include "challenge/ChallengeCatalogue.h"

#include "challenge/ChallengeServices.h"
#include "challenge/CollectChallenge.h"
#include "challenge/FlyingBulletChallenge.h"
#include "challenge/FountainChallenge.h"
#include "challenge/HighScoreChallenge.h"
#include "challenge/KingChallenge.h"
#include "challenge/ManualChallenge.h"
#include "challenge/MegaRampChallenge.h"
#include "challenge/RoofChallenge.h"
#include "challenge/ThreeGrindsChallenge.h"
#include "challenge/TimeLapChallenge.h"
#include "challenge/TransferChallenge.h"
#include "challenge/TricksChallenge.h"
#include "challenge/TutorialChallenge.h"
#include "challenge/ValveChallenge.h"

#include <string>

namespace
{
// Turns challenge ids into challenge objects, name texts and giver lists. Create() sends tutorial
// ids straight to TutorialChallenge and looks the others up in ROWS, where the Make value picks
// the class and the stem is joined to parameter names to read the tuning constants. NameTextId()
// uses the same rows, while the giver functions work on a separate table of id lists. Transfers
// and kings have two Make values each, since one class is built there with different fixed
// arguments.
enum class Make
{
	HighScore,
	TimeLap,
	Tricks,
	TransferVert,
	TransferMelon,
	Valve,
	FlyingBullet,
	Collect,
	King,
	KingLip,
	Manual,
	Roof,
	ThreeGrinds,
	Fountain,
	MegaRamp
};

// A row's position in ROWS is its id less one, so a row put in the middle would shift the ids
// after it. The stem is empty for Roof and ThreeGrinds, which read no constants.
struct Row
{
	Make make;
	const char* stem; // "a1c1" for "a1c1ScoreTarget"
	int nameEntry;    // entry of text table 3
};

// By challenge id, from 1.
const Row ROWS[40] = {
    {Make::HighScore, "a1c1", 0},       {Make::TimeLap, "a1c2", 5},         {Make::Tricks, "a1c3", 10},
    {Make::TransferVert, "a1c4", 16},   {Make::Valve, "a2c1", 20},          {Make::FlyingBullet, "a2c2", 24},
    {Make::Tricks, "a2c3", 29},         {Make::Collect, "a2c4", 35},        {Make::King, "a3c1a", 40},
    {Make::Tricks, "a3c2a", 44},        {Make::Collect, "a3c3a", 50},       {Make::Manual, "a3c4a", 55},
    {Make::TimeLap, "a3c1b", 59},       {Make::TransferMelon, "a3c2b", 64}, {Make::Tricks, "a3c3b", 68},
    {Make::HighScore, "a3c4b", 74},     {Make::Tricks, "a4c1a", 79},        {Make::FlyingBullet, "a4c2a", 85},
    {Make::Collect, "a4c3a", 90},       {Make::HighScore, "a4c4a", 95},     {Make::King, "a4c1b", 100},
    {Make::TimeLap, "a4c2b", 104},      {Make::Roof, "", 109},              {Make::Tricks, "a4c4b", 113},
    {Make::Tricks, "a5c1", 210},        {Make::HighScore, "a5c2", 216},     {Make::Collect, "a5c3", 221},
    {Make::KingLip, "a5c4", 226},       {Make::ThreeGrinds, "", 230},       {Make::Collect, "a6c2", 234},
    {Make::Tricks, "a6c3", 239},        {Make::FlyingBullet, "a7c1", 245},  {Make::Fountain, "a7c2", 250},
    {Make::HighScore, "a7c3", 254},     {Make::King, "a7c4", 259},          {Make::TimeLap, "a8c1", 263},
    {Make::HighScore, "a8c2", 268},     {Make::Collect, "a8c3", 273},       {Make::ThreeGrinds, "", 278},
    {Make::MegaRamp, "a8c5", 282},
};

// Indexed by giver less one. A row holds at most three ids so that its last slot stays 0; with a
// fourth, a loop over the list would run on into the next giver's row.
const int GIVER_CHALLENGES[ChallengeCatalogue::GIVERS][4] = {
    {1, 2, 3, 0},    {4, 0},       {5, 6, 8, 0},    {7, 0},          {9, 10, 11, 0}, {12, 0},
    {25, 26, 27, 0}, {28, 0},      {17, 18, 20, 0}, {19, 0},         {22, 24, 0},    {21, 23, 0},
    {29, 30, 31, 0}, {32, 34, 35, 0}, {36, 38, 39, 0}, {37, 40, 0}, {33, 0}};

const int MELON_GRAB = TextId(5, 9);

std::unique_ptr<Challenge> make(int id, const Row& row, const std::function<int(const char*)>& constant)
{
	// Joins stem and parameter into the key, so the first row asks for "a1c1ScoreTarget"; without
	// a reader each value is 0. The key's string dies when the call ends, so the reader must not
	// keep the pointer.
	auto read = [&](const char* parameter) { return constant ? constant((std::string(row.stem) + parameter).c_str()) : 0; };
	auto limit = [&] { return static_cast<unsigned>(read("TimeLimit")); };
	switch (row.make)
	{
	case Make::HighScore:
	{
		// Read into a local because C++ leaves the order of evaluating function arguments open;
		// this fixes the target before the limit.
		const int score = read("ScoreTarget");
		return std::make_unique<HighScoreChallenge>(score, limit());
	}
	case Make::TimeLap:
	{
		// Here the limit is read before the way points, the reverse of the constructor calls that
		// take it last from a local.
		const unsigned time = limit();
		return std::make_unique<TimeLapChallenge>(time, read("WayPoints"));
	}
	case Make::Tricks:
	{
		// The flags are read in the order bail, list, limit, and a non-zero constant counts as
		// true.
		const bool bail = read("Bail") != 0;
		const bool list = read("List") != 0;
		return std::make_unique<TricksChallenge>(id, bail, list, limit());
	}
	// This row and the melon one share a class: here the flag is true and the last argument -1,
	// there the flag is false and the argument a text id.
	case Make::TransferVert: return std::make_unique<TransferChallenge>(read("NbTransfers"), true, -1);
	case Make::TransferMelon: return std::make_unique<TransferChallenge>(read("NbTransfers"), false, MELON_GRAB);
	case Make::Valve: return std::make_unique<ValveChallenge>(read("NbValves"));
	case Make::FlyingBullet: return std::make_unique<FlyingBulletChallenge>(limit());
	case Make::Collect:
	{
		const int count = read("NbCollectables");
		return std::make_unique<CollectChallenge>(count, limit());
	}
	case Make::King: return std::make_unique<KingChallenge>(read("ScoreTarget"), false);
	case Make::KingLip: return std::make_unique<KingChallenge>(read("ScoreTarget"), true);
	case Make::Manual: return std::make_unique<ManualChallenge>(read("ManualType"));
	case Make::Roof: return std::make_unique<RoofChallenge>();
	case Make::ThreeGrinds: return std::make_unique<ThreeGrindsChallenge>();
	case Make::Fountain: return std::make_unique<FountainChallenge>(read("NbRotations"));
	case Make::MegaRamp:
	{
		const int score = read("ScoreTarget");
		return std::make_unique<MegaRampChallenge>(score, limit());
	}
	}
	// Not reached while each Make value has its case; leaving out a default lets compilers warn
	// when a new value lacks one.
	return nullptr;
}
} // namespace

namespace ChallengeCatalogue
{
std::unique_ptr<Challenge> Create(int id, const std::function<int(const char*)>& constant)
{
	// Tutorial ids must leave before the table is indexed: ROWS has 40 entries, and id 41 would
	// read past them.
	if (id >= FIRST_TUTORIAL_ID && id <= LAST_ID)
		return std::make_unique<TutorialChallenge>(id);
	if (id < FIRST_ID || id >= FIRST_TUTORIAL_ID)
		return nullptr;
	return make(id, ROWS[id - 1], constant);
}

int NameTextId(int id)
{
	// Id 5 reads the fifth row, entry 20, and gives 3 × 65536 + 20 = 196628.
	return id >= FIRST_ID && id < FIRST_TUTORIAL_ID ? TextId(3, ROWS[id - 1].nameEntry) : -1;
}

const int* GiverChallenges(int giver)
{
	return giver >= 1 && giver <= GIVERS ? GIVER_CHALLENGES[giver - 1] : nullptr;
}

bool IsGiverDone(int giver, const bool* completed)
{
	const int* ids = GiverChallenges(giver);
	if (!ids)
		return false;
	// The flags are indexed by the id itself, so the array needs at least 41 entries: giver 16
	// reads index 40. The first open challenge ends the search.
	for (; *ids; ++ids)
		if (!completed[*ids])
			return false;
	return true;
}

bool IsTimed(int kind)
{
	// Expects a Challenge::Kind, not a challenge id; both trick kinds count as timed.
	return kind == Challenge::HIGH_SCORE || kind == Challenge::TIME_LAP || kind == Challenge::TRICK_LIST ||
	       kind == Challenge::TRICK_ANY_ORDER || kind == Challenge::COLLECT || kind == Challenge::FLYING_BULLET;
}
} // namespace ChallengeCatalogue
