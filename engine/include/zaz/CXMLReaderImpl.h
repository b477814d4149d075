// zaz::io::CXMLReaderImpl: the XML pull parser for 8-bit (c8) and wide (wchar_t) characters.
#ifndef ZAZ_C_XML_READER_IMPL_H
#define ZAZ_C_XML_READER_IMPL_H

#include "IZazXMLReader.h"
#include "zazArray.h"

#include <memory>

namespace zaz
{
namespace io
{
//! Loads the whole text at construction, detects UTF-16 and UTF-32 byte-order marks, converts the
//! text to T unit by unit (no multi-byte decoding) and then parses one node per read. An 8-bit text
//! is parsed where it lies, by either reader: only the names, values and texts handed out are
//! widened. Every scan stops at the zero that ends the text, so cut-off and hostile input never
//! reads past it.
template <class T>
class CXMLReaderImpl : public IZazXMLReader<T, IReferenceCounted>
{
public:
	//! Loads from callback (null loads nothing) and deletes it afterwards when deleteCallback is set.
	CXMLReaderImpl(IFileReadCallBack* callback, bool deleteCallback = true);

	bool read() override;
	EXML_NODE getNodeType() const override { return CurrentNodeType; }

	int getAttributeCount() const override { return static_cast<int>(Attributes.size()); }
	const T* getAttributeName(int idx) const override;
	const T* getAttributeValue(int idx) const override;
	const T* getAttributeValue(const T* name) const override;
	const T* getAttributeValueSafe(const T* name) const override;
	int getAttributeValueAsInt(const T* name) const override;
	int getAttributeValueAsInt(int idx) const override;
	float getAttributeValueAsFloat(const T* name) const override;
	float getAttributeValueAsFloat(int idx) const override;

	const T* getNodeName() const override { return NodeName.c_str(); }
	const T* getNodeData() const override { return NodeName.c_str(); }
	bool isEmptyElement() const override { return IsEmptyElement; }

	ETEXT_FORMAT getSourceFormat() const override { return SourceFormat; }
	ETEXT_FORMAT getParserFormat() const override { return TargetFormat; }

private:
	typedef core::string<T> string_type;

	struct SAttribute
	{
		string_type Name;
		string_type Value;
	};

	// ---- loading
	bool readFile(IFileReadCallBack* callback);
	void convertTextData(u32 loadedBytes);
	void useLoadBufferAsText(u32 markBytes, u32 loadedBytes);
	template <class Unit>
	void copyUnits(u32 markBytes, u32 loadedBytes, bool bigEndian);

	// ---- parsing, over the text's own characters S (8-bit, or T after conversion)
	template <class S>
	const S*& position();
	template <class S>
	const S* textStart() const;
	template <class S>
	bool readText();
	template <class S>
	bool parseCurrentNode();
	template <class S>
	bool setText(const S* start, const S* end);
	template <class S>
	void parseOpeningXMLElement();
	template <class S>
	bool parseAttribute();
	template <class S>
	void parseClosingXMLElement();
	template <class S>
	void ignoreDefinition();
	template <class S>
	void parseComment();
	template <class S>
	void parseCDATA();
	string_type replaceSpecialCharacters(const string_type& text) const;
	void createSpecialCharacterList();

	const SAttribute* getAttributeByName(const T* name) const;
	template <class S>
	static bool isWhiteSpace(S c)
	{
		return c == ' ' || c == '\t' || c == '\n' || c == '\r';
	}

	//! The loaded bytes, stored as wchar_t so that a UTF-32 text can be used in place.
	std::unique_ptr<wchar_t[]> LoadBuffer;
	//! The converted text when the source width differs from T and the source is not 8-bit.
	std::unique_ptr<T[]> ConvertedText;
	//! Read position and start of a text held as T (null while the text is held as bytes).
	const T* Position = nullptr;
	const T* TextBegin = nullptr;
	//! Read position and start of an 8-bit text the wide reader parses without converting it.
	const c8* BytePosition = nullptr;
	const c8* ByteTextBegin = nullptr;
	//! Characters from the text start to the end of the buffer, in whichever width it is held.
	u32 TextSize = 0;
	EXML_NODE CurrentNodeType = EXN_NONE;
	ETEXT_FORMAT SourceFormat = ETF_ASCII;
	ETEXT_FORMAT TargetFormat;
	string_type NodeName;
	string_type EmptyString;
	bool IsEmptyElement = false;
	//! Each entry is the replacement character followed by the entity's name and ';'.
	core::array<string_type> SpecialCharacters;
	core::array<SAttribute> Attributes;
};
} // namespace io
} // namespace zaz

#endif
