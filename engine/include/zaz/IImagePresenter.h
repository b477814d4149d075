// zaz::video::IImagePresenter: a window that can show a software image.
#ifndef ZAZ_I_IMAGE_PRESENTER_H
#define ZAZ_I_IMAGE_PRESENTER_H

#include "rect.h"
#include "zazTypes.h"

namespace zaz
{
namespace video
{
class IImage;

class IImagePresenter
{
public:
	virtual ~IImagePresenter() = default;

	//! Shows the source rectangle of the image (all of it for null) in the window; true on success.
	virtual bool present(IImage* surface, void* windowId = nullptr, core::rect<s32>* source = nullptr) = 0;
};
} // namespace video
} // namespace zaz

#endif
