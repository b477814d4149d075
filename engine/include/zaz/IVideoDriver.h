// zaz::video::IVideoDriver: the renderer interface; so far only the texture lookup by name is declared.
#ifndef ZAZ_I_VIDEO_DRIVER_H
#define ZAZ_I_VIDEO_DRIVER_H

#include "IReferenceCounted.h"
#include "ITexture.h"

namespace zaz
{
namespace video
{
class IVideoDriver : public virtual IReferenceCounted
{
public:
	//! The texture known under that file name, loaded on the first request; null when the driver
	//! has none and cannot load it. The caller does not own it: a holder grabs it.
	virtual ITexture* getTexture(const c8* name) = 0;
};
} // namespace video
} // namespace zaz

#endif
