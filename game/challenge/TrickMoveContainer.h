// TrickMoveContainer: the key hint of one listed trick (two key pictures for each stance and a
// description), read from the tuning constants, and the texts those indices name.
#ifndef GAME_CHALLENGE_TRICK_MOVE_CONTAINER_H
#define GAME_CHALLENGE_TRICK_MOVE_CONTAINER_H

struct ChallengeServices;

struct TrickMoveContainer
{
	//! The constant names of one trick's hint.
	struct Keys
	{
		const char* regular1;
		const char* regular2;
		const char* goofy1;
		const char* goofy2;
		const char* desc;
	};
	static constexpr int KEY_NAMES = 10;
	static constexpr int DESCRIPTIONS = 5;
	static constexpr int TEXT_SIZE = 128;

	int m_key_1 = -1, m_key_2 = -1; // indices into the key names, -1 for none
	int m_desc = -1;                // index into the description texts, -1 for none
	int m_goofy_key_1 = -1, m_goofy_key_2 = -1;

	//! The indices named by the constants.
	static TrickMoveContainer FromConstants(const Keys& keys, const ChallengeServices& services);
	//! The HUD's button picture of a key index; "" for -1 or an index outside the table.
	static const char* KeyName(int index);

	const char* Key1(bool goofy) const { return KeyName(goofy ? m_goofy_key_1 : m_key_1); }
	const char* Key2(bool goofy) const { return KeyName(goofy ? m_goofy_key_2 : m_key_2); }
};

//! The five description texts of the hints in the current language: (5, 70), (5, 71), then (5, 73).
struct TrickDescriptions
{
	char texts[TrickMoveContainer::DESCRIPTIONS][TrickMoveContainer::TEXT_SIZE] = {};
	void Load(const ChallengeServices& services);
	//! "" for -1 or an index outside the table.
	const char* Get(int index) const;
};

//! Whether `reported` is a double or triple form whose family holds `listed` as a smaller form (a double
//! shuv-it for a listed shuv-it, a triple for a listed single or double).
bool IsHigherTrickForm(int reported, int listed);

#endif
