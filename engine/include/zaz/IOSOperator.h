// zaz::IOSOperator: operating-system services for the GUI; nothing on this platform provides one.
#ifndef ZAZ_I_OS_OPERATOR_H
#define ZAZ_I_OS_OPERATOR_H

#include "IReferenceCounted.h"

namespace zaz
{
//! The device hands out a null operator; the GUI environment accepts one.
class IOSOperator : public virtual IReferenceCounted
{
};
} // namespace zaz

#endif
