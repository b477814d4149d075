// The application folder and the mapping of relative file names onto it.
#ifndef GAME_CORE_APP_PATH_H
#define GAME_CORE_APP_PATH_H

//! Size of the application-folder buffer.
const int APP_PATH_CAPACITY = 512;
//! Smallest size of a block returned by GetCurrentPath.
const int CURRENT_PATH_MIN_SIZE = 255;

//! The application folder, always ending in '/' (or empty): every relative name is opened from there.
extern char g_appPath[APP_PATH_CAPACITY];

//! Sets g_appPath to the folder part of the program's own path (everything up to its last '/';
//! a '/' in the first position is not taken). A folder that does not fit leaves g_appPath empty.
void SetAppPathFromProgramPath(const char* programPath);

//! A new block (release it with delete[]) holding g_appPath followed by `name` without its leading
//! "./", '.', '/' or '\' prefix; at least CURRENT_PATH_MIN_SIZE bytes, longer when the path needs it.
char* GetCurrentPath(const char* name);

#endif
