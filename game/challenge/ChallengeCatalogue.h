// ChallengeCatalogue: the career's challenges by id (1 to 45): the kind each creates with the tuning
// constants it reads, its name text, and which challenge giver offers it.
#ifndef GAME_CHALLENGE_CHALLENGE_CATALOGUE_H
#define GAME_CHALLENGE_CHALLENGE_CATALOGUE_H

#include <functional>
#include <memory>

class Challenge;

namespace ChallengeCatalogue
{
constexpr int FIRST_ID = 1;
constexpr int LAST_ID = 45;
//! Ids 41 to 45 are the tutorial's stages.
constexpr int FIRST_TUTORIAL_ID = 41;
constexpr int GIVERS = 17;

//! The challenge of an id, its constants of group "Challenge" read through `constant` in the table's
//! order; null for an id outside 1 to 45.
std::unique_ptr<Challenge> Create(int id, const std::function<int(const char* key)>& constant);
//! The name text id of a challenge 1 to 40; -1 outside.
int NameTextId(int id);
//! The challenge ids giver 1 to 17 offers, ended by 0; null for another giver.
const int* GiverChallenges(int giver);
//! Every challenge giver 1 to 17 offers is completed in `completed` (indexed by challenge id); false for
//! another giver.
bool IsGiverDone(int giver, const bool* completed);
//! The kind's clock is shown on the HUD (high score, time lap, trick list, collect, flying bullet).
bool IsTimed(int kind);
} // namespace ChallengeCatalogue

#endif
