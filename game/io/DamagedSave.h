// Keeping a save the game could not read whole, under a name the game never reads.
#ifndef GAME_IO_DAMAGED_SAVE_H
#define GAME_IO_DAMAGED_SAVE_H

//! Renames the save `name` (a bare name in the application folder) to the first free one of
//! "<name>.damaged", "<name>.damaged.2", ..., so that no earlier kept copy is written over, and logs
//! where it went. False, with an error line, when no free name was found or the rename failed.
bool SetAsideDamagedSave(const char* name);

#endif
