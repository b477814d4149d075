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
} // namespace collada
} // namespace zaz
