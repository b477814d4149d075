// zaz::collada::CImage: an image record of a binary scene file with its driver texture.
#ifndef ZAZ_C_COLLADA_IMAGE_H
#define ZAZ_C_COLLADA_IMAGE_H

#include "IReferenceCounted.h"
#include "collada/IObject.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace collada
{
struct SImage;

class CImage : public virtual IReferenceCounted, public IObject
{
public:
	//! image must be a record of collada's file.
	CImage(const CColladaDatabase& collada, const SImage* image);

	//! The texture of frame m_Frame, or the first frame's when the file has none for it.
	video::ITexture* getFrameTexture() const;

	//! The image's texture (for an image list, its first frame's); not grabbed: the file holds it.
	video::ITexture* m_pTexture = nullptr;
	const SImage* m_Image;
	//! The frame of an image list shown now; animation tracks write it.
	s32 m_Frame = 0;
};
} // namespace collada
} // namespace zaz

#endif
