// Keeping a save the game could not read whole, under a name the game never reads.
#ifndef GAME_IO_DAMAGED_SAVE_H
#define GAME_IO_DAMAGED_SAVE_H

#include <string>

//! Copies the bytes of the save `name` (a bare name in the application folder) to the first free one
//! of "<name>.damaged", "<name>.damaged.2", ..., so that no earlier kept copy is written over, and logs
//! where they went. When every name up to the last is taken, the oldest copy (".damaged") goes and the
//! later ones move down a number, so the copies kept stay bounded and saving never stops for good. The
//! save itself stays in place until its caller replaces it, so that at every instant (a kill included)
//! the save name holds either the old bytes or the new ones. The copy is written beside its name and
//! renamed once whole; the player is told (SaveFailure), with `progress`: what of the save's progress the game
//! goes on with, in a few words ("only settings kept"). False, with an error line, when the copy could not
//! be made.
bool SetAsideDamagedSave(const char* name, const std::string& progress);

#endif
