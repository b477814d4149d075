// SaveTemporaries: the names a save is written under beside its own before it takes its place, and the removal
// of those a run left when it ended while writing (killed, power lost).
#ifndef GAME_IO_SAVE_TEMPORARIES_H
#define GAME_IO_SAVE_TEMPORARIES_H

#include <string>

class SaveTemporaries
{
public:
	//! A save's new bytes being written before they replace it: the records and the online files, the online
	//! screens' pictures and dates among them.
	static const char REPLACING[];
	//! The playlist being replaced (and, in earlier versions of the game, a replay being recorded).
	static const char RECORDING[];
	//! The kept copy of a damaged save being made.
	static const char COPYING[];

	//! Removes every save's temporary: in the application folder those of the names the game saves there, and in
	//! the online screens' cache folder (KestraCacheFolder) those of the cache's files. Run at the start, before
	//! any save is read or written, it takes away what a run that ended while saving left: such a file holds no
	//! whole save, and nothing else would ever remove it. The application folder is also the user's: a file of his
	//! that only looks like a temporary stays. Only plain files go; anything else at such a name is left as it is,
	//! and a link standing at the cache folder's name is not followed.
	static void RemoveLeftovers();

private:
	//! Whether `name` (a bare file name) is a save's temporary in the application folder: the name of a file the
	//! game saves there, or of one of its kept copies ("<save>.damaged", "<save>.damaged.N"), followed by one of
	//! the suffixes above, and maybe by the number of a later name (".2"; see platform::createTemporaryFile).
	static bool isSaveTemporary(const std::string& name);
	//! Whether `name` is a temporary of the online screens' cache: one of its names (KestraSaveFiles::IsCacheFileName)
	//! followed by REPLACING, and maybe by such a number.
	static bool isCacheTemporary(const std::string& name);
};

#endif
