// zaz::io::IZazXMLReader: the engine's pull parser over XML text, one node per read, and its data source.
#ifndef ZAZ_I_ZAZ_XML_READER_H
#define ZAZ_I_ZAZ_XML_READER_H

#include "IReferenceCounted.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IReadFile;

//! Text formats, as detected from a byte-order mark (source) and as the reader works (parser).
enum ETEXT_FORMAT
{
	ETF_ASCII = 0, //!< 8-bit text without a recognised mark (a UTF-8 mark is not recognised)
	ETF_UTF8,
	ETF_UTF16_BE,
	ETF_UTF16_LE,
	ETF_UTF32_BE,
	ETF_UTF32_LE
};

//! The kind of the node the last read reported.
enum EXML_NODE
{
	EXN_NONE = 0,    //!< nothing read yet
	EXN_ELEMENT,     //!< an opening tag, possibly an empty element
	EXN_ELEMENT_END, //!< a closing tag, or the end reported after an empty element
	EXN_TEXT,        //!< text between tags, entities replaced
	EXN_COMMENT,
	EXN_CDATA,
	EXN_UNKNOWN //!< a tag beginning with "<?": the declaration or a processing instruction
};

//! Where a reader loads its text from.
class IFileReadCallBack
{
public:
	virtual ~IFileReadCallBack() = default;
	//! Reads up to sizeToRead bytes; the number read, 0 on failure.
	virtual int read(void* buffer, int sizeToRead) = 0;
	//! Total size in bytes; negative on failure.
	virtual int getSize() = 0;
};

//! Reports a document node by node in the character type T (c8 or wchar_t). Pointers handed out point
//! into the reader and stay valid until the next read or the reader's destruction.
template <class T, class B>
class IZazXMLReader : public virtual B
{
public:
	//! Moves to the next node; false at the end of the document (and at every call after it).
	virtual bool read() = 0;
	virtual EXML_NODE getNodeType() const = 0;

	// ---- attributes of the last element (text, comment, CDATA and "<?" nodes keep them)

	virtual int getAttributeCount() const = 0;
	//! Null when idx is out of range.
	virtual const T* getAttributeName(int idx) const = 0;
	virtual const T* getAttributeValue(int idx) const = 0;
	//! The first attribute of that name; null when name is null or nothing matches.
	virtual const T* getAttributeValue(const T* name) const = 0;
	//! As getAttributeValue, but the empty text instead of null.
	virtual const T* getAttributeValueSafe(const T* name) const = 0;
	//! The float value converted toward zero; 0 when missing.
	virtual int getAttributeValueAsInt(const T* name) const = 0;
	virtual int getAttributeValueAsInt(int idx) const = 0;
	//! The value read by fast_atof (each character narrowed to its low 8 bits); 0 when missing.
	virtual float getAttributeValueAsFloat(const T* name) const = 0;
	virtual float getAttributeValueAsFloat(int idx) const = 0;

	// ---- the node

	//! The element name for element and element-end nodes; the text of text, comment and CDATA nodes.
	virtual const T* getNodeName() const = 0;
	virtual const T* getNodeData() const = 0;
	virtual bool isEmptyElement() const = 0;

	virtual ETEXT_FORMAT getSourceFormat() const = 0;
	virtual ETEXT_FORMAT getParserFormat() const = 0;
};

typedef IZazXMLReader<wchar_t, IReferenceCounted> IXMLReader;
typedef IZazXMLReader<c8, IReferenceCounted> IXMLReaderUTF8;

//! A wide-character reader (parser format UTF-32 LE) over the whole file; null for a null file. A file
//! that cannot be loaded still gives a reader, which reports no node. The caller drops it.
IXMLReader* createIXMLReader(IReadFile* file);

//! The same with 8-bit characters (parser format UTF-8).
IXMLReaderUTF8* createIXMLReaderUTF8(IReadFile* file);
} // namespace io
} // namespace zaz

#endif
