// zaz::collada::CResFileReader: the stream loader's byte source over an engine read file.
#ifndef ZAZ_C_RES_FILE_READER_H
#define ZAZ_C_RES_FILE_READER_H

#include "collada/FileReader.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace collada
{
//! Forwards to the read file, which it does not grab: it lives for one load only.
class CResFileReader : public res::FileReader
{
public:
	explicit CResFileReader(io::IReadFile* file) : m_pFile(file) {}

	s32 read(void* buffer, u32 length) override;
	bool seek(long position, bool relative) override;
	long getSize() override;

private:
	io::IReadFile* m_pFile;
};
} // namespace collada
} // namespace zaz

#endif
