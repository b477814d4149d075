// An image record of a binary scene file with the driver texture its file fetched for it.
#include "collada/CImage.h"

#include "collada/CResFile.h"

namespace zaz
{
namespace collada
{
CImage::CImage(const CColladaDatabase& collada, const SImage* image)
	: IObject(image->id.c_str(), collada)
	, m_pTexture(collada.getResFile() ? collada.getResFile()->getTexture(image, 0) : nullptr)
	, m_Image(image)
{
}

video::ITexture* CImage::getFrameTexture() const
{
	video::ITexture* frame =
	    m_Frame > 0 && Collada.getResFile() ? Collada.getResFile()->getTexture(m_Image, u32(m_Frame)) : nullptr;
	return frame ? frame : m_pTexture;
}
} // namespace collada
} // namespace zaz
