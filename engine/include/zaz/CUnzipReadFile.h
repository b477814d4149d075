// zaz::io::CUnzipReadFile: a disk file opened by a folder archive, named as it was asked for.
#ifndef ZAZ_C_UNZIP_READ_FILE_H
#define ZAZ_C_UNZIP_READ_FILE_H

#include "CReadFile.h"

namespace zaz
{
namespace io
{
class CUnzipReadFile : public CReadFile
{
public:
	//! Opens diskName as CReadFile does; getFileName reports askedName.
	CUnzipReadFile(const c8* diskName, const c8* askedName) : CReadFile(diskName), m_askedName(askedName) {}

	const c8* getFileName() const override { return m_askedName.c_str(); }

private:
	core::stringc m_askedName;
};
} // namespace io
} // namespace zaz

#endif
