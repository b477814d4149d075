// zaz::io::CZazXMLFileReadCallBack: lets an XML reader load its text from an engine read file.
#ifndef ZAZ_C_ZAZ_XML_FILE_READ_CALL_BACK_H
#define ZAZ_C_ZAZ_XML_FILE_READ_CALL_BACK_H

#include "IReadFile.h"
#include "IZazXMLReader.h"

#include <climits>

namespace zaz
{
namespace io
{
class CZazXMLFileReadCallBack : public IFileReadCallBack
{
public:
	explicit CZazXMLFileReadCallBack(IReadFile* file) : File(file) { File->grab(); }
	~CZazXMLFileReadCallBack() override { File->drop(); }

	int read(void* buffer, int sizeToRead) override
	{
		return sizeToRead > 0 ? File->read(buffer, static_cast<u32>(sizeToRead)) : 0;
	}

	// Intended: wrong result: a file too large for the reader's int sizes had its size cut and was read in part; it counts as unreadable.
	int getSize() override
	{
		const long size = File->getSize();
		return size > INT_MAX ? -1 : static_cast<int>(size);
	}

private:
	IReadFile* File;
};
} // namespace io
} // namespace zaz

#endif
