// GetDeviceLanguage: the two-letter language of the device, as the platform reports it.
#ifndef GAME_CORE_DEVICE_LANGUAGE_H
#define GAME_CORE_DEVICE_LANGUAGE_H

//! A new three-byte text (release it with free) holding the first two letters of the platform's language,
//! or "xx" when the platform cannot tell.
char* GetDeviceLanguage();

#endif
