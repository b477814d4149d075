// The online UI's own entries of the SDK's C-library layer.
#include "KestraOvrinApi.h"

#include "OvrinEdition.h"
#include "OvrinFileTable.h"

#include <strings.h>

namespace kestra
{
int OV_API_STRICMP(const char* a, const char* b, int len)
{
	// Two null texts also give -1, so they never compare as equal.
	if (!a || !b)
		return -1;
	// A len of 0 compares nothing and gives 0; "Room" and "rook" with len 3 also give 0.
	return len < 0 ? ::strcasecmp(a, b) : ::strncasecmp(a, b, size_t(len));
}

char* OV_API_STRSET(char* text, char c)
{
	// The end is tested only after stepping past the character just written, so even a c of 0
	// wipes the whole text.
	for (char* p = text; p && *p; ++p)
		*p = c;
	return text;
}

char* OV_API_STRNSET(char* buffer, char c, int n)
{
	// No terminator is added, and the buffer must hold n bytes.
	if (buffer && n > 0)
		std::memset(buffer, c, size_t(n));
	return buffer;
}

int OV_API_FILE_OPEN(const char* name, const char* mode)
{
	// The handle belongs to this edition's table, so pass it only to the file functions here.
	return OvrinEdition::Kestra().files.Open(name, mode);
}

void OV_API_FILE_CLOSE(int handle)
{
	OvrinEdition::Kestra().files.Close(handle);
}

size_t OV_API_FILE_READ(void* buffer, size_t size, size_t count, int handle)
{
	return OvrinEdition::Kestra().files.Read(buffer, size, count, handle);
}

size_t OV_API_FILE_WRITE(const void* buffer, size_t size, size_t count, int handle)
{
	return OvrinEdition::Kestra().files.Write(buffer, size, count, handle);
}

long OV_API_FILE_GET_LENGTH(int handle)
{
	return OvrinEdition::Kestra().files.Length(handle);
}

char Kestra_SSEncDec_GetCharFromKeyByIndex(int index)
{
	return ::SSEncDec::CharFromValue(index);
}

char* SSEncDec_String2Blob(const char* text)
{
	return OvrinNewText(::SSEncDec::Encode(text, text ? std::strlen(text) : 0, false));
}

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n)
{
	// A negative n counts as 0, since size_t would turn it into a huge length.
	return OvrinNewText(::SSEncDec::Encode(bytes, bytes && n > 0 ? size_t(n) : 0, false));
}
} // namespace kestra
