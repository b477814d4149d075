// Test helpers for the binary scene runtime: a device whose driver makes textures, a scene with every
// record kind, and a working folder of the test's own.
#ifndef ZAZ_TESTS_COLLADA_TEST_SUPPORT_H
#define ZAZ_TESTS_COLLADA_TEST_SUPPORT_H

#include "../io/FileTestSupport.h"
#include "../video/FakeTexture.h"
#include "CNullDriver.h"
#include "CZazDeviceStub.h"
#include "fixtures/BdaeWriter.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace zaz
{
namespace test
{
//! A null driver that makes a named texture for every image file it can decode.
class TexturingDriver : public video::CNullDriver
{
public:
	explicit TexturingDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(4, 4)) {}
	video::ITexture* createDeviceDependentTexture(video::IImage*, const c8* name) override
	{
		return new FakeTexture(name);
	}
};

//! The engine device's common part (file system, binary scene cache) with a texturing null driver.
class ColladaTestDevice : public CZazDeviceStub
{
public:
	//! With a driver the device draws and makes textures with it (grabbed); without, with a texturing null driver.
	explicit ColladaTestDevice(video::IVideoDriver* driver = nullptr) : CZazDeviceStub(SDazizidoCreationParameters())
	{
		if (driver)
			driver->grab();
		VideoDriver = driver ? driver : new TexturingDriver(FileSystem);
	}
	~ColladaTestDevice() override { dropOwnedParts(); }

	bool run() override { return true; }
	void yield() override {}
	void sleep(u32, bool) override {}
	void setWindowCaption(const wchar_t*) override {}
	bool isWindowActive() const override { return true; }
	bool isWindowFocused() const override { return true; }
	bool isWindowMinimized() const override { return false; }
	void closeDevice() override {}
	void setResizeAble(bool) override {}
};

//! Makes a scratch folder the working folder for the test's life.
class WorkingFolder
{
public:
	WorkingFolder()
	{
		c8 previous[4096];
		Previous = getcwd(previous, sizeof(previous)) ? previous : ".";
		if (chdir(Folder.Path.c_str()) != 0)
			Folder.Path.clear();
	}
	~WorkingFolder()
	{
		if (chdir(Previous.c_str()) != 0)
			Previous.clear();
	}
	std::string operator/(const std::string& name) const { return Folder / name; }

	ScratchFolder Folder;
	std::string Previous;
};

inline void saveBytes(const std::string& path, const std::vector<u8>& bytes)
{
	writeWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

namespace bdae = fixtures::bdae;

//! A small scene with every record kind: two float-mesh and quantised-mesh geometries, a skin and a
//! morph, materials on two effects (one textured), a single image and a three-frame image list, a
//! camera, a point and a spot light, an emitter and three forces, animations (a Z position, a morph
//! weight, a texture offset), clips, an events track, and a tree of nodes that carries one instance
//! of every kind.
inline bdae::Scene everyRecordScene()
{
	bdae::Scene scene;
	scene.animations = {
	    bdae::Animation::keyed("lift", "box", 4, {0, 500, 1000}, {0.f, 2.f, 1.f}),
	    bdae::Animation::keyed("blink", "face-morph", 14, {0, 250}, {0.f, 1.f}, 1),
	    bdae::Animation::keyed("scroll", "road-effect", 257, {0, 1000}, {0.f, 1.f}),
	};
	scene.animations[0].sources.push_back(bdae::Source::ofFloats({0.5f}));
	scene.animations[0].samplers[0].inTangent = 2;
	scene.animations[2].extra = std::vector<u8>(20, 0);
	scene.hasEventsTrack = true;
	scene.eventsTrack.times = {0, 400};
	scene.eventsTrack.events = {{"start"}, {"land", "cheer"}};
	scene.clips = {{"idle", 0, 500}, {"jump", 500, 1000}};

	bdae::Camera camera;
	camera.id = "eye";
	camera.target = "#box";
	scene.cameras = {camera};
	bdae::Light point;
	point.id = "lamp";
	point.name = "lamp";
	point.color = {200, 100, 50, 255};
	bdae::Light spot = point;
	spot.id = "torch";
	spot.type = 2;
	scene.lights = {point, spot};

	bdae::Image single;
	single.id = "road-image";
	single.path = "road.png";
	bdae::Image list;
	list.id = "sign-frames";
	list.type = 1;
	list.list.totalTime = 300;
	list.list.frameTimes = {0, 100, 200};
	list.list.frames = {"sign0.png", "sign1.png", "sign2.png"};
	scene.images = {single, list};

	bdae::Effect plain;
	plain.id = "plain-effect";
	plain.diffuse.color = {10, 20, 30, 255};
	plain.ambient.color = {1, 2, 3, 4};
	plain.specular.color = {5, 6, 7, 8};
	plain.transparency = 0.5f;
	bdae::Effect road;
	road.id = "road-effect";
	road.surfaces = {1, 0};
	road.samplers = {1, 0};
	road.diffuse.isTexture = true;
	bdae::TextureRef first;
	first.sampler = 1;
	first.offsetU = 0.25f;
	road.diffuse.textures = {first};
	road.emission.isTexture = true;
	road.emission.textures = {first};
	scene.effects = {plain, road};

	bdae::Material plainMaterial;
	plainMaterial.id = "plain";
	plainMaterial.effectUrl = "#plain-effect";
	plainMaterial.effect = 0;
	bdae::Material roadMaterial;
	roadMaterial.id = "road";
	roadMaterial.effectUrl = "#road-effect";
	roadMaterial.effect = 1;
	roadMaterial.diffuseImage = 0;
	roadMaterial.envmapImage = 1;
	scene.materials = {plainMaterial, roadMaterial};

	bdae::Geometry quad;
	quad.id = "quad";
	quad.mesh.sources = {bdae::Source::ofFloats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})};
	bdae::MeshBuffer triangles;
	triangles.material = "plain";
	triangles.indices = {0, 1, 2, 0, 2, 3};
	triangles.maxIndex = 3;
	quad.mesh.buffers = {triangles};
	quad.mesh.box = {{0, 0, 0}, {1, 1, 0}};
	bdae::Geometry packed;
	packed.id = "packed";
	bdae::Vertices corners;
	corners.positions = {{0, 0, 0}, {2, 0, 0}, {2, 1, -1}};
	corners.uvs = {{{0, 0}}, {{1, 0}}, {{1, 0.5f}}};
	packed.mesh = bdae::quantisedMesh(corners, {0, 1, 2}, "road");
	bdae::Geometry smile = quad;
	smile.id = "smile";
	bdae::Geometry rail;
	rail.id = "rail";
	rail.type = 1;
	rail.splinePositions = bdae::Source::ofFloats({0, 0, 0, 5, 0, 0});
	scene.geometries = {quad, packed, smile, rail};

	bdae::Controller skin;
	skin.id = "body-skin";
	skin.skin.source = "#quad";
	skin.skin.joints = {"hip"};
	skin.skin.bindPoses = std::vector<float>(16, 0.f);
	skin.skin.weights = {1.f};
	skin.skin.vcount = {1, 1, 1, 1};
	skin.skin.v = {0, 0, 0, 0, 0, 0, 0, 0};
	skin.skin.jointBoxes = {{{0, 0, 0}, {1, 1, 1}}};
	bdae::Controller morph;
	morph.type = 1;
	morph.id = "face-morph";
	morph.morph.source = "#quad";
	morph.morph.targets = {"#quad", "#smile"};
	morph.morph.targetGeometries = {0, 2};
	morph.morph.weights = {0.f, 0.75f};
	scene.controllers = {skin, morph};

	bdae::Emitter sparks;
	sparks.id = "sparks";
	sparks.directionType = 1;
	sparks.directionTarget = "#box";
	sparks.axisType = 1;
	scene.emitters = {sparks};
	bdae::Force gravity;
	gravity.id = "down";
	gravity.parameters = {9.8f, 0.f};
	bdae::Force wind = gravity;
	wind.id = "breeze";
	wind.type = 1;
	bdae::Force deflector = gravity;
	deflector.id = "wall";
	deflector.type = 2;
	scene.forces = {gravity, wind, deflector};

	bdae::Instance geometry = bdae::Instance::of(bdae::IT_GEOMETRY, "#quad");
	geometry.materials = {{"", "#plain", 0, 0, 0}};
	bdae::Instance skinned = bdae::Instance::of(bdae::IT_CONTROLLER, "#body-skin");
	skinned.names = {"#hip"};
	skinned.materials = {{"", "#road", 1, 0, 0}};
	bdae::Instance emitter = bdae::Instance::of(bdae::IT_EMITTER, "#sparks");
	emitter.names = {"down"};
	bdae::Instance modular = bdae::Instance::of(bdae::IT_MODULAR_SKIN, "");
	modular.categories = {{"head", "hat", {bdae::Instance::of(bdae::IT_CONTROLLER, "#body-skin")}}};
	modular.modules = {skinned};

	bdae::Node hip;
	hip.id = "hip";
	hip.name = "Hip";
	hip.sid = "hip";
	hip.instances = {skinned, bdae::Instance::of(bdae::IT_CONTROLLER, "#face-morph")};
	bdae::Node box;
	box.id = "box";
	box.name = "Box";
	box.position = {1, 2, 3};
	box.scale = {1, 4, 5};
	box.hasUserProperty = true;
	box.userProperty = "grind=1\r\nzone=2";
	box.instances = {geometry, bdae::Instance::of(bdae::IT_LIGHT, "#lamp"), bdae::Instance::of(bdae::IT_CAMERA, "#eye"),
	                 emitter, bdae::Instance::of(bdae::IT_FORCE, "#down"), modular};
	box.children = {hip};
	bdae::Node sign;
	sign.id = "sign";
	sign.hasBillboard = true;
	bdae::VisualScene visual;
	visual.id = "world";
	visual.nodes = {box, sign};
	scene.visualScenes = {visual};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#world")};
	return scene;
}
} // namespace test
} // namespace zaz

#endif
