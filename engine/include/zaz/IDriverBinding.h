// zaz::video::IDriverBinding: driver data attached to a mesh buffer and deleted with it.
#ifndef ZAZ_I_DRIVER_BINDING_H
#define ZAZ_I_DRIVER_BINDING_H

#include "EDriverTypes.h"

namespace zaz
{
namespace video
{
//! The driver creates a binding when it first draws a buffer and keeps its per-buffer state there
//! (static-batch location, process buffer). The buffer owns it: it calls onDelete when its last
//! reference goes, while the buffer is still whole, and deletes the binding when it is destroyed.
class IDriverBinding
{
public:
	virtual ~IDriverBinding() = default;
	//! The driver family that made the binding.
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	//! The owning buffer is about to be destroyed.
	virtual void onDelete() {}
};
} // namespace video
} // namespace zaz

#endif
