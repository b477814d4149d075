// zaz::scene::CXMeshFileLoader: the loader object and the reader under every X parser: header, text
// tokenizer, binary token stream, numbers, vectors, matrices, colours, structural checks and strings.
#include "CXMeshFileLoader.h"

#include "CSkinnedMesh.h"
#include "IReadFile.h"
#include "fast_atof.h"
#include "osPrinter.h"
#include "../../io/littleEndian.h"

#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
const u32 HeaderSize = 16;

bool isWhiteSpace(c8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(c8 c) { return c >= '0' && c <= '9'; }
bool isSingleCharacterToken(c8 c) { return c == '{' || c == '}' || c == ';' || c == ','; }

//! The text of the binary tokens that carry no payload, by code.
const c8* binaryTokenText(u16 code)
{
	switch (code)
	{
	case 10: return "{";
	case 11: return "}";
	case 12: return "(";
	case 13: return ")";
	case 14: return "[";
	case 15: return "]";
	case 16: return "<";
	case 17: return ">";
	case 18: return ".";
	case 19: return ",";
	case 20: return ";";
	case 31: return "template";
	case 40: return "WORD";
	case 41: return "DWORD";
	case 42: return "FLOAT";
	case 43: return "DOUBLE";
	case 44: return "CHAR";
	case 45: return "UCHAR";
	case 46: return "SWORD";
	case 47: return "SDWORD";
	case 48: return "void";
	case 49: return "string";
	case 50: return "unicode";
	case 51: return "cstring";
	case 52: return "array";
	default: return "";
	}
}

//! A colour component of 0 to 1 as a byte: truncated, the low eight bits of the 32-bit value.
u8 colorByte(f32 component)
{
	const f32 scaled = component * 255.0f;
	// Intended: wrong result: out of range values (negative, huge, not a number) reached an undefined conversion and gave any byte.
	if (!(scaled > 0.0f))
		return 0;
	if (scaled >= 4294967295.0f)
		return 255;
	return static_cast<u8>(static_cast<u32>(scaled) & 0xFF);
}
} // namespace

bool CXMeshFileLoader::warn(const c8* text)
{
	os::Printer::log(text, ELL_WARNING);
	return false;
}

bool CXMeshFileLoader::warn(const c8* text, const core::stringc& hint)
{
	os::Printer::log(text, hint.c_str(), ELL_WARNING);
	return false;
}

CXMeshFileLoader::CXMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs) {}

CXMeshFileLoader::~CXMeshFileLoader() { reset(); }

bool CXMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
	if (!fileName)
		return false;
	const size_t length = std::strlen(fileName);
	return length >= 2 && fileName[length - 2] == '.' && fileName[length - 1] == 'x';
}

bool CXMeshFileLoader::readFileIntoMemory(io::IReadFile* file)
{
	const long size = file->getSize();
	if (size < static_cast<long>(HeaderSize))
	{
		os::Printer::log("X File is too small.", ELL_WARNING);
		return false;
	}
	// One byte more than the file, holding a zero: the number readers stop there as at any non-digit.
	delete[] Data;
	Data = new c8[static_cast<size_t>(size) + 1];
	Data[size] = 0;
	if (file->read(Data, static_cast<u32>(size)) != static_cast<s32>(size))
	{
		os::Printer::log("Could not read from x file.", ELL_WARNING);
		return false;
	}
	DataEnd = Data + size;
	if (std::strncmp(Data, "xof ", 4) != 0)
	{
		os::Printer::log("Not an x file, wrong header.", ELL_WARNING);
		return false;
	}
	// Bytes 4 to 7 hold the major and minor version, which nothing uses.
	if (std::strncmp(&Data[8], "txt ", 4) == 0)
		IsBinary = false;
	else if (std::strncmp(&Data[8], "bin ", 4) == 0)
		IsBinary = true;
	else
	{
		os::Printer::log("Only uncompressed x files currently supported.", ELL_WARNING);
		return false;
	}
	ListRemaining = 0;
	if (std::strncmp(&Data[12], "0032", 4) == 0)
		FloatSize = 4;
	else if (std::strncmp(&Data[12], "0064", 4) == 0)
		FloatSize = 8;
	else
	{
		os::Printer::log("Float size not supported.", ELL_WARNING);
		return false;
	}
	Cursor = Data + HeaderSize;
	readUntilEndOfLine();
	FileFolder = stripPathFromString(file->getFileName(), true);
	return true;
}

// ---- text scanning

bool CXMeshFileLoader::isComment() const
{
	return Cursor < DataEnd && (*Cursor == '#' || (*Cursor == '/' && Cursor + 1 < DataEnd && Cursor[1] == '/'));
}

void CXMeshFileLoader::readUntilEndOfLine()
{
	if (IsBinary)
		return;
	while (Cursor < DataEnd)
	{
		const c8 c = *Cursor++;
		if (c == '\n' || c == '\r')
			return;
	}
}

void CXMeshFileLoader::findNextNoneWhiteSpace()
{
	if (IsBinary)
		return;
	for (;;)
	{
		while (Cursor < DataEnd && isWhiteSpace(*Cursor))
			++Cursor;
		if (!isComment())
			return;
		readUntilEndOfLine();
	}
}

void CXMeshFileLoader::findNextNoneWhiteSpaceNumber()
{
	if (IsBinary)
		return;
	while (Cursor < DataEnd && *Cursor != '-' && *Cursor != '.' && !isDigit(*Cursor))
	{
		if (isComment())
			readUntilEndOfLine();
		else
			++Cursor;
	}
}

// ---- tokens

core::stringc CXMeshFileLoader::getNextToken()
{
	if (IsBinary)
	{
		// Past the end, or a code cut short by it, reads as the end.
		if (DataEnd - Cursor < 2)
		{
			Cursor = DataEnd;
			return core::stringc();
		}
		const u16 code = readBinWord();
		switch (code)
		{
		case 1:
		case 2:
		{
			const u32 length = readBinDWord();
			const u32 available = static_cast<u32>(DataEnd - Cursor);
			const u32 taken = length < available ? length : available;
			core::stringc text(Cursor, taken);
			Cursor += taken;
			if (code == 2 && DataEnd - Cursor >= 2)
				Cursor += 2; // the string's terminator code
			return text;
		}
		case 3:
			readBinDWord();
			return "<integer>";
		case 5:
			Cursor += DataEnd - Cursor < 16 ? DataEnd - Cursor : 16;
			return "<guid>";
		case 6:
		case 7:
		{
			const u64 count = readBinDWord();
			const u64 bytes = count * (code == 6 ? 4u : static_cast<u64>(FloatSize));
			Cursor += bytes < static_cast<u64>(DataEnd - Cursor) ? static_cast<ptrdiff_t>(bytes) : DataEnd - Cursor;
			return code == 6 ? "<int_list>" : "<flt_list>";
		}
		default:
			return binaryTokenText(code);
		}
	}

	findNextNoneWhiteSpace();
	if (Cursor >= DataEnd)
		return core::stringc();
	if (isSingleCharacterToken(*Cursor))
		return core::stringc(Cursor++, 1);
	const c8* start = Cursor;
	while (Cursor < DataEnd && !isWhiteSpace(*Cursor) && !isSingleCharacterToken(*Cursor))
		++Cursor;
	return core::stringc(start, static_cast<u32>(Cursor - start));
}

bool CXMeshFileLoader::getNextTokenAsString(core::stringc& out)
{
	if (IsBinary)
	{
		out = getNextToken();
		return true;
	}
	findNextNoneWhiteSpace();
	if (Cursor >= DataEnd || *Cursor != '"')
		return false;
	const c8* start = ++Cursor;
	while (Cursor < DataEnd && *Cursor != '"')
		++Cursor;
	if (Cursor >= DataEnd)
		return false;
	out = core::stringc(start, static_cast<u32>(Cursor - start));
	++Cursor;
	if (Cursor >= DataEnd || *Cursor != ';')
		return false;
	++Cursor;
	return true;
}

bool CXMeshFileLoader::readHeadOfDataObject(core::stringc* outname)
{
	const core::stringc token = getNextToken();
	if (token == "{")
		return true;
	if (outname)
		*outname = token;
	return getNextToken() == "{";
}

bool CXMeshFileLoader::checkForOneFollowingSemicolons()
{
	if (IsBinary)
		return true;
	return getNextToken() == ";";
}

bool CXMeshFileLoader::checkForTwoFollowingSemicolons()
{
	if (IsBinary)
		return true;
	for (u32 k = 0; k < 2; ++k)
		if (getNextToken() != ";")
			return false;
	return true;
}

bool CXMeshFileLoader::checkForClosingBrace() { return getNextToken() == "}"; }

// ---- numbers

u16 CXMeshFileLoader::readBinWord()
{
	if (DataEnd - Cursor < 2)
	{
		Cursor = DataEnd;
		return 0;
	}
	const u16 value = io::readU16LE(reinterpret_cast<const u8*>(Cursor));
	Cursor += 2;
	return value;
}

u32 CXMeshFileLoader::readBinDWord()
{
	if (DataEnd - Cursor < 4)
	{
		Cursor = DataEnd;
		return 0;
	}
	const u32 value = io::readU32LE(reinterpret_cast<const u8*>(Cursor));
	Cursor += 4;
	return value;
}

u32 CXMeshFileLoader::readInt()
{
	if (IsBinary)
	{
		if (!ListRemaining)
		{
			// A list of integers gives its values to this many calls; any other code is a list of one.
			if (readBinWord() == 6)
				ListRemaining = readBinDWord();
			else
				ListRemaining = 1;
		}
		if (ListRemaining)
			--ListRemaining;
		return readBinDWord();
	}
	findNextNoneWhiteSpaceNumber();
	if (Cursor >= DataEnd || *Cursor == '-' || *Cursor == '.')
		return 0;
	u32 value = 0;
	for (; Cursor < DataEnd && isDigit(*Cursor); ++Cursor)
		value = value * 10 + static_cast<u32>(*Cursor - '0');
	return value;
}

f32 CXMeshFileLoader::readFloat()
{
	if (IsBinary)
	{
		if (!ListRemaining)
		{
			if (readBinWord() == 7)
				ListRemaining = readBinDWord();
			else
				ListRemaining = 1;
		}
		if (ListRemaining)
			--ListRemaining;
		if (FloatSize == 8)
		{
			if (DataEnd - Cursor < 8)
			{
				Cursor = DataEnd;
				return 0.0f;
			}
			const f64 value = io::readF64LE(reinterpret_cast<const u8*>(Cursor));
			Cursor += 8;
			return static_cast<f32>(value);
		}
		if (DataEnd - Cursor < 4)
		{
			Cursor = DataEnd;
			return 0.0f;
		}
		const f32 value = io::readF32LE(reinterpret_cast<const u8*>(Cursor));
		Cursor += 4;
		return value;
	}
	findNextNoneWhiteSpaceNumber();
	if (Cursor >= DataEnd)
		return 0.0f;
	// The data ends in a zero byte, where the number reader stops as at any other end of a number.
	f32 value = 0.0f;
	// Intended: wrong result: exponents as exporters write them (1e3, 1.5E-2, -2.5e+01) are read whole, instead of a number ending at its 'E', its '+' or an 'e' after no point as 1, 1.5 or -2.5.
	Cursor = core::readDecimalFloat(Cursor, value);
	return value;
}

bool CXMeshFileLoader::numbersFit(u64 count) const
{
	// Every number takes at least one character of text or four bytes of binary data.
	const u64 available = static_cast<u64>(DataEnd - Cursor);
	return count <= (IsBinary ? available / 4 : available);
}

bool CXMeshFileLoader::readVector2(core::vector2df& vec)
{
	vec.X = readFloat();
	vec.Y = readFloat();
	return true;
}

bool CXMeshFileLoader::readVector3(core::vector3df& vec)
{
	vec.X = readFloat();
	vec.Y = readFloat();
	vec.Z = readFloat();
	return true;
}

bool CXMeshFileLoader::readMatrix(core::matrix4& mat)
{
	for (u32 i = 0; i < 16; ++i)
		mat[i] = readFloat();
	return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGB(video::SColor& color)
{
	color.setRed(colorByte(readFloat()));
	color.setGreen(colorByte(readFloat()));
	color.setBlue(colorByte(readFloat()));
	color.setAlpha(255);
	return checkForOneFollowingSemicolons();
}

bool CXMeshFileLoader::readRGBA(video::SColor& color)
{
	color.setRed(colorByte(readFloat()));
	color.setGreen(colorByte(readFloat()));
	color.setBlue(colorByte(readFloat()));
	color.setAlpha(colorByte(readFloat()));
	return checkForOneFollowingSemicolons();
}

core::stringc CXMeshFileLoader::stripPathFromString(const core::stringc& string, bool returnPath) const
{
	const s32 slash = string.findLast('/');
	const s32 backslash = string.findLast('\\');
	const s32 separator = slash > backslash ? slash : backslash;
	if (separator < 0)
		return returnPath ? core::stringc() : string;
	if (returnPath)
		return string.subString(0, separator + 1);
	return string.subString(static_cast<u32>(separator + 1), static_cast<s32>(string.size()) - separator - 1);
}
} // namespace scene
} // namespace zaz
