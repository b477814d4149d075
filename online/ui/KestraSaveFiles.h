// The online UI's two small files in the application folder, the login memory and the offline trophy record, and
// the names of the files its screens keep in their cache.
#ifndef KESTRA_SAVE_FILES_H
#define KESTRA_SAVE_FILES_H

#include <cstdint>
#include <string>

//! Static file operations that work without a host; the host (CKestra) exposes them under its own name.
//! Every write goes to a temporary file, put on the disk before it replaces the old one by a rename, so
//! that neither a failed write nor a crash or power loss damages what was saved before.
class KestraSaveFiles
{
public:
	static constexpr int kTrophyCount = 1005;
	static constexpr int kTrophyFileSize = 1024;
	static constexpr int kUnboundAccount = -1;

	//! name and password each point at 16 bytes; the password is stored only when remember is true, the stamp
	//! only when it is positive.
	static bool SaveUserInfo(bool remember, const char* name, const char* password, int stamp);
	//! False (outputs untouched) for null outputs, zero capacities, a missing file or a bad header.
	static bool ReadUserInfo(char* name, int nameCap, char* password, int passwordCap, int* stamp);
	//! Marks trophy index (0 to 1004) earned, creating an unbound record when there is none.
	static bool NotifyTrophy(int index);
	//! Binds the record to the account. Trophies of an unbound record are kept; a record already bound to an
	//! account, the same one included, starts empty.
	static bool BindTrophyAccount(int account);
	//! The record's account; -1 when there is no record, 0 when it is too short to hold one.
	static int ReadTrophyAccount();
	//! new[] copy of the 1005 trophy bytes of a record bound to account; null otherwise.
	static uint8_t* LoadTrophyData(int account);

	//! The trophy record's bare name in the application folder.
	static const char kTrophyFileName[];
	//! Whether the trophy record exists and is not whole: shorter than its 1024 bytes, or without its header.
	static bool IsTrophyFileDamaged();
	//! How many of the record's first bytes the trophy file holds (at most 1024); 0 when it is missing or does
	//! not start with the header.
	static int TrophyFileHeldBytes();
	//! Where the account ends in the record, and so where the trophies, one byte each, begin.
	static constexpr int kTrophyAccountEnd = 19;
	//! Writes the trophy record back whole: one with its header keeps its account and the earned bytes it held
	//! (those it lacked are zero), unbound when it was cut inside its account; one without becomes an unbound
	//! record without trophies, as the next earned trophy would make it. False when it cannot be written.
	static bool RewriteTrophyFile();

	//! The login memory's bare name in the application folder.
	static const char kProfileFileName[];
	//! Whether `name` (a bare file name) is one the online screens save under in their cache's folder
	//! (KestraCacheFolder): a picture ("<avatar id>.png", "Trophy-<id>.png", "Game-<id>.png"), the date of the
	//! terms a user accepted ("gcTime_<user name>") or the news' attachment ("AD-<id>.<type>").
	static bool IsCacheFileName(const std::string& name);
	//! Whether `name` is the date of the terms a user accepted, "gcTime_<user name>".
	static bool IsTermsDateName(const std::string& name);

private:
	//! Reads up to the record's size into `buffer` (zeros past what the file holds); the file's length, or -1
	//! when it cannot be opened.
	static long readTrophyFile(uint8_t (&buffer)[kTrophyFileSize]);
	static bool readWholeTrophyFile(uint8_t (&buffer)[kTrophyFileSize]);
	//! A record without trophies bound to `account`.
	static void newTrophyRecord(uint8_t (&buffer)[kTrophyFileSize], int32_t account);
	static bool hasTrophyHeader(const uint8_t* buffer);
	static int32_t readInt32(const uint8_t* p);
	static void writeInt32(uint8_t* p, int32_t value);
	static bool replaceFile(const char* name, const uint8_t* data, int length);
};

#endif
