// zaz::scene::E_HARDWARE_MAPPING and E_BUFFER_TYPE: hardware-buffer hints and the arrays of a mesh buffer.
#ifndef ZAZ_E_HARDWARE_BUFFER_FLAGS_H
#define ZAZ_E_HARDWARE_BUFFER_FLAGS_H

namespace zaz
{
namespace scene
{
//! Hints for the driver; it considers a hardware buffer only when a hint is other than EHM_NEVER.
enum E_HARDWARE_MAPPING
{
	EHM_NEVER = 0,
	EHM_STATIC,
	EHM_DYNAMIC,
	EHM_STREAM
};

//! The arrays of a mesh buffer an operation applies to; any other value selects neither.
enum E_BUFFER_TYPE
{
	EBT_NONE = 0,
	EBT_VERTEX = 1,
	EBT_INDEX = 2,
	EBT_VERTEX_AND_INDEX = 3
};
} // namespace scene
} // namespace zaz

#endif
