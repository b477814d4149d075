// The billboard text node: glyph quads built from the font's sprite bank, laid out facing the camera.
#include "CBillboardTextSceneNode.h"

#include "CMeshBuffer.h"
#include "ICameraSceneNode.h"
#include "IGUIFontBitmap.h"
#include "IGUISpriteBank.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SMesh.h"
#include "osPrinter.h"

#include <initializer_list>

namespace zaz
{
namespace scene
{
namespace
{
// The buffers in Mesh are created by the constructor as this type, which is what makes the
// static_casts in the other methods valid.
typedef CMeshBuffer<video::S3DVertex> CQuadBuffer;

core::vector3df normalisedUnlessZero(const core::vector3df& v)
{
	const f32 length = v.getLength();
	return length != 0.0f ? v / length : v;
}

core::dimension2df withoutZeroSides(const core::dimension2df& size)
{
	return core::dimension2df(size.Width == 0.0f ? 1.0f : size.Width, size.Height == 0.0f ? 1.0f : size.Height);
}

//! The most vertices a buffer with 16-bit indices can address.
const u32 MAX_VERTICES = 65536;
} // namespace

// Builds one empty mesh buffer per texture page of the font, so that a buffer's index equals the
// texture index of the glyphs it holds. With an unsupported font no mesh is created, and the other
// methods test for that.
CBillboardTextSceneNode::CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text,
                                                 const core::vector3df& position, const core::dimension2df& size,
                                                 video::SColor colorTop, video::SColor colorBottom)
    : ITextSceneNode(id, position), ColorTop(colorTop), ColorBottom(colorBottom)
{
	Material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	Material.setMaterialTypeParam(0, 1.0f / 255.0f);
	Material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	Material.setFlag(video::EMF_LIGHTING, false);
	Material.setFlag(video::EMF_ZBUFFER, true);
	Material.setFlag(video::EMF_ZWRITE_ENABLE, false);

	gui::IGUISpriteBank* bank = nullptr;
	if (font && font->getType() == gui::EGFT_BITMAP)
		Font = dynamic_cast<gui::IGUIFontBitmap*>(font);
	if (Font)
	{
		Font->grab();
		bank = Font->getSpriteBank();
		Mesh = new SMesh();
		for (u32 page = 0; bank && page < bank->getTextureCount(); ++page)
		{
			CQuadBuffer* buffer = new CQuadBuffer();
			// The buffer takes a copy, so the flags above have to be set first. Drawing uses these
			// copies and not the node's own material.
			buffer->Material = Material;
			buffer->Material.setTexture(0, bank->getTexture(page));
			Mesh->addMeshBuffer(buffer);
			// The mesh keeps its own reference, so the one from new is given up here.
			buffer->drop();
		}
	}
	else
		os::Printer::log("Sorry, CBillboardTextSceneNode does not support this font type", ELL_INFORMATION);
	// Needs the font, the buffers and both colours in place, since it creates the coloured quads
	// at once. Size plays no part until layOut.
	setText(text);
	Size = withoutZeroSides(size);
	setAutomaticCulling(EAC_BOX);
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
	if (Font)
		Font->drop();
	if (Mesh)
		Mesh->drop();
}

// Rebuilds the quads and the symbol list from scratch. Only texture coordinates, colours and
// indices are final here; positions and normals are filled in by layOut when the node is
// registered.
void CBillboardTextSceneNode::setText(const wchar_t* text)
{
	Text = text;
	Symbol.clear();
	if (!Mesh)
		return;
	for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b)
	{
		CQuadBuffer* buffer = static_cast<CQuadBuffer*>(Mesh->getMeshBuffer(b));
		// The buffers are emptied but kept, which preserves the match between buffer index and
		// texture page.
		buffer->Vertices.clear();
		buffer->Indices.clear();
	}
	gui::IGUISpriteBank* bank = Font ? Font->getSpriteBank() : nullptr;
	if (!bank)
		return;
	const core::array<core::rect<s32>>& rectangles = bank->getPositions();
	const core::array<gui::SGUISprite>& sprites = bank->getSprites();

	for (u32 i = 0; i < Text.size(); ++i)
	{
		const u32 spriteNumber = Font->getSpriteNoFromChar(&Text[i]);
		// Intended: crash: a glyph the sprite bank cannot give (no sprite, frame, page, rectangle or texture size, or past 16-bit indices) gets no quad instead of a read outside the bank or a division by a zero size.
		if (spriteNumber >= sprites.size() || sprites[spriteNumber].Frames.empty())
			continue;
		// Only the first frame of a sprite is used, so animated sprites show as still glyphs.
		const gui::SGUISpriteFrame& frame = sprites[spriteNumber].Frames[0];
		const video::ITexture* texture = bank->getTexture(frame.TextureIndex);
		if (frame.TextureIndex >= Mesh->getMeshBufferCount() || frame.RectIndex >= rectangles.size() || !texture ||
		    texture->getSize().Width <= 0 || texture->getSize().Height <= 0)
			continue;
		CQuadBuffer* buffer = static_cast<CQuadBuffer*>(Mesh->getMeshBuffer(frame.TextureIndex));
		const u32 first = buffer->Vertices.size();
		// With 65532 vertices present the quad still fits, as its last index is 65535. One more
		// quad would wrap in the u16 cast below. The limit applies per page, at 16384 glyphs.
		if (first + 4 > MAX_VERTICES)
			continue;

		const core::rect<s32>& r = rectangles[frame.RectIndex];
		const f32 w = f32(texture->getSize().Width), h = f32(texture->getSize().Height);
		// The texel edges of the glyph's rectangle, whose lower right corner lies outside it.
		// Intended: wrong result: half a texel beyond them showed a column and a row of the neighbouring glyphs of the engine's own font.
		const f32 right = f32(r.LowerRightCorner.X) / w, bottom = f32(r.LowerRightCorner.Y) / h;
		const f32 top = f32(r.UpperLeftCorner.Y) / h, left = f32(r.UpperLeftCorner.X) / w;
		const core::vector3df origin(0, 0, 0);
		// Bottom right, top right, top left, bottom left: the same order as the corners in layOut
		// and the modulo test in setColor.
		buffer->Vertices.push_back(video::S3DVertex(origin, origin, ColorBottom, core::vector2d<f32>(right, bottom)));
		buffer->Vertices.push_back(video::S3DVertex(origin, origin, ColorTop, core::vector2d<f32>(right, top)));
		buffer->Vertices.push_back(video::S3DVertex(origin, origin, ColorTop, core::vector2d<f32>(left, top)));
		buffer->Vertices.push_back(video::S3DVertex(origin, origin, ColorBottom, core::vector2d<f32>(left, bottom)));
		const u32 firstIndex = buffer->Indices.size();
		// Two triangles share the diagonal from corner 0 to corner 2. The second quad of a buffer,
		// with first = 4, gets 4, 6, 5, 4, 7, 6.
		for (u32 k : {0u, 2u, 1u, 0u, 3u, 2u})
			buffer->Indices.push_back(u16(first + k));

		const f32 kerning = f32(Font->getKerningWidth(&Text[i], i > 0 ? &Text[i - 1] : nullptr));
		// Records which buffer and which vertices belong to the glyph, so that layOut can find its
		// quad. A skipped character has no entry and therefore takes up no width in the line.
		Symbol.push_back(SSymbolInfo{frame.TextureIndex, f32(r.getWidth()), kerning, firstIndex, first});
	}
}

void CBillboardTextSceneNode::setSize(const core::dimension2df& size)
{
	Size = withoutZeroSides(size);
}

void CBillboardTextSceneNode::setColor(const video::SColor& overall)
{
	for (u32 b = 0; Mesh && b < Mesh->getMeshBufferCount(); ++b)
	{
		CQuadBuffer* buffer = static_cast<CQuadBuffer*>(Mesh->getMeshBuffer(b));
		for (u32 v = 0; v < buffer->Vertices.size(); ++v)
			buffer->Vertices[v].Color = overall;
	}
}

void CBillboardTextSceneNode::setColor(const video::SColor& top, const video::SColor& bottom)
{
	// Kept besides the vertices, because setText creates new quads from these two values.
	ColorTop = top;
	ColorBottom = bottom;
	for (u32 b = 0; Mesh && b < Mesh->getMeshBufferCount(); ++b)
	{
		CQuadBuffer* buffer = static_cast<CQuadBuffer*>(Mesh->getMeshBuffer(b));
		// In each group of four, corners 0 and 3 are the lower ones. Vertex 7 gives 3 and is
		// coloured as bottom, vertex 5 gives 1 and is coloured as top.
		for (u32 v = 0; v < buffer->Vertices.size(); ++v)
			buffer->Vertices[v].Color = (v % 4 == 0 || v % 4 == 3) ? bottom : top;
	}
}

void CBillboardTextSceneNode::getColor(video::SColor& top, video::SColor& bottom) const
{
	top = ColorTop;
	bottom = ColorBottom;
}

video::SMaterial* CBillboardTextSceneNode::getMaterial(u32 index)
{
	if (Mesh && index < Mesh->getMeshBufferCount())
		return &Mesh->getMeshBuffer(index)->getMaterial();
	// An index out of range, or a node without a mesh, yields the node's own material rather than
	// null.
	return &Material;
}

u32 CBillboardTextSceneNode::getMaterialCount() const
{
	return Mesh ? Mesh->getMeshBufferCount() : 0;
}

// The text is laid out anew at each registration, from the camera and node position of that
// moment, and render only draws the result.
void CBillboardTextSceneNode::OnRegisterSceneNode()
{
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!IsVisible || !Font || !Mesh || !camera)
		return;

	const core::vector3df view = normalisedUnlessZero(camera->getTarget() - camera->getAbsolutePosition());
	const core::vector3df up = camera->getUpVector();
	core::vector3df across = view.crossProduct(up);
	if (across.getLength() == 0.0f)
		across.set(up.Y, up.X, up.Z);
	across = normalisedUnlessZero(across);
	// For view +Z and up +Y, across is -X, the right of the picture, and half points down with
	// half the text height. The width factor inside is cancelled by the normalising.
	const core::vector3df half =
	    normalisedUnlessZero(view.crossProduct(across * (0.5f * Size.Width))) * (0.5f * Size.Height);
	layOut(across, half, -view);
	// Must follow layOut, since the boxes are measured from the positions it writes.
	updateBoxes();

	// Each page needs its own texture and so its own registration. The buffer number travels as b
	// + 1, because page 0 would otherwise arrive in render as null.
	for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b)
		SceneManager->registerNodeForRendering(this, &Mesh->getMeshBuffer(b)->getMaterial(),
		                                       reinterpret_cast<void*>(uintptr_t(b) + 1), ESNRP_TRANSPARENT, nullptr,
		                                       NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

// Stretches the line to exactly Size.Width, whatever the font's pixel widths. Glyphs of 10 and 30
// pixels without kerning on a width of 8 give half widths of 1 and 3, so the quads span -4 to -2
// and -2 to 4 around the node.
void CBillboardTextSceneNode::layOut(const core::vector3df& across, const core::vector3df& half,
                                     const core::vector3df& normal)
{
	f32 total = 0.0f;
	for (u32 i = 0; i < Symbol.size(); ++i)
		total += Symbol[i].Width + Symbol[i].Kerning;
	// Intended: wrong result: also for 0 (glyphs of no width), whose shares 0 / 0 put every quad at no number.
	if (total <= 0.0f)
		total = 1.0f;

	// The pen starts at the left edge of the line, half the width from the node's position.
	core::vector3df pen = getAbsolutePosition() - across * (0.5f * Size.Width);
	for (u32 i = 0; i < Symbol.size(); ++i)
	{
		const SSymbolInfo& symbol = Symbol[i];
		// Half the glyph's width in world units: the pen moves by it once to the quad's centre and
		// once more to its right edge.
		const f32 w = Size.Width * (symbol.Width / total) * 0.5f;
		pen += across * w;
		CQuadBuffer* buffer = static_cast<CQuadBuffer*>(Mesh->getMeshBuffer(symbol.BufferIndex));
		video::S3DVertex* quad = &buffer->Vertices[symbol.FirstVertex];
		const core::vector3df corners[4] = {pen + across * w + half, pen + across * w - half, pen - across * w - half,
		                                    pen - across * w + half};
		for (u32 k = 0; k < 4; ++k)
		{
			quad[k].Pos = corners[k];
			quad[k].Normal = normal;
		}
		// The kerning share is added after the glyph it is stored with. Since total includes it,
		// the pen ends at the right edge.
		pen += across * (w + Size.Width * symbol.Kerning / total);
	}
}

void CBillboardTextSceneNode::updateBoxes()
{
	for (u32 b = 0; b < Mesh->getMeshBufferCount(); ++b)
		Mesh->getMeshBuffer(b)->recalculateBoundingBox();
	Mesh->recalculateBoundingBox();
	BBox = Mesh->getBoundingBox();
	// The vertices are in world space, but the node's box has to be local, so it is taken back
	// through the inverse. Without an inverse, as with a scale of zero, the box shrinks to a point
	// at the origin.
	core::matrix4 inverse;
	if (AbsoluteTransformation.getInverse(inverse))
		inverse.transformBoxEx(BBox);
	else
		BBox.reset(0, 0, 0);
}

void CBillboardTextSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// Undoes the b + 1 of the registration. Null and numbers beyond the last buffer draw nothing.
	const uintptr_t k = reinterpret_cast<uintptr_t>(renderData);
	if (!driver || !Mesh || k == 0 || k > Mesh->getMeshBufferCount())
		return;
	IMeshBuffer* buffer = Mesh->getMeshBuffer(u32(k - 1));
	// layOut wrote world positions, so the world matrix must be identity.
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	driver->setMaterial(buffer->getMaterial());
	driver->drawMeshBuffer(buffer);
}
} // namespace scene
} // namespace zaz
