// Texture reference and texture matrix ownership of zaz::video::SMaterialLayer.
#include "SMaterialLayer.h"

namespace zaz
{
namespace video
{
// Keeps a counted reference to a texture and a privately owned texture matrix that stays null
// until one is needed. Assignment copies matrix values, not the pointer, so each destructor
// deletes its own.
SMaterialLayer& SMaterialLayer::operator=(const SMaterialLayer& other)
{
	setTexture(other.Texture);
	if (!other.TextureMatrix)
	{
		delete TextureMatrix;
		TextureMatrix = nullptr;
	}
	else if (TextureMatrix != other.TextureMatrix)
		setTextureMatrix(*other.TextureMatrix);
	return *this;
}

SMaterialLayer::~SMaterialLayer()
{
	delete TextureMatrix;
	if (Texture)
		Texture->drop();
}

void SMaterialLayer::setTexture(ITexture* texture)
{
	// Grabbing before dropping keeps the texture alive when the same one is set again and this
	// layer holds the last reference.
	if (texture)
		texture->grab();
	if (Texture)
		Texture->drop();
	Texture = texture;
}

core::matrix4& SMaterialLayer::getTextureMatrix()
{
	if (!TextureMatrix)
		TextureMatrix = new core::matrix4(core::matrix4::EM4CONST_IDENTITY);
	return *TextureMatrix;
}

const core::matrix4& SMaterialLayer::getTextureMatrix() const
{
	// Reading through a const layer allocates nothing: a null matrix reads as the shared identity.
	return TextureMatrix ? *TextureMatrix : core::IdentityMatrix;
}

void SMaterialLayer::setTextureMatrix(const core::matrix4& matrix)
{
	if (TextureMatrix)
		*TextureMatrix = matrix;
	else
		TextureMatrix = new core::matrix4(matrix);
}

bool SMaterialLayer::textureMatrixMatches(const SMaterialLayer& other) const
{
	const core::matrix4* a = TextureMatrix;
	const core::matrix4* b = other.TextureMatrix;
	if (a == b || !a || !b)
		return true;
	if (a->getDefinitelyIdentityMatrix() && b->getDefinitelyIdentityMatrix())
		return true;
	for (int i = 0; i < 16; ++i)
		if (a->M[i] != b->M[i])
			return false;
	return true;
}
} // namespace video
} // namespace zaz
