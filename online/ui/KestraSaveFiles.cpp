// The login memory "profileovrin.sav" and the trophy record "trophy.sav", little-endian, in the application folder.
#include "KestraSaveFiles.h"

#include "KestraOvrinApi.h"
#include "OvrinEdition.h"
#include "OvrinFileTable.h"
#include "OvrinHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
const char kProfileFile[] = "/profileovrin.sav";
const char kTrophyFile[] = "/trophy.sav";

// The header is 30 characters and its NUL: 31 bytes.
const char kProfileHeader[] = "_Kestra_Profile_Head_V_0.0.0.1";
const int kProfileHeaderSize = 31;
const int kProfileFieldSize = 16;
const int kProfileNameOffset = 32;
const int kProfilePasswordOffset = 48;
const int kProfileStampOffset = 64;
const int kProfileMaxSize = 68;

const char kTrophyHeader[] = "_Trophy_Header_";
const int kTrophyHeaderSize = 15;
const int kTrophyAccountOffset = 15;
const int kTrophyFirstOffset = KestraSaveFiles::kTrophyAccountEnd;

// The names of the online screens' cache: its pictures, the accepted terms' dates, and the news' attachment, whose
// name goes on with its id, a dot and its type.
const std::string kTermsDatePrefix = "gcTime_";
const std::string kAttachmentPrefix = "AD-";
const std::string kPictureExtension = ".png";

bool allDigits(const std::string& text)
{
	return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isAttachmentName(const std::string& name)
{
	if (name.compare(0, kAttachmentPrefix.size(), kAttachmentPrefix) != 0)
		return false;
	const std::string rest = name.substr(kAttachmentPrefix.size());
	const size_t dot = rest.find('.');
	if (dot == std::string::npos || dot + 1 == rest.size())
		return false;
	const std::string id = rest.substr(0, dot);
	return allDigits(id[0] == '-' ? id.substr(1) : id);
}

// Copies the NUL-terminated start of a fixed field into out, cut to cap - 1 characters.
void copyField(char* out, int cap, const uint8_t* field)
{
	int n = 0;
	while (n < kProfileFieldSize && n < cap - 1 && field[n])
	{
		out[n] = char(field[n]);
		++n;
	}
	out[n] = '\0';
}
} // namespace

int32_t KestraSaveFiles::readInt32(const uint8_t* p)
{
	return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void KestraSaveFiles::writeInt32(uint8_t* p, int32_t value)
{
	const uint32_t v = uint32_t(value);
	for (int i = 0; i < 4; ++i)
		p[i] = uint8_t(v >> (8 * i));
}

bool KestraSaveFiles::replaceFile(const char* name, const uint8_t* data, int length)
{
	return length >= 0 && OvrinEdition::Kestra().files.Replace(name, data, size_t(length));
}

bool KestraSaveFiles::SaveUserInfo(bool remember, const char* name, const char* password, int stamp)
{
	uint8_t bytes[kProfileMaxSize] = {};
	std::memcpy(bytes, kProfileHeader, kProfileHeaderSize);
	bytes[kProfileHeaderSize] = remember ? 1 : 0;
	// A field holds the text up to its end or the field's size; the rest stays zero. The callers' texts
	// are often shorter than the field: reading a whole field's bytes would read past them.
	if (name)
		std::memcpy(bytes + kProfileNameOffset, name, strnlen(name, kProfileFieldSize));
	if (remember && password)
		std::memcpy(bytes + kProfilePasswordOffset, password, strnlen(password, kProfileFieldSize));
	int length = kProfileStampOffset;
	if (stamp > 0)
	{
		writeInt32(bytes + kProfileStampOffset, stamp);
		length = kProfileMaxSize;
	}
	if (!replaceFile(kProfileFile, bytes, length))
	{
		kestra::OV_DEBUG_OUT("SaveProfile(), Error   file %s \n", kProfileFile);
		return false;
	}
	return true;
}

bool KestraSaveFiles::ReadUserInfo(char* name, int nameCap, char* password, int passwordCap, int* stamp)
{
	if (!name || !password || nameCap <= 0 || passwordCap <= 0)
		return false;
	const int handle = kestra::OV_API_FILE_OPEN(kProfileFile, "rb");
	if (!handle)
	{
		kestra::OV_DEBUG_OUT("LoadProfile(), File %s not found \n", kProfileFile);
		return false;
	}
	uint8_t bytes[kProfileMaxSize] = {};
	const long length = kestra::OV_API_FILE_GET_LENGTH(handle);
	const size_t got = kestra::OV_API_FILE_READ(bytes, 1, sizeof bytes, handle);
	kestra::OV_API_FILE_CLOSE(handle);
	if (length <= kProfileHeaderSize || got <= size_t(kProfileHeaderSize) ||
	    std::memcmp(bytes, kProfileHeader, kProfileHeaderSize) != 0)
		return false;

	std::memset(name, 0, size_t(nameCap));
	std::memset(password, 0, size_t(passwordCap));
	if (stamp)
		*stamp = got > size_t(kProfileStampOffset) + 3 ? readInt32(bytes + kProfileStampOffset) : 0;
	copyField(name, nameCap, bytes + kProfileNameOffset);
	if (bytes[kProfileHeaderSize] != 0)
		copyField(password, passwordCap, bytes + kProfilePasswordOffset);
	return true;
}

bool KestraSaveFiles::hasTrophyHeader(const uint8_t* buffer)
{
	return std::memcmp(buffer, kTrophyHeader, kTrophyHeaderSize) == 0;
}

const char KestraSaveFiles::kTrophyFileName[] = "trophy.sav";
const char KestraSaveFiles::kProfileFileName[] = "profileovrin.sav";

long KestraSaveFiles::readTrophyFile(uint8_t (&buffer)[kTrophyFileSize])
{
	std::memset(buffer, 0, sizeof buffer);
	const int handle = kestra::OV_API_FILE_OPEN(kTrophyFile, "rb");
	if (!handle)
		return -1;
	const long length = kestra::OV_API_FILE_GET_LENGTH(handle);
	kestra::OV_API_FILE_READ(buffer, 1, sizeof buffer, handle);
	kestra::OV_API_FILE_CLOSE(handle);
	return length;
}

bool KestraSaveFiles::readWholeTrophyFile(uint8_t (&buffer)[kTrophyFileSize])
{
	return readTrophyFile(buffer) >= 0;
}

void KestraSaveFiles::newTrophyRecord(uint8_t (&buffer)[kTrophyFileSize], int32_t account)
{
	std::memset(buffer, 0, sizeof buffer);
	std::memcpy(buffer, kTrophyHeader, kTrophyHeaderSize);
	writeInt32(buffer + kTrophyAccountOffset, account);
}

bool KestraSaveFiles::IsTrophyFileDamaged()
{
	uint8_t buffer[kTrophyFileSize];
	const long length = readTrophyFile(buffer);
	return length >= 0 && (length < kTrophyFileSize || !hasTrophyHeader(buffer));
}

int KestraSaveFiles::TrophyFileHeldBytes()
{
	uint8_t buffer[kTrophyFileSize];
	const long length = readTrophyFile(buffer);
	return length >= 0 && hasTrophyHeader(buffer) ? int(std::min<long>(length, kTrophyFileSize)) : 0;
}

bool KestraSaveFiles::RewriteTrophyFile()
{
	uint8_t buffer[kTrophyFileSize];
	const long length = readTrophyFile(buffer);
	if (!hasTrophyHeader(buffer))
		newTrophyRecord(buffer, kUnboundAccount);
	// Intended: corrupted data: a record cut inside its account was written back bound to an account made of the bytes there and zeros.
	else if (length < kTrophyAccountEnd)
		writeInt32(buffer + kTrophyAccountOffset, kUnboundAccount);
	return replaceFile(kTrophyFile, buffer, kTrophyFileSize);
}

bool KestraSaveFiles::NotifyTrophy(int index)
{
	if (index < 0 || index >= kTrophyCount)
		return false;
	uint8_t buffer[kTrophyFileSize];
	if (!readWholeTrophyFile(buffer))
		kestra::OV_DEBUG_OUT("[NotifyTrophy] No trophy profile, Create a new profile!\n");
	if (!hasTrophyHeader(buffer))
	{
		kestra::OV_DEBUG_OUT("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n");
		newTrophyRecord(buffer, kUnboundAccount);
	}
	buffer[kTrophyFirstOffset + index] = 1;
	if (!replaceFile(kTrophyFile, buffer, kTrophyFileSize))
	{
		kestra::OV_DEBUG_OUT("SaveTrophyData(), Error creating file %s \n", kTrophyFile);
		return false;
	}
	return true;
}

bool KestraSaveFiles::BindTrophyAccount(int account)
{
	uint8_t buffer[kTrophyFileSize];
	if (readWholeTrophyFile(buffer) && hasTrophyHeader(buffer))
	{
		// A record that already belongs to an account, this one included, starts empty.
		if (readInt32(buffer + kTrophyAccountOffset) != kUnboundAccount)
			std::memset(buffer + kTrophyFirstOffset, 0, kTrophyFileSize - kTrophyFirstOffset);
	}
	std::memcpy(buffer, kTrophyHeader, kTrophyHeaderSize);
	writeInt32(buffer + kTrophyAccountOffset, account);
	if (!replaceFile(kTrophyFile, buffer, kTrophyFileSize))
	{
		kestra::OV_DEBUG_OUT("BindTrophyAccount(), Error creating file %s \n", kTrophyFile);
		// Intended: failure told as success: a record that could not be written was reported as bound; it is reported as a failure.
		return false;
	}
	return true;
}

int KestraSaveFiles::ReadTrophyAccount()
{
	const int handle = kestra::OV_API_FILE_OPEN(kTrophyFile, "rb");
	if (!handle)
		return kUnboundAccount;
	uint8_t bytes[kTrophyFirstOffset] = {};
	const size_t got = kestra::OV_API_FILE_READ(bytes, 1, sizeof bytes, handle);
	kestra::OV_API_FILE_CLOSE(handle);
	// The header is not compared; a file too short to hold the whole account reads 0.
	return got == sizeof bytes ? readInt32(bytes + kTrophyAccountOffset) : 0;
}

bool KestraSaveFiles::IsCacheFileName(const std::string& name)
{
	const bool picture = name.size() > kPictureExtension.size() &&
	                     name.compare(name.size() - kPictureExtension.size(), kPictureExtension.size(),
	                                  kPictureExtension) == 0;
	return picture || IsTermsDateName(name) || isAttachmentName(name);
}

bool KestraSaveFiles::IsTermsDateName(const std::string& name)
{
	return name.size() > kTermsDatePrefix.size() && name.compare(0, kTermsDatePrefix.size(), kTermsDatePrefix) == 0;
}

uint8_t* KestraSaveFiles::LoadTrophyData(int account)
{
	uint8_t buffer[kTrophyFileSize];
	if (!readWholeTrophyFile(buffer) || !hasTrophyHeader(buffer) ||
	    readInt32(buffer + kTrophyAccountOffset) != account)
		return nullptr;
	uint8_t* trophies = new uint8_t[kTrophyCount];
	std::memcpy(trophies, buffer + kTrophyFirstOffset, kTrophyCount);
	return trophies;
}
