// Binary scene records of visual scenes: nodes, billboards, instances and the bindings of materials.
#ifndef ZAZ_S_COLLADA_SCENE_H
#define ZAZ_S_COLLADA_SCENE_H

#include "collada/SColladaCommon.h"

#include <cstddef>

namespace zaz
{
namespace collada
{
struct SCamera;
struct SController;
struct SEmitter;
struct SForce;
struct SGeometry;
struct SLight;
struct SMaterial;
struct SInstanceController;

//! One instance carried by a node or the scene (8 bytes): `type` selects the record behind the pointer.
struct SInstance
{
	enum InstanceType
	{
		ITAnimation = 0,
		ITCamera = 1,
		ITController = 2,
		ITGeometry = 3,
		ITLight = 4,
		ITNode = 5,
		ITVisualScene = 6,
		ITPhysicsScene = 7,
		ITMaterial = 8,
		ITEmitter = 9,
		ITForce = 10,
		ITModularSkin = 11
	};
	s32 type;
	union
	{
		res::Ptr<void> pData;
		res::Ptr<struct SInstanceGeometry> pGeometry;
		res::Ptr<SInstanceController> pController;
		res::Ptr<struct SInstanceCamera> pCamera;
		res::Ptr<struct SInstanceLight> pLight;
		res::Ptr<struct SInstanceVisualScene> pVisualScene;
		res::Ptr<struct SInstanceEmitter> pEmitter;
		res::Ptr<struct SInstanceForce> pForce;
		res::Ptr<struct SInstanceModularSkin> pModularSkin;
	};
};

//! The material of one mesh buffer (20 bytes). With `filename` 0, `iMaterial` indexes this file's
//! materials (it stays an index after loading); otherwise `url` names a material of that file.
struct SInstanceMaterial
{
	res::String filename;
	res::String url;
	union
	{
		s32 iMaterial;
		res::Ptr<SMaterial> pMaterial;
	};
	s32 iEffectComponent;
	s32 iGeometryComponent;
};

//! Element i gives the material of mesh buffer i.
struct SBindMaterial
{
	res::vector<SInstanceMaterial> instanceMaterials;
};

struct SInstanceGeometry
{
	res::String filename;
	res::String url;
	res::Ptr<SGeometry> pGeometry;
	SBindMaterial bindMaterial;
	s32 drawLayer;
};

struct SInstanceController
{
	res::String filename;
	res::String url;
	res::Ptr<SController> pController;
	SBindMaterial bindMaterial;
	s32 drawLayer;
	res::vector<res::String> skeletons;
};

struct SCategory
{
	res::String name;
	res::String selection;
	res::vector<SInstance> modules;
};

struct SInstanceModularSkin
{
	res::vector<SCategory> categories;
	res::vector<SInstanceController> modules;
};

struct SInstanceLight
{
	res::String filename;
	res::String url;
	union
	{
		s32 lightId;
		res::Ptr<SLight> pLight;
	};
};

struct SInstanceCamera
{
	res::String filename;
	res::String url;
	union
	{
		s32 cameraId;
		res::Ptr<SCamera> pCamera;
	};
};

struct SInstanceEmitter
{
	res::String filename;
	res::String url;
	res::Ptr<SEmitter> pEmitter;
	SBindMaterial bindMaterial;
	s32 drawLayer;
	//! Names of the force nodes that act on the emitter.
	res::vector<res::String> forceNodes;
};

struct SInstanceForce
{
	res::String filename;
	res::String url;
	res::Ptr<SForce> pForce;
};

struct SInstanceVisualScene
{
	res::String filename;
	res::String url;
};

//! How a billboard node faces the camera; its values are read by the billboard node.
struct SBillboard
{
	s32 type;
	s32 orientation;
	SVector3 front;
	SVector3 up;
};

//! One node of a visual scene's tree (80 bytes); position, rotation and scale relative to the parent.
struct SNode
{
	res::String id;
	res::String name;
	res::String sid;
	SVector3 position;
	SQuaternion rotation;
	SVector3 scale;
	s32 visibility;
	res::vector<SNode> children;
	res::vector<SInstance> instances;
	union
	{
		res::Ptr<void> pUserProperty;
		res::Ptr<res::String> pUserPropertyStr;
	};
	union
	{
		res::Ptr<void> pExtraTypeData;
		res::Ptr<SBillboard> pBillboard;
	};
};

struct SVisualScene
{
	res::String id;
	res::String name;
	//! The top-level nodes.
	res::vector<SNode> nodes;
};

//! The scene: the builder uses its instances of type ITVisualScene.
struct SScene
{
	res::vector<SInstance> instances;
};

static_assert(sizeof(SInstance) == 8, "stored instance");
static_assert(sizeof(SInstanceMaterial) == 20, "stored instance material");
static_assert(sizeof(SInstanceGeometry) == 24, "stored geometry instance");
static_assert(sizeof(SInstanceController) == 32, "stored controller instance");
static_assert(sizeof(SCategory) == 16, "stored category");
static_assert(sizeof(SInstanceModularSkin) == 16, "stored modular skin instance");
static_assert(sizeof(SInstanceLight) == 12 && sizeof(SInstanceCamera) == 12, "stored light and camera instances");
static_assert(sizeof(SInstanceEmitter) == 32, "stored emitter instance");
static_assert(sizeof(SInstanceForce) == 12, "stored force instance");
static_assert(sizeof(SInstanceVisualScene) == 8, "stored visual scene instance");
static_assert(sizeof(SBillboard) == 32, "stored billboard");
static_assert(sizeof(SNode) == 80, "stored node");
static_assert(offsetof(SNode, children) == 56 && offsetof(SNode, pBillboard) == 76, "node fields");
static_assert(sizeof(SVisualScene) == 16, "stored visual scene");
} // namespace collada
} // namespace zaz

#endif
