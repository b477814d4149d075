// XML pull parser: loading with byte-order-mark detection, unit conversion, node parsing, entities.
#include "CXMLReaderImpl.h"

#include "CZazXMLFileReadCallBack.h"
#include "fast_atof.h"
#include "towardZero.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace zaz
{
namespace io
{
namespace
{
//! Zero bytes kept after the loaded data: at least one whole zero unit of any width follows the
//! data however it is cut, so every scan finds the end of the text.
const u32 ZeroPadding = 8;

//! The unit of width bytes at data, in the given byte order.
u32 readUnit(const u8* data, u32 width, bool bigEndian)
{
	u32 unit = 0;
	for (u32 i = 0; i < width; ++i)
		unit |= static_cast<u32>(data[bigEndian ? width - 1 - i : i]) << (8 * i);
	return unit;
}

} // namespace

template <class T>
CXMLReaderImpl<T>::CXMLReaderImpl(IFileReadCallBack* callback, bool deleteCallback)
    : TargetFormat(sizeof(T) == 1 ? ETF_UTF8 : ETF_UTF32_LE)
{
	if (!callback)
		return;
	readFile(callback);
	if (deleteCallback)
		delete callback;
	createSpecialCharacterList();
	Position = TextBegin;
	BytePosition = ByteTextBegin;
}

// ---- loading

template <class T>
bool CXMLReaderImpl<T>::readFile(IFileReadCallBack* callback)
{
	const int size = callback->getSize();
	if (size < 0)
		return false;
	const size_t units = (static_cast<size_t>(size) + ZeroPadding + 3) / 4;
	// Only the bytes the file does not fill are zeroed: they end the text.
	LoadBuffer.reset(new (std::nothrow) wchar_t[units]);
	if (!LoadBuffer)
		return false;
	u8* bytes = reinterpret_cast<u8*>(LoadBuffer.get());
	const int read = callback->read(bytes, size);
	if (read <= 0)
	{
		LoadBuffer.reset();
		return false;
	}
	memset(bytes + read, 0, units * 4 - static_cast<size_t>(read));
	convertTextData(static_cast<u32>(units * 4));
	return true;
}

template <class T>
void CXMLReaderImpl<T>::convertTextData(u32 loadedBytes)
{
	const u8* b = reinterpret_cast<const u8*>(LoadBuffer.get());
	if (b[0] == 0x00 && b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF)
		SourceFormat = ETF_UTF32_BE;
	else if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0x00 && b[3] == 0x00)
		SourceFormat = ETF_UTF32_LE;
	else if (b[0] == 0xFE && b[1] == 0xFF)
		SourceFormat = ETF_UTF16_BE;
	else if (b[0] == 0xFF && b[1] == 0xFE)
		SourceFormat = ETF_UTF16_LE;
	else
		SourceFormat = ETF_ASCII;

	switch (SourceFormat)
	{
	case ETF_UTF32_BE:
	case ETF_UTF32_LE:
		if constexpr (sizeof(T) == 4)
			useLoadBufferAsText(4, loadedBytes);
		else
			copyUnits<u32>(4, loadedBytes, SourceFormat == ETF_UTF32_BE);
		break;
	case ETF_UTF16_BE:
	case ETF_UTF16_LE:
		copyUnits<u16>(2, loadedBytes, SourceFormat == ETF_UTF16_BE);
		break;
	default:
		useLoadBufferAsText(0, loadedBytes);
		break;
	}
}

//! The source already has T's width, or is 8-bit: the text is the load buffer after the mark, each
//! unit put into the host's byte order in place. The wide reader parses an 8-bit text as it lies and
//! widens only what it hands out, each byte as a signed 8-bit value (as the engine's strings do).
template <class T>
void CXMLReaderImpl<T>::useLoadBufferAsText(u32 markBytes, u32 loadedBytes)
{
	u8* bytes = reinterpret_cast<u8*>(LoadBuffer.get());
	if (sizeof(T) != 1 && markBytes == 0)
	{
		ByteTextBegin = reinterpret_cast<const c8*>(bytes);
		TextSize = loadedBytes;
		return;
	}
	T* text = reinterpret_cast<T*>(bytes + markBytes);
	TextSize = (loadedBytes - markBytes) / sizeof(T);
	if constexpr (sizeof(T) == 4)
	{
		const bool bigEndian = SourceFormat == ETF_UTF32_BE;
		for (u32 i = 0; i < TextSize; ++i)
			text[i] = static_cast<T>(readUnit(bytes + markBytes + 4 * i, 4, bigEndian));
	}
	TextBegin = text;
}

template <class T>
template <class Unit>
void CXMLReaderImpl<T>::copyUnits(u32 markBytes, u32 loadedBytes, bool bigEndian)
{
	const u8* bytes = reinterpret_cast<const u8*>(LoadBuffer.get()) + markBytes;
	const u32 count = (loadedBytes - markBytes) / sizeof(Unit);
	ConvertedText.reset(new (std::nothrow) T[count]);
	if (ConvertedText)
	{
		for (u32 i = 0; i < count; ++i)
			ConvertedText[i] = static_cast<T>(readUnit(bytes + i * sizeof(Unit), sizeof(Unit), bigEndian));
		TextBegin = ConvertedText.get();
		TextSize = count;
	}
	LoadBuffer.reset();
}

// ---- reading

template <class T>
bool CXMLReaderImpl<T>::read()
{
	if (IsEmptyElement)
	{
		CurrentNodeType = EXN_ELEMENT_END;
		Attributes.set_used(0);
		IsEmptyElement = false;
		return true;
	}
	if constexpr (sizeof(T) != 1)
	{
		if (ByteTextBegin)
			return readText<c8>();
	}
	return readText<T>();
}

template <class T>
template <class S>
const S*& CXMLReaderImpl<T>::position()
{
	if constexpr (std::is_same<S, T>::value)
		return Position;
	else
		return BytePosition;
}

template <class T>
template <class S>
const S* CXMLReaderImpl<T>::textStart() const
{
	if constexpr (std::is_same<S, T>::value)
		return TextBegin;
	else
		return ByteTextBegin;
}

template <class T>
template <class S>
bool CXMLReaderImpl<T>::readText()
{
	const S* P = position<S>();
	if (!P || static_cast<u32>(P - textStart<S>()) + 1 >= TextSize || *P == 0)
		return false;
	return parseCurrentNode<S>();
}

template <class T>
template <class S>
bool CXMLReaderImpl<T>::parseCurrentNode()
{
	const S*& P = position<S>();
	const S* start = P;
	while (*P != '<' && *P)
		++P;
	if (!*P)
		return false;
	if (P != start && setText<S>(start, P))
		return true;

	++P;
	switch (*P)
	{
	case '/':
		parseClosingXMLElement<S>();
		break;
	case '?':
		ignoreDefinition<S>();
		break;
	case '!':
		if (P[1] == '[')
			parseCDATA<S>();
		else
			parseComment<S>();
		break;
	default:
		parseOpeningXMLElement<S>();
		break;
	}
	return true;
}

//! Fewer than three characters of pure white space between tags are layout, not text.
template <class T>
template <class S>
bool CXMLReaderImpl<T>::setText(const S* start, const S* end)
{
	if (end - start < 3)
	{
		const S* p = start;
		while (p != end && isWhiteSpace(*p))
			++p;
		if (p == end)
			return false;
	}
	NodeName = replaceSpecialCharacters(string_type(start, static_cast<u32>(end - start)));
	CurrentNodeType = EXN_TEXT;
	return true;
}

template <class T>
template <class S>
void CXMLReaderImpl<T>::parseOpeningXMLElement()
{
	const S*& P = position<S>();
	CurrentNodeType = EXN_ELEMENT;
	IsEmptyElement = false;
	Attributes.set_used(0);

	const S* startName = P;
	while (*P && *P != '>' && !isWhiteSpace(*P))
		++P;
	const S* endName = P;

	while (*P && *P != '>')
	{
		if (isWhiteSpace(*P))
			++P;
		else if (*P == '/')
		{
			++P;
			IsEmptyElement = true;
			break;
		}
		else if (!parseAttribute<S>())
			return; // cut off inside an attribute: the previous name stays, the position on the end
	}

	if (endName > startName && endName[-1] == '/')
	{
		IsEmptyElement = true;
		--endName;
	}
	NodeName = string_type(startName, static_cast<u32>(endName - startName));
	if (*P)
		++P;
}

//! Reads name="value" (blanks around '=' and either quote accepted); false when the text ends first.
template <class T>
template <class S>
bool CXMLReaderImpl<T>::parseAttribute()
{
	const S*& P = position<S>();
	const S* nameBegin = P;
	while (*P && !isWhiteSpace(*P) && *P != '=')
		++P;
	if (!*P)
		return false;
	const S* nameEnd = P;
	++P;
	while (*P && *P != '"' && *P != '\'')
		++P;
	if (!*P)
		return false;
	const S quote = *P++;
	const S* valueBegin = P;
	while (*P && *P != quote)
		++P;
	if (!*P)
		return false;
	const S* valueEnd = P++;

	SAttribute attribute;
	attribute.Name = string_type(nameBegin, static_cast<u32>(nameEnd - nameBegin));
	attribute.Value = replaceSpecialCharacters(string_type(valueBegin, static_cast<u32>(valueEnd - valueBegin)));
	Attributes.push_back(attribute);
	return true;
}

//! The name is everything up to '>', blanks included.
template <class T>
template <class S>
void CXMLReaderImpl<T>::parseClosingXMLElement()
{
	const S*& P = position<S>();
	CurrentNodeType = EXN_ELEMENT_END;
	IsEmptyElement = false;
	Attributes.set_used(0);
	++P;
	const S* nameBegin = P;
	while (*P && *P != '>')
		++P;
	NodeName = string_type(nameBegin, static_cast<u32>(P - nameBegin));
	if (*P)
		++P;
}

template <class T>
template <class S>
void CXMLReaderImpl<T>::ignoreDefinition()
{
	const S*& P = position<S>();
	CurrentNodeType = EXN_UNKNOWN;
	while (*P && *P != '>')
		++P;
	if (*P)
		++P;
}

//! Angle brackets inside a comment must balance. The text lies between "<!--" and "-->"; the dashes
//! are not checked.
// A tag too short to hold both gives an empty text rather than a negative length.
template <class T>
template <class S>
void CXMLReaderImpl<T>::parseComment()
{
	const S*& P = position<S>();
	CurrentNodeType = EXN_COMMENT;
	const S* tagBegin = P - 1;
	++P;
	int depth = 1;
	while (*P && depth)
	{
		if (*P == '>')
			--depth;
		else if (*P == '<')
			++depth;
		++P;
	}
	const S* textEnd = depth ? P : P - 3;
	const S* textBegin = P - tagBegin >= 4 ? tagBegin + 4 : P;
	NodeName = textEnd > textBegin ? string_type(textBegin, static_cast<u32>(textEnd - textBegin)) : string_type();
}

//! Data runs from nine characters after '<' (the six after "<![" are not compared) to the first "]]>".
//! Without one, or with the opening itself cut off, the data is empty and the position rests on the end.
template <class T>
template <class S>
void CXMLReaderImpl<T>::parseCDATA()
{
	const S*& P = position<S>();
	CurrentNodeType = EXN_CDATA;
	for (int i = 1; i < 8; ++i)
	{
		if (!P[i])
		{
			P += i;
			NodeName = string_type();
			return;
		}
	}
	const S* dataBegin = P + 8;
	for (const S* p = dataBegin; *p; ++p)
	{
		// Intended: crash: a terminator overlapping the opening ("<![xyz]]]>") gave the data a negative
		// length; the two ']' must lie inside the data.
		if (*p == '>' && p - dataBegin >= 2 && p[-1] == ']' && p[-2] == ']')
		{
			NodeName = string_type(dataBegin, static_cast<u32>(p - 2 - dataBegin));
			P = p + 1;
			return;
		}
	}
	NodeName = string_type();
	P = dataBegin;
	while (*P)
		++P;
}

// ---- entities

template <class T>
void CXMLReaderImpl<T>::createSpecialCharacterList()
{
	static const c8* const entities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;"};
	for (const c8* entity : entities)
		SpecialCharacters.push_back(string_type(entity));
}

//! Replaces the five predefined entities, case-sensitive, without scanning replaced text again;
//! every other '&' stays as written.
template <class T>
typename CXMLReaderImpl<T>::string_type CXMLReaderImpl<T>::replaceSpecialCharacters(const string_type& text) const
{
	s32 pos = text.findFirst('&');
	if (pos == -1)
		return text;

	const s32 size = static_cast<s32>(text.size());
	string_type result;
	// Reserved once: grown append by append, a text of many entities would be copied again at each one.
	result.reserve(text.size() + 1);
	s32 copied = 0;
	while (pos != -1 && pos < size - 2)
	{
		s32 matched = -1;
		for (u32 i = 0; i < SpecialCharacters.size() && matched == -1; ++i)
		{
			const string_type& entity = SpecialCharacters[i];
			const s32 nameLength = static_cast<s32>(entity.size()) - 1;
			if (pos + 1 + nameLength > size)
				continue;
			s32 k = 0;
			while (k < nameLength && text[static_cast<u32>(pos + 1 + k)] == entity[static_cast<u32>(k + 1)])
				++k;
			if (k == nameLength)
				matched = static_cast<s32>(i);
		}
		if (matched != -1)
		{
			const string_type& entity = SpecialCharacters[static_cast<u32>(matched)];
			result.append(text.subString(static_cast<u32>(copied), pos - copied));
			result.append(entity[0]);
			pos += static_cast<s32>(entity.size());
		}
		else
		{
			result.append(text.subString(static_cast<u32>(copied), pos - copied + 1));
			pos += 1;
		}
		copied = pos;
		pos = text.findNext('&', static_cast<u32>(pos));
	}
	if (copied < size)
		result.append(text.subString(static_cast<u32>(copied), size - copied));
	return result;
}

// ---- attributes

template <class T>
const typename CXMLReaderImpl<T>::SAttribute* CXMLReaderImpl<T>::getAttributeByName(const T* name) const
{
	if (!name)
		return nullptr;
	for (u32 i = 0; i < Attributes.size(); ++i)
		if (Attributes[i].Name == name)
			return &Attributes[i];
	return nullptr;
}

template <class T>
const T* CXMLReaderImpl<T>::getAttributeName(int idx) const
{
	if (idx < 0 || idx >= getAttributeCount())
		return nullptr;
	return Attributes[static_cast<u32>(idx)].Name.c_str();
}

template <class T>
const T* CXMLReaderImpl<T>::getAttributeValue(int idx) const
{
	if (idx < 0 || idx >= getAttributeCount())
		return nullptr;
	return Attributes[static_cast<u32>(idx)].Value.c_str();
}

template <class T>
const T* CXMLReaderImpl<T>::getAttributeValue(const T* name) const
{
	const SAttribute* attribute = getAttributeByName(name);
	return attribute ? attribute->Value.c_str() : nullptr;
}

template <class T>
const T* CXMLReaderImpl<T>::getAttributeValueSafe(const T* name) const
{
	const SAttribute* attribute = getAttributeByName(name);
	return attribute ? attribute->Value.c_str() : EmptyString.c_str();
}

template <class T>
float CXMLReaderImpl<T>::getAttributeValueAsFloat(const T* name) const
{
	const T* value = getAttributeValue(name);
	return value ? core::fast_atof(core::stringc(value).c_str()) : 0.f;
}

template <class T>
float CXMLReaderImpl<T>::getAttributeValueAsFloat(int idx) const
{
	const T* value = getAttributeValue(idx);
	return value ? core::fast_atof(core::stringc(value).c_str()) : 0.f;
}

template <class T>
int CXMLReaderImpl<T>::getAttributeValueAsInt(const T* name) const
{
	return towardZero(getAttributeValueAsFloat(name));
}

template <class T>
int CXMLReaderImpl<T>::getAttributeValueAsInt(int idx) const
{
	return towardZero(getAttributeValueAsFloat(idx));
}

template class CXMLReaderImpl<c8>;
template class CXMLReaderImpl<wchar_t>;

// ---- creation

IXMLReader* createIXMLReader(IReadFile* file)
{
	if (!file)
		return nullptr;
	return new CXMLReaderImpl<wchar_t>(new CZazXMLFileReadCallBack(file), true);
}

IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file)
{
	if (!file)
		return nullptr;
	return new CXMLReaderImpl<c8>(new CZazXMLFileReadCallBack(file), true);
}
} // namespace io
} // namespace zaz
