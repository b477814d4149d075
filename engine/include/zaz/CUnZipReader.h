// zaz::io::CUnZipReader: the folder archive, serving files by their names under a base folder on disk.
#ifndef ZAZ_C_UN_ZIP_READER_H
#define ZAZ_C_UN_ZIP_READER_H

#include "CZipReader.h"

namespace zaz
{
namespace io
{
//! Lists nothing: every request opens the disk anew, so later changes to the folder are seen at once.
//! Names are used as asked: the case and path flags are kept but not applied, and nothing is normalised.
class CUnZipReader : public CZipReader
{
public:
	//! The base folder is folder with '/' appended unless it ends in '/' or '\'; empty gives "/".
	CUnZipReader(const c8* folder, bool ignoreCase, bool ignorePaths);

	//! The file base folder + name as a read file owned by the caller, or null.
	IReadFile* openFile(const c8* name) override;

	//! 1 when the file can be opened, else -1 (not an index).
	s32 findFile(const c8* name);

private:
	core::stringc Base;
};
} // namespace io
} // namespace zaz

#endif
