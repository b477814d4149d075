// The default node factory: its type table and the scene manager operation each type is made with.
#include "CDefaultSceneNodeFactory.h"

#include "CDummyTransformationSceneNode.h"
#include "IAnimatedMesh.h"
#include "IAnimatedMeshSceneNode.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "IParticleSystemSceneNode.h"
#include "ITerrainSceneNode.h"
#include "ITextSceneNode.h"
#include "IMeshSceneNode.h"
#include "ISceneManager.h"

#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
// Makes scene nodes with default settings from an enum value or a type name. The constructor
// copies the rows below into SupportedTypes, and the index and name queries read that list.
// Creation by type uses a separate switch, and creation by name first looks the type up in the
// list. A new type therefore needs both a row and a case: a row alone is listed but gives null, as
// the shadow volume does.
struct STypeRow
{
	ESCENE_NODE_TYPE type;
	const c8* name;
};

// Row order decides the index each type is listed under, 0 for "cube" up to 17 for "cameraFPS".
// Lookups by type or name search the rows, so they do not depend on enum values matching
// positions.
const STypeRow TYPE_TABLE[] = {
    {ESNT_CUBE, "cube"},
    {ESNT_SPHERE, "sphere"},
    {ESNT_TEXT, "text"},
    {ESNT_WATER_SURFACE, "waterSurface"},
    {ESNT_TERRAIN, "terrain"},
    {ESNT_SKY_BOX, "skyBox"},
    {ESNT_SHADOW_VOLUME, "shadowVolume"},
    {ESNT_OCT_TREE, "octTree"},
    {ESNT_MESH, "mesh"},
    {ESNT_LIGHT, "light"},
    {ESNT_EMPTY, "empty"},
    {ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
    {ESNT_CAMERA, "camera"},
    {ESNT_BILLBOARD, "billBoard"},
    {ESNT_ANIMATED_MESH, "animatedMesh"},
    {ESNT_PARTICLE_SYSTEM, "particleSystem"},
    {ESNT_CAMERA_MAYA, "cameraMaya"},
    {ESNT_CAMERA_FPS, "cameraFPS"},
};

const video::SColor WHITE(255, 255, 255, 255);
} // namespace

// The manager is kept without a grab here, so it must stay alive as long as nodes are made through
// this factory.
CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* manager) : Manager(manager)
{
	for (const STypeRow& row : TYPE_TABLE)
		SupportedTypes.push_back(SSceneNodeTypePair{row.type, row.name});
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
	// One zero vector serves as both position and rotation in the calls that take the two; the
	// scale needs its own (1, 1, 1).
	const core::vector3df origin(0, 0, 0);
	switch (type)
	{
	case ESNT_MESH:
		// The mesh pointer is null, so the node starts with nothing to draw until the caller gives
		// it a mesh.
		return Manager->addMeshSceneNode(nullptr, parent, -1, origin, origin, core::vector3df(1, 1, 1), true);
	case ESNT_LIGHT:
		return Manager->addLightSceneNode(parent, origin, video::SColorf(1, 1, 1, 1), 100.0f, -1);
	case ESNT_EMPTY:
		return Manager->addEmptySceneNode(parent, -1);
	case ESNT_DUMMY_TRANSFORMATION:
		return Manager->addDummyTransformationSceneNode(parent, -1);
	case ESNT_CAMERA:
		return Manager->addCameraSceneNode(parent, origin, core::vector3df(0, 0, 100), -1);
	case ESNT_BILLBOARD:
		return Manager->addBillboardSceneNode(parent, core::dimension2df(10, 10), origin, -1, WHITE, WHITE);
	case ESNT_CUBE:
		return Manager->addCubeSceneNode(10, parent, -1, origin, origin, core::vector3df(1, 1, 1));
	case ESNT_SPHERE:
		return Manager->addSphereSceneNode(5, 16, parent, -1, origin, origin, core::vector3df(1, 1, 1));
	case ESNT_OCT_TREE:
		// The cast names the pointer type so that the call resolves to the animated mesh overload;
		// a bare nullptr does not say which pointer is meant.
		return Manager->addOctTreeSceneNode(static_cast<IAnimatedMesh*>(nullptr), parent, -1, 128, true);
	case ESNT_ANIMATED_MESH:
		// As with the plain mesh node, the mesh is left null for the caller to set.
		return Manager->addAnimatedMeshSceneNode(nullptr, parent, -1, origin, origin, core::vector3df(1, 1, 1), true);
	case ESNT_CAMERA_FPS:
		return Manager->addCameraSceneNodeFPS(parent, 100.0f, 500.0f, -1, nullptr, 0, false, 0.0f);
	case ESNT_CAMERA_MAYA:
		return Manager->addCameraSceneNodeMaya(parent, -1500.0f, 200.0f, 1500.0f, -1);
	case ESNT_TEXT:
		// No font to draw with: the scene manager makes no text node, so this gives null.
		return Manager->addTextSceneNode(nullptr, L"example", video::SColor(100, 255, 255, 255), nullptr, origin, -1);
	case ESNT_WATER_SURFACE:
		// No mesh to animate: the scene manager makes no water surface, so this gives null.
		return Manager->addWaterSurfaceSceneNode(nullptr, 2, 300, 10, parent, -1, origin, origin,
		                                         core::vector3df(1, 1, 1));
	case ESNT_PARTICLE_SYSTEM:
		return Manager->addParticleSystemSceneNode(true, parent, -1, origin, origin, core::vector3df(1, 1, 1));
	case ESNT_SKY_BOX:
		// All six side textures start out null and are left for the caller to set.
		return Manager->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, parent, -1);
	case ESNT_TERRAIN:
		// A terrain without a height map, to be given one later.
		return Manager->addTerrainSceneNode(static_cast<const c8*>(nullptr), parent, -1, origin, origin,
		                                    core::vector3df(1, 1, 1), WHITE, 4, ETPS_17, 0, true);
	default:
		// Shadow volumes belong to a mesh node; types outside the table give null as well.
		return nullptr;
	}
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
	// A null or unknown name becomes ESNT_UNKNOWN, which falls to the switch's default and gives
	// null.
	return addSceneNode(getTypeFromName(typeName), parent);
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 index) const
{
	// Past the last row the answer is ESNT_UNKNOWN, so a caller can count up from 0 until it
	// appears.
	return index < SupportedTypes.size() ? SupportedTypes[index].Type : ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 index) const
{
	// The pointer leads into the string held in SupportedTypes, so it is good only while the
	// factory lives and the list is unchanged.
	return index < SupportedTypes.size() ? SupportedTypes[index].TypeName.c_str() : nullptr;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
	// Searched rather than indexed, because a row's position is not its enum value. The returned
	// pointer has the same lifetime as in the overload by index.
	for (u32 i = 0; i < SupportedTypes.size(); ++i)
		if (SupportedTypes[i].Type == type)
			return SupportedTypes[i].TypeName.c_str();
	return nullptr;
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getTypeFromName(const c8* name) const
{
	// Checked first because strcmp needs a real string.
	if (!name)
		return ESNT_UNKNOWN;
	// The comparison is exact, case included: "billBoard" is found, "billboard" is not.
	for (u32 i = 0; i < SupportedTypes.size(); ++i)
		if (std::strcmp(SupportedTypes[i].TypeName.c_str(), name) == 0)
			return SupportedTypes[i].Type;
	return ESNT_UNKNOWN;
}
} // namespace scene
} // namespace zaz
