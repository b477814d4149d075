// zaz::IOSOperator: operating-system services for the GUI; nothing on this platform provides one.
#ifndef ZAZ_I_OS_OPERATOR_H
#define ZAZ_I_OS_OPERATOR_H

#include "IReferenceCounted.h"
#include "zazTypes.h"

namespace zaz
{
//! The device hands out a null operator; the GUI environment accepts one, and the edit box copies and
//! pastes through it.
class IOSOperator : public virtual IReferenceCounted
{
public:
	//! Puts 8-bit text on the clipboard.
	virtual void setClipboardText(const c8* text) = 0;
	//! The clipboard's text, or null when it holds none; valid until the next clipboard call.
	virtual const c8* getClipboardText() const = 0;
};
} // namespace zaz

#endif
