// The buttons a message box shows, combined with bitwise or.
#ifndef ZAZ_E_MESSAGE_BOX_FLAGS_H
#define ZAZ_E_MESSAGE_BOX_FLAGS_H

namespace zaz
{
namespace gui
{
enum EGUI_MESSAGE_BOX_FLAG
{
	EGMBF_OK = 0x1,
	EGMBF_CANCEL = 0x2,
	EGMBF_YES = 0x4,
	EGMBF_NO = 0x8,
	EGMBF_FORCE_32BIT = 0x7fffffff
};
} // namespace gui
} // namespace zaz

#endif
