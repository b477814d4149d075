// The volume light: its foot and slices built into one buffer, its drawing and its attributes.
#include "CVolumeLightSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
//! Subdivisions beyond this are taken as it: the foot and slices then stay within 16-bit indices and the
//! merging of corners, which compares each new corner with the stored ones, stays quick.
// Intended: unsafe input: a subdivision of billions from a file tried to build billions of slices, past memory and 16-bit indices.
const u32 MAX_SUBDIVISION = 1024;

//! Blend function packed as the one-texture blend material reads it: modulate x1 in bits 16 and up,
//! source factor source colour (4) in bits 8 to 15, destination factor source alpha (6) in bits 0 to 7.
const f32 LIGHT_BLEND = 66566.0f;

// Compares each axis on its own with an absolute tolerance, so it suits small coordinates. From 16
// upwards neighbouring f32 values lie further apart than 0.000001, and only equal ones still
// match. A NaN on any axis never matches.
bool near(const core::vector3df& a, const core::vector3df& b)
{
	const f32 tolerance = 0.000001f;
	return std::fabs(a.X - b.X) <= tolerance && std::fabs(a.Y - b.Y) <= tolerance &&
	       std::fabs(a.Z - b.Z) <= tolerance;
}

// Only the upper end is cut: 5000 becomes 1024, while 0 passes through as 0 and constructLight has
// to cope with it.
u32 limited(u32 subdivision)
{
	return subdivision < MAX_SUBDIVISION ? subdivision : MAX_SUBDIVISION;
}

// The normal stays zero because the material switches lighting off. With equal normals on all
// corners, merging in addToBuffer depends on position, colour and texture coordinates.
video::S3DVertex corner(const core::vector3df& pos, video::SColor colour, f32 u, f32 v)
{
	return video::S3DVertex(pos, core::vector3df(0, 0, 0), colour, core::vector2d<f32>(u, v));
}

// A half turn about the Y axis. The light point lies on that axis, so turning the tail of a foot
// point gives the tail of the turned foot point, without another tailPoint call.
core::vector3df mirrored(const core::vector3df& p)
{
	return core::vector3df(-p.X, p.Y, -p.Z);
}
} // namespace

CVolumeLightSceneNode::CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot,
                                             video::SColor tail, const core::vector3df& position,
                                             const core::vector3df& rotation, const core::vector3df& scale)
    : IVolumeLightSceneNode(id, position, quaternionFromEulerRadians(rotation), scale),
      Buffer(new CMeshBuffer<video::S3DVertex>()), SubdivideU(limited(subdivU)), SubdivideV(limited(subdivV)),
      FootColour(foot), TailColour(tail)
{
	// Static suits geometry that changes only when a setter or attribute read rebuilds it;
	// constructLight then marks both arrays dirty.
	Buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
	constructLight();
}

CVolumeLightSceneNode::~CVolumeLightSceneNode()
{
	Buffer->drop();
}

// Rebuilds the whole buffer at once, as do the other setters: changing both subdivisions and both
// colours through them builds the light four times.
void CVolumeLightSceneNode::setSubDivideU(u32 inU)
{
	SubdivideU = limited(inU);
	constructLight();
}

void CVolumeLightSceneNode::setSubDivideV(u32 inV)
{
	SubdivideV = limited(inV);
	constructLight();
}

// The colours are stored in the vertices, not in the material, so a new colour needs a rebuild
// too.
void CVolumeLightSceneNode::setFootColour(video::SColor inColour)
{
	FootColour = inColour;
	constructLight();
}

void CVolumeLightSceneNode::setTailColour(video::SColor inColour)
{
	TailColour = inColour;
	constructLight();
}

// Adds one triangle corner: an index to a matching stored vertex, or a new vertex with its index.
// The search runs from the newest vertex back, since corners mostly repeat within the quad being
// built. The six foot corners, for example, store four vertices and the indices 0, 1, 2, 2, 3, 0.
void CVolumeLightSceneNode::addToBuffer(const video::S3DVertex& vertex)
{
	for (u32 i = Buffer->Vertices.size(); i-- > 0;)
	{
		const video::S3DVertex& stored = Buffer->Vertices[i];
		if (near(stored.Pos, vertex.Pos) && near(stored.Normal, vertex.Normal) && stored.Color == vertex.Color &&
		    stored.TCoords == vertex.TCoords)
		{
			Buffer->Indices.push_back(u16(i));
			return;
		}
	}
	// The index goes in first, while the size is still the position the new vertex will take. At
	// 1024 subdivisions both ways there are 6 + 12 * 2050 = 24606 corners, so the cast to u16
	// loses nothing.
	Buffer->Indices.push_back(u16(Buffer->Vertices.size()));
	Buffer->Vertices.push_back(vertex);
}

// Extends the ray from the light point through the foot point by LightDimensions.Y. That is the
// length along the ray, so slanted edges rise a little less than Y. With Y = 1 and a light point
// at (0, -8, 0), the foot point (0.5, 0, 0.5) gets its tail near (0.562, 0.996, 0.562).
core::vector3df CVolumeLightSceneNode::tailPoint(const core::vector3df& foot, const core::vector3df& lightPoint) const
{
	core::vector3df direction = foot - lightPoint;
	direction.normalize();
	return foot + direction * LightDimensions.Y;
}

// Builds everything anew from the current fields: the foot quad, the slices across X, then those
// across Z. Each three corners added form a triangle, so the order of the addToBuffer calls sets
// both the triangles and their winding.
void CVolumeLightSceneNode::constructLight()
{
	const f32 ax = 0.5f * LightDimensions.X, az = 0.5f * LightDimensions.Z;
	const core::vector3df lightPoint(0, -LPDistance * LightDimensions.Y, 0);
	Buffer->Vertices.clear();
	Buffer->Indices.clear();
	const u32 entries = 6 + 12 * (SubdivideU + SubdivideV);
	Buffer->Vertices.reallocate(entries);
	Buffer->Indices.reallocate(entries);

	const video::SColor foot = FootColour, tail = TailColour;
	addToBuffer(corner({-ax, 0, az}, foot, 0, 1));
	addToBuffer(corner({ax, 0, az}, foot, 1, 1));
	addToBuffer(corner({ax, 0, -az}, foot, 1, 0));
	addToBuffer(corner({ax, 0, -az}, foot, 1, 0));
	addToBuffer(corner({-ax, 0, -az}, foot, 0, 0));
	addToBuffer(corner({-ax, 0, az}, foot, 0, 1));

	// A subdivision of 0 makes the step infinite, but its family then has only the slice at its first edge.
	f32 step = 1.0f / f32(SubdivideU);
	// With SubdivideU = 2 and a width of 1, bx runs through -0.5, 0 and 0.5 while tu runs through
	// 0, 0.5 and 1. The <= in the loop adds the closing edge, giving one slice more than there are
	// subdivisions.
	f32 tu = 0.0f, bx = -ax;
	for (u32 i = 0; i <= SubdivideU; ++i, tu += step, bx += LightDimensions.X * step)
	{
		// e1 is the tail above the -az end of the slice and e2 the one above the +az end.
		const core::vector3df e1 = tailPoint({bx, 0, -az}, lightPoint), e2 = tailPoint({bx, 0, az}, lightPoint);
		addToBuffer(corner({bx, 0, az}, foot, tu, 1));
		addToBuffer(corner({bx, 0, -az}, foot, tu, 0));
		addToBuffer(corner(e2, tail, tu, 1));
		addToBuffer(corner({bx, 0, -az}, foot, tu, 0));
		addToBuffer(corner(e1, tail, tu, 0));
		addToBuffer(corner(e2, tail, tu, 1));
		// The second quad is the slice turned half way round Y, standing at -bx. The turn also
		// swaps the ends: mirrored(e2) belongs to the foot point at -az and keeps its v of 1.
		addToBuffer(corner(mirrored(e2), tail, tu, 1));
		addToBuffer(corner({-bx, 0, -az}, foot, tu, 1));
		addToBuffer(corner({-bx, 0, az}, foot, tu, 0));
		addToBuffer(corner({-bx, 0, az}, foot, tu, 0));
		addToBuffer(corner(mirrored(e1), tail, tu, 0));
		addToBuffer(corner(mirrored(e2), tail, tu, 1));
	}
	step = 1.0f / f32(SubdivideV);
	f32 tv = 0.0f, bz = -az;
	for (u32 i = 0; i <= SubdivideV; ++i, tv += step, bz += LightDimensions.Z * step)
	{
		// Same scheme across Z, with e1 above the -ax end and e2 above the +ax end; here v follows
		// the slice and u runs along it.
		const core::vector3df e1 = tailPoint({-ax, 0, bz}, lightPoint), e2 = tailPoint({ax, 0, bz}, lightPoint);
		addToBuffer(corner({-ax, 0, bz}, foot, 0, tv));
		addToBuffer(corner({ax, 0, bz}, foot, 1, tv));
		addToBuffer(corner(e2, tail, 1, tv));
		addToBuffer(corner(e2, tail, 1, tv));
		addToBuffer(corner(e1, tail, 0, tv));
		addToBuffer(corner({-ax, 0, bz}, foot, 0, tv));
		addToBuffer(corner({ax, 0, -bz}, foot, 0, tv));
		addToBuffer(corner({-ax, 0, -bz}, foot, 1, tv));
		addToBuffer(corner(mirrored(e2), tail, 1, tv));
		addToBuffer(corner(mirrored(e2), tail, 1, tv));
		addToBuffer(corner(mirrored(e1), tail, 0, tv));
		addToBuffer(corner({ax, 0, -bz}, foot, 0, tv));
	}
	// Has to follow the last addToBuffer call, since the box is taken from the finished vertices.
	Buffer->recalculateBoundingBox();

	video::SMaterial& material = Buffer->Material;
	material.setMaterialType(video::EMT_ONETEXTURE_BLEND);
	material.setMaterialTypeParam(0, LIGHT_BLEND);
	material.setFlag(video::EMF_LIGHTING, false);
	// The slices overlap and blend; writing depth would let a slice drawn early hide those behind
	// it.
	material.setFlag(video::EMF_ZWRITE_ENABLE, false);
	Buffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CVolumeLightSceneNode::OnRegisterSceneNode()
{
	if (IsVisible && SceneManager)
		SceneManager->registerNodeForRendering(this, &Buffer->Material, nullptr, ESNRP_TRANSPARENT, nullptr,
		                                       NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CVolumeLightSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	// The vertices are in the node's own space, so the world transform must be set before the
	// buffer is drawn.
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	driver->setMaterial(Buffer->Material);
	driver->drawMeshBuffer(Buffer);
}

ISceneNode* CVolumeLightSceneNode::clone()
{
	CVolumeLightSceneNode* copy = new CVolumeLightSceneNode(ID, SubdivideU, SubdivideV, FootColour, TailColour,
	                                                        Position);
	copy->cloneMembers(this);
	// The copy's constructor built a buffer of its own with a fresh material; this carries over
	// what was set on this node's material.
	copy->Buffer->Material = Buffer->Material;
	return copy;
}

void CVolumeLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IVolumeLightSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addFloat("lpDistance", LPDistance);
	out->addInt("subDivideU", s32(SubdivideU));
	out->addInt("subDivideV", s32(SubdivideV));
	out->addColor("footColour", FootColour);
	out->addColor("tailColour", TailColour);
	out->addVector3d("lightDimension", LightDimensions);
}

// Fills the fields directly instead of using the setters, so the geometry is built once, after the
// last value is in.
void CVolumeLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	// Keeps the light point at least eight times LightDimensions.Y below the foot: a stored 2
	// becomes 8, a stored 12 stays.
	LPDistance = core::max_(in->getAttributeAsFloat("lpDistance"), 8.0f);
	const auto subdivision = [in](const c8* name) {
		// A negative number wraps to a huge unsigned one and is then limited, so -1 ends as 1024.
		// Unlike in the setters, 0 becomes 1 here.
		const u32 value = u32(in->getAttributeAsInt(name));
		return value ? limited(value) : 1u;
	};
	SubdivideU = subdivision("subDivideU");
	SubdivideV = subdivision("subDivideV");
	FootColour = in->getAttributeAsColor("footColour");
	TailColour = in->getAttributeAsColor("tailColour");
	LightDimensions = in->getAttributeAsVector3d("lightDimension");
	constructLight();
	IVolumeLightSceneNode::deserializeAttributes(in, options);
}
} // namespace scene
} // namespace zaz
