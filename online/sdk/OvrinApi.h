// The SDK's thin layer over the C library: texts, numbers, files, time, IP texts and '|' field parsing.
#ifndef OVRIN_API_H
#define OVRIN_API_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Plain pass-through wrappers, shared by both SDK copies.
inline size_t OV_API_STRLEN(const char* s) { return std::strlen(s); }
inline char* OV_API_STRCPY(char* d, const char* s) { return std::strcpy(d, s); }
inline char* OV_API_STRNCPY(char* d, const char* s, size_t n) { return std::strncpy(d, s, n); }
inline char* OV_API_STRCAT(char* d, const char* s) { return std::strcat(d, s); }
inline int OV_API_STRCMP(const char* a, const char* b) { return std::strcmp(a, b); }
inline int OV_API_STRNCMP(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
inline const char* OV_API_STRSTR(const char* s, const char* what) { return std::strstr(s, what); }
inline void* OV_API_MEMSET(void* d, int c, size_t n) { return std::memset(d, c, n); }
inline void* OV_API_MEMCPY(void* d, const void* s, size_t n) { return std::memcpy(d, s, n); }
inline void* OV_API_MALLOC(size_t n) { return std::malloc(n); }
inline double OV_API_ATOF(const char* s) { return std::atof(s); }
inline void OV_API_FREE(void* p) { delete[] static_cast<char*>(p); }

//! Case-insensitive comparison of whole texts.
int OV_API_STRCASECMP(const char* a, const char* b);
//! First occurrence of c when direction is 1, the last otherwise.
const char* OV_API_STRCHR(const char* text, char c, int direction);
//! Decimal value with leading blanks and a sign; 0 for a null text; clamped to the int range.
int OV_API_ATOI(const char* text);
//! new[] copy of the text with its terminator (null for null).
char* OV_API_STRNEW(const char* text);
//! Copies src into dst, turning 'A'-'Z' into lower case; nothing when either is null.
void OV_API_TOLOWER(const char* src, char* dst);
//! Removes the leading spaces in place.
char* OV_API_STRTRIM(char* text);
//! Position just after the count-th occurrence of c; text for count 0; null for a negative count or too few.
const char* OV_API_STRCHRFIND(const char* text, char c, int count);
//! Digits of value in base 2 to 36 (out holds at least 34 bytes); "0" for 0.
char* OV_API_ITOA(int value, char* out, int base);
char* OV_API_FTOA(double x, char* out, size_t outSize);
//! "%d.%d.%d.%d" of the address's bytes from the lowest up (out holds at least 16 bytes).
char* OV_API_IP_INT2STR(uint32_t address, char* out);
//! Up to four '.'-separated decimal parts into bytes 0 to 3; a part is read from its first 15 characters.
uint32_t OV_API_IP_STR2INT(const char* text);
//! Milliseconds of the host's clock, wrapping at 2^32.
uint32_t OV_API_GET_TIME();
//! Seeds the C generator with the time in seconds, then the next C random number plus the sum of the text's
//! bytes (signed).
int OV_API_GET_RANDOM(const char* text);
inline char* OV_API_GetNationality(char* buffer) { return buffer; }

// The game copy's file slots.
int OV_API_FILE_OPEN(const char* name, const char* mode);
void OV_API_FILE_CLOSE(int handle);
size_t OV_API_FILE_READ(void* buffer, size_t size, size_t count, int handle);
size_t OV_API_FILE_WRITE(const void* buffer, size_t size, size_t count, int handle);
long OV_API_FILE_GET_LENGTH(int handle);

// Field parsing over texts of fields separated by one character ('|' in the protocol, '/' in URLs).
//! Field n (from 0) of the text, or false when it is missing. offset receives its first character's offset.
bool OvrinField(std::string_view text, int n, char separator, std::string_view& field, size_t* offset = nullptr);
//! Strict decimal: an optional sign and 1 to 10 digits that fit an int.
bool OvrinParseInt(std::string_view text, int& value);
//! Copies field n into out (outSize bytes with the terminator); out is emptied first and stays empty when the
//! field is empty, missing or too long. The result is the field's offset, or -1.
int OV_API_PARSE_DATA(const char* text, char* out, size_t outSize, int n, char separator);
//! The same copy; the result is always 0.
int getValue(const char* text, char* out, size_t outSize, int n, char separator);
//! out receives a new[] copy of field n (empty when missing); the result is its offset, or -1.
int OV_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator);

// Debug output goes nowhere.
inline void OV_DEBUG_OUT(const char*, ...) {}
inline void OV_DEBUG_INIT() {}
inline void OV_DEBUG_FINALIZE() {}

#endif
