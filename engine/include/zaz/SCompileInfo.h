// zaz::scene::SCompileInfo: what the driver tells a batch list about a segment it made during a compile.
#ifndef ZAZ_S_COMPILE_INFO_H
#define ZAZ_S_COMPILE_INFO_H

namespace zaz
{
namespace scene
{
class IMeshBuffer;

struct SCompileInfo
{
	//! The mesh buffer the driver was drawing when it made the segment (not reference-counted).
	const IMeshBuffer* SourceBuffer = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
