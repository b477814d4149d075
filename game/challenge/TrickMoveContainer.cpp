// TrickMoveContainer: key hints from the tuning constants, the key and description texts, and the table of
// single, double and triple trick forms.
#include "challenge/TrickMoveContainer.h"

#include "challenge/ChallengeServices.h"

#include <cstdio>

namespace
{
// Turns tuning constants into key and description indices, and those indices into texts.
// FromConstants stores the indices unchecked; KeyName and Get check the range when they are read.
// TrickDescriptions keeps its own copies of the texts, so Load must run again after a language
// change. A separate table ranks single, double and triple forms for IsHigherTrickForm.
const char* const KEY_NAMES[TrickMoveContainer::KEY_NAMES] = {"a",   "aa", "aaa",  "b",    "bb",
                                                              "bbb", "up", "down", "left", "right"};
const int DESCRIPTION_TEXTS[TrickMoveContainer::DESCRIPTIONS] = {TextId(5, 70), TextId(5, 71), TextId(5, 73),
                                                                 TextId(5, 73), TextId(5, 73)};

//! Five trick families, each single, double and triple in that order: (name text, multiple).
struct MoveCombo
{
	int name;
	int multiple;
};
// The search below relies on this order: a form of multiple m has its smaller forms in the m - 1
// rows just before it.
const MoveCombo MOVE_COMBOS[] = {
    {TextId(5, 5), 1}, {TextId(5, 18), 2}, {TextId(5, 19), 3}, // shuv-it
    {TextId(5, 3), 1}, {TextId(5, 20), 2}, {TextId(5, 21), 3}, // impossible
    {TextId(5, 7), 1}, {TextId(5, 14), 2}, {TextId(5, 15), 3}, // heel flip
    {TextId(5, 6), 1}, {TextId(5, 16), 2}, {TextId(5, 17), 3}, // kick flip
    {TextId(5, 4), 1}, {TextId(5, 22), 2}, {TextId(5, 23), 3}, // 360 flip
};
} // namespace

TrickMoveContainer TrickMoveContainer::FromConstants(const Keys& keys, const ChallengeServices& services)
{
	TrickMoveContainer c;
	c.m_key_1 = services.Constant(keys.regular1);
	c.m_key_2 = services.Constant(keys.regular2);
	c.m_goofy_key_1 = services.Constant(keys.goofy1);
	c.m_goofy_key_2 = services.Constant(keys.goofy2);
	c.m_desc = services.Constant(keys.desc);
	return c;
}

const char* TrickMoveContainer::KeyName(int index)
{
	// Inside the struct the plain name means the constant 10; the :: reaches the array of names
	// above.
	return index >= 0 && index < KEY_NAMES ? ::KEY_NAMES[index] : "";
}

void TrickDescriptions::Load(const ChallengeServices& services)
{
	// Longer texts are cut to 127 characters plus the terminator.
	for (int i = 0; i < TrickMoveContainer::DESCRIPTIONS; ++i)
		std::snprintf(texts[i], sizeof texts[i], "%s", services.Text(DESCRIPTION_TEXTS[i]));
}

const char* TrickDescriptions::Get(int index) const
{
	return index >= 0 && index < TrickMoveContainer::DESCRIPTIONS ? texts[index] : "";
}

bool IsHigherTrickForm(int reported, int listed)
{
	const int count = static_cast<int>(sizeof MOVE_COMBOS / sizeof MOVE_COMBOS[0]);
	for (int k = 0; k < count; ++k)
	{
		if (MOVE_COMBOS[k].name != reported || MOVE_COMBOS[k].multiple < 2)
			continue;
		// For the triple at row 2 this checks rows 0 and 1, for the double at row 1 only row 0.
		// Equal forms never match here.
		for (int smaller = k - (MOVE_COMBOS[k].multiple - 1); smaller < k; ++smaller)
			if (MOVE_COMBOS[smaller].name == listed)
				return true;
	}
	return false;
}
