// The online UI's copy of the SDK's C-library layer (namespace kestra): its own file slots and encoder.
#ifndef KESTRA_OVRIN_API_H
#define KESTRA_OVRIN_API_H

#include "OvrinApi.h"
#include "SSEncDec.h"

namespace kestra
{
using ::OV_API_ATOF;
using ::OV_API_ATOI;
using ::OV_API_FREE;
using ::OV_API_FTOA;
using ::OV_API_GET_RANDOM;
using ::OV_API_GET_TIME;
using ::OV_API_GetNationality;
using ::OV_API_IP_INT2STR;
using ::OV_API_IP_STR2INT;
using ::OV_API_ITOA;
using ::OV_API_MALLOC;
using ::OV_API_MEMCPY;
using ::OV_API_MEMSET;
using ::OV_API_PARSE_DATA;
using ::OV_API_PARSE_DATA_NEW;
using ::OV_API_STRCAT;
using ::OV_API_STRCHR;
using ::OV_API_STRCHRFIND;
using ::OV_API_STRCMP;
using ::OV_API_STRCPY;
using ::OV_API_STRLEN;
using ::OV_API_STRNCMP;
using ::OV_API_STRNCPY;
using ::OV_API_STRNEW;
using ::OV_API_STRSTR;
using ::OV_API_STRTRIM;
using ::OV_DEBUG_FINALIZE;
using ::OV_DEBUG_INIT;
using ::OV_DEBUG_OUT;
using ::getValue;

//! -1 when either text is null; whole texts without case when len < 0, else at most len characters.
int OV_API_STRICMP(const char* a, const char* b, int len);
//! Overwrites every character of the text with c (wipes passwords).
char* OV_API_STRSET(char* text, char c);
//! Writes c into the first n bytes when n > 0.
char* OV_API_STRNSET(char* buffer, char c, int n);

int OV_API_FILE_OPEN(const char* name, const char* mode);
void OV_API_FILE_CLOSE(int handle);
size_t OV_API_FILE_READ(void* buffer, size_t size, size_t count, int handle);
size_t OV_API_FILE_WRITE(const void* buffer, size_t size, size_t count, int handle);
long OV_API_FILE_GET_LENGTH(int handle);

//! The online UI's encoder never adds the trailing value-0 character.
char Kestra_SSEncDec_GetCharFromKeyByIndex(int index);
using ::SSEncDec_GetKeyFromChar;
using ::SSEncDec_Blob2String;
using ::SSEncDec_Blob2ByteArray;
char* SSEncDec_String2Blob(const char* text);
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n);
} // namespace kestra

#endif
