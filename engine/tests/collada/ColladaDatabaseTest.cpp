// Database handles: walks of every library, lookups by index, id and across libraries, default values,
// the typed-track table, and the life of handles and of the files they hold.
#include "../video/ImageTestSupport.h"
#include "ColladaTestSupport.h"
#include "IReadFile.h"
#include "collada/CColladaDatabase.h"
#include "collada/CImage.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
using collada::CColladaDatabase;
using collada::CResFileManager;
using collada::SChannel;

// ---- a text walk of every record, to compare two loads of one file

void walkSource(std::ostream& out, const collada::SSource& source)
{
	// The type goes out as a number, so two loads that disagree on it differ even where their
	// values print alike.
	out << "source " << source.type << ":";
	// The type decides which view of the source data may be read; reading another one would take
	// the same record for something it is not.
	switch (source.type)
	{
	case collada::EST_STRING:
		for (const res::String& text : source.sData)
			out << " " << text.c_str();
		break;
	case collada::EST_INT:
		for (s32 value : source.iData)
			out << " " << value;
		break;
	case collada::EST_FLOAT:
		for (f32 value : source.fData)
			out << " " << value;
		break;
	// Other types print only their size, so a difference in their contents does not show up in the
	// walk.
	default: out << " n=" << source.bData.m_size;
	}
	out << "\n";
}

void walkAnimation(std::ostream& out, const collada::SAnimation& animation)
{
	out << "animation " << animation.id.c_str() << "\n";
	for (const collada::SSource& source : animation.sources)
		walkSource(out, source);
	// Pointers differ between two loads, so each is printed as its index in this animation's
	// sources. This needs both pointers to lie inside that array.
	for (const collada::SSampler& sampler : animation.samplers)
		out << "sampler " << sampler.pInput.get() - animation.sources.begin() << " "
		    << sampler.pOutput.get() - animation.sources.begin() << "\n";
	// The int() makes the stream print a number even where the field is character-sized.
	for (const collada::SChannel& channel : animation.channels)
		out << "channel " << channel.target.c_str() << " " << channel.type << " " << int(channel.reserved0) << "\n";
}

void walkNode(std::ostream& out, const collada::SNode& node, int depth)
{
	// One space of indent per level makes the nesting part of the text. Only position X and scale
	// Z are sampled from the transform.
	out << std::string(depth, ' ') << "node " << node.id.c_str() << " " << node.position.X << " " << node.scale.Z
	    << " instances";
	for (const collada::SInstance& instance : node.instances)
		out << " " << instance.type;
	// The property string is optional, and a node without one prints nothing here.
	if (node.pUserPropertyStr.get())
		out << " user " << node.pUserPropertyStr.get()->c_str();
	out << (node.pBillboard.get() ? " billboard" : "") << "\n";
	// Children follow their parent depth first, so both their order and their parentage are
	// compared.
	for (const collada::SNode& child : node.children)
		walkNode(out, child, depth + 1);
}

std::string walk(const CColladaDatabase& database)
{
	std::ostringstream out;
	// Dereferences the root unchecked, so callers must have seen isValid() return true.
	const collada::SCollada& root = *database.getRoot();
	out << root.version.c_str() << " up " << root.configurations.upVector << "\n";
	for (const collada::SAnimation& animation : root.libraryAnimations.animations)
		walkAnimation(out, animation);
	// Used without a null test: only scenes written with an events track can be walked.
	const collada::SEventsTrack* events = root.libraryAnimations.eventsTrack.get();
	walkSource(out, events->times);
	for (const res::vector<res::String>& names : events->events)
		for (const res::String& name : names)
			out << "event " << name.c_str() << "\n";
	for (const collada::SAnimationClip& clip : root.libraryAnimationClips)
		out << "clip " << clip.id.c_str() << " " << clip.start << " " << clip.end << "\n";
	for (const collada::SCamera& camera : root.libraryCameras)
		out << "camera " << camera.id.c_str() << " " << camera.target.c_str() << " " << camera.zfar << "\n";
	// Type 2 reads the spot data and every other type the point data, so a light must carry the
	// block that fits its type.
	for (const collada::SLight& light : root.libraryLights)
		out << "light " << light.id.c_str() << " " << light.type << " " << int(light.color.g) << " "
		    << (light.type == 2 ? light.pSpot.get()->falloffAngle : light.pPoint.get()->constantAttenuation) << "\n";
	for (const collada::SImage& image : root.libraryImages)
	{
		out << "image " << image.id.c_str() << " " << image.path.c_str() << "\n";
		// Only an image list has pIFL to follow; its animation is walked like those of the
		// animation library.
		if (image.isImageList())
			walkAnimation(out, image.pIFL.get()->animation);
	}
	for (const collada::SEffect& effect : root.libraryEffects)
		out << "effect " << effect.id.c_str() << " " << effect.transparency << " " << int(effect.diffuse.eType) << "\n";
	// Printing the id of the effect behind the pointer checks that a link from one library into
	// another was relocated correctly.
	for (const collada::SMaterial& material : root.libraryMaterials)
		out << "material " << material.id.c_str() << " " << material.instanceEffect.pEffect.get()->id.c_str() << "\n";
	for (const collada::SGeometry& geometry : root.libraryGeometries)
	{
		out << "geometry " << geometry.id.c_str() << " " << geometry.type << "\n";
		// Any type but 0 stops at the line above, and pMesh is not touched.
		if (geometry.type != 0)
			continue;
		const collada::SMesh& mesh = *geometry.pMesh.get();
		// An interleaved mesh prints its source count and stride but not its vertices; those are
		// checked in QuantisedAndFloatMeshesHoldTheirVertices.
		if (mesh.bInterleaved)
			out << "interleaved " << mesh.iInterleaved << " " << mesh.pInterleaved.get()->stride << "\n";
		else
			for (const collada::SSource& source : mesh.pSources)
				walkSource(out, source);
		for (const collada::SMeshBuffer& buffer : mesh.meshBuffers)
			out << "buffer " << buffer.material.c_str() << " " << buffer.indices.size() << " " << buffer.maxIndex << "\n";
	}
	for (const collada::SController& controller : root.libraryControllers)
		out << "controller " << controller.id.c_str() << " " << controller.type << "\n";
	for (const collada::SEmitter& emitter : root.libraryEmitters)
		out << "emitter " << emitter.id.c_str() << " " << emitter.emission.maxParticles << "\n";
	for (const collada::SForce& force : root.libraryForces)
		out << "force " << force.id.c_str() << " " << force.type << "\n";
	for (const collada::SVisualScene& scene : root.libraryVisualScene)
		for (const collada::SNode& node : scene.nodes)
			walkNode(out, node, 0);
	// Every instance of the scene is taken to be a visual scene; one of another kind would have no
	// url to print here.
	for (const collada::SInstance& instance : root.scene.instances)
		out << "scene instance " << instance.type << " " << instance.pVisualScene.get()->url.c_str() << "\n";
	return out.str();
}

class ColladaDatabaseTest : public ::testing::Test
{
protected:
	ColladaDatabaseTest()
	{
		// Folder and Device are already built when this body runs, so each test starts with a.bdae
		// on disk and can open it by its bare name.
		saveBytes(Folder / "a.bdae", bdae::writeBdae(everyRecordScene()));
	}

	// Declared before Device, so it is destroyed after it, and the folder is still there while the
	// device shuts down.
	WorkingFolder Folder;
	ColladaTestDevice Device;
};
} // namespace

TEST_F(ColladaDatabaseTest, InPlaceAndStreamLoadsWalkAlike)
{
	std::vector<u8> bytes = bdae::writeBdae(everyRecordScene());
	io::IReadFile* memory = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "m.bdae", false);
	CColladaDatabase inPlace(memory, true);
	CColladaDatabase streamed("a.bdae");
	// These stop the test before walk() could dereference the root of a failed load.
	ASSERT_TRUE(inPlace.isValid());
	ASSERT_TRUE(streamed.isValid());
	const std::string text = walk(streamed);
	// The walk prints no addresses, so equal text means equal records wherever the two images lie
	// in memory.
	EXPECT_EQ(walk(inPlace), text);
	// Spot checks of the walk against the scene as it was written.
	EXPECT_NE(text.find("animation lift\nsource 4: 0 500 1000\nsource 6: 0 2 1\n"), std::string::npos) << text;
	EXPECT_NE(text.find("source 7: sign0.png sign1.png sign2.png"), std::string::npos);
	EXPECT_NE(text.find("event land\nevent cheer"), std::string::npos);
	// 1 is position X and 5 is scale Z, followed by the instance types. The space before "node
	// hip" is the indent of depth 1, which shows that hip is a child of box.
	EXPECT_NE(text.find("node box 1 5 instances 3 4 1 9 10 11 user grind=1\r\nzone=2\n node hip"), std::string::npos);
	// Type 2 is a spot light, so 100 is the green part of its colour and 45 its falloff angle.
	EXPECT_NE(text.find("light torch 2 100 45"), std::string::npos);
	EXPECT_NE(text.find("interleaved 3 12"), std::string::npos);
	// No number stands between "instances" and "billboard", because this node has no instances.
	EXPECT_NE(text.find("node sign 0 1 instances billboard"), std::string::npos);
	memory->drop();
}

TEST_F(ColladaDatabaseTest, LookupsByIndexAndByIdStayInsideTheirLibrary)
{
	CColladaDatabase database("a.bdae");
	EXPECT_STREQ(database.getVersion(), "0,0,0,324");
	EXPECT_EQ(database.getMaterial(1), database.getMaterial("road"));
	// The library holds two materials, so 2 is the first index past its end; -1 covers the other
	// side.
	EXPECT_EQ(database.getMaterial(2), nullptr);
	EXPECT_EQ(database.getMaterial(-1), nullptr);
	EXPECT_EQ(database.getMaterial("Road"), nullptr) << "ids compare byte for byte";
	EXPECT_STREQ(database.getController("face-morph")->id.c_str(), "face-morph");
	EXPECT_EQ(database.getForce(2), database.getForce("wall"));
	EXPECT_EQ(database.getVisualScene(1), nullptr);
	// hip is nested under box, so this passes only if the lookup goes down into child nodes.
	ASSERT_NE(database.getNode("hip"), nullptr);
	EXPECT_STREQ(database.getNode("hip")->name.c_str(), "Hip");
	EXPECT_EQ(database.getNode("nothing"), nullptr);
	// Zeroed first, so the index set below is the only thing that can decide the result.
	collada::SInstanceMaterial outside = {};
	outside.iMaterial = 7;
	EXPECT_EQ(database.getInstanceMaterial(outside), nullptr) << "a bound material index past the library";
}

TEST_F(ColladaDatabaseTest, FindSearchesTheMaskedLibrariesInOrder)
{
	bdae::Scene scene = everyRecordScene();
	// An image and a material share one id, which makes the search order visible: whichever
	// library comes first wins.
	scene.images[0].id = "shared";
	scene.materials[0].id = "shared";
	saveBytes(Folder / "shared.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("shared.bdae");
	struct Case
	{
		const char* name;
		u32 mask;
		// The mask is both input and output. A hit replaces it with the bit of the library that
		// held the record, and a miss leaves it as it was passed.
		u32 foundMask;
		bool found;
	};
	// With 0xff the image wins over the material, while the materials bit alone reaches the
	// material. 0x7f leaves out the visual scenes, so "world" is missed. "lamp" is a light, and no
	// bit in 0xff covers the lights.
	const Case cases[] = {
	    {"shared", 0xff, CColladaDatabase::ELM_IMAGES, true},
	    {"shared", CColladaDatabase::ELM_MATERIALS, CColladaDatabase::ELM_MATERIALS, true},
	    {"shared", 0, 0, false},
	    {"lift", CColladaDatabase::ELM_ANIMATIONS, CColladaDatabase::ELM_ANIMATIONS, true},
	    {"jump", 0xff, CColladaDatabase::ELM_ANIMATION_CLIPS, true},
	    {"road-effect", 0xff, CColladaDatabase::ELM_EFFECTS, true},
	    {"packed", 0xff, CColladaDatabase::ELM_GEOMETRIES, true},
	    {"body-skin", 0xff, CColladaDatabase::ELM_CONTROLLERS, true},
	    {"world", 0xff, CColladaDatabase::ELM_VISUAL_SCENES, true},
	    {"world", 0x7f, 0x7f, false},
	    {"lamp", 0xff, 0xff, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.name) + " mask " + std::to_string(c.mask));
		// A fresh copy for each case, since find() writes to it.
		u32 mask = c.mask;
		void* record = database.find(c.name, mask);
		EXPECT_EQ(record != nullptr, c.found);
		EXPECT_EQ(mask, c.foundMask);
	}
	u32 mask = 0xff;
	// The mask alone does not prove which record came back, so the address is compared as well.
	EXPECT_EQ(database.find("shared", mask), database.getImage("shared"));
}

TEST_F(ColladaDatabaseTest, AnimationsAreFoundByTargetAndKind)
{
	CColladaDatabase database("a.bdae");
	const collada::SAnimation* lift = database.getAnimation("lift");
	EXPECT_EQ(database.getAnimation("box", SChannel::CT_POSITION_Z, 0), lift);
	// Component 9 matches too: for position kinds the component plays no part, in contrast to the
	// morphing weights below.
	EXPECT_EQ(database.getAnimation("box", SChannel::CT_POSITION, 9), lift) << "position kinds match each other";
	EXPECT_EQ(database.getAnimation("box", SChannel::CT_SCALE, 0), nullptr);
	// For morphing weights the component is the index of the morph target, and blink drives target
	// 1.
	EXPECT_EQ(database.getAnimation("face-morph", SChannel::CT_MORPHING_WEIGHT, 1), database.getAnimation("blink"));
	EXPECT_EQ(database.getAnimation("face-morph", SChannel::CT_MORPHING_WEIGHT, 0), nullptr) << "another target";
	EXPECT_EQ(database.getAnimation("road-effect", SChannel::CT_EFFECT_TRANSFORM, 0), database.getAnimation("scroll"));
	EXPECT_EQ(database.getBlendableAnimation(lift->firstChannel()), lift);
	// The cast picks the overload that takes an animation; a bare nullptr would not say which one
	// is meant.
	EXPECT_EQ(database.getBlendableAnimation(static_cast<const collada::SAnimation*>(nullptr)), nullptr);
}

TEST_F(ColladaDatabaseTest, DefaultValuesPointAtTheUnanimatedValue)
{
	CColladaDatabase database("a.bdae");
	const collada::SNode& box = *database.getNode("box");
	struct Case
	{
		const char* target;
		s32 kind;
		s32 component;
		// Null stands for a call that returns false and also writes null into the value.
		const void* expected;
	};
	const collada::SEffect& plain = *database.getEffect("plain-effect");
	// Position, rotation and colour kinds yield the address of the whole value even when one
	// component is asked for, whereas scale Y and Z yield that component. A diffuse texture has no
	// default colour, so road-effect gives null for CT_EFFECT_DIFFUSE but does have a texture
	// offset. Morph weight 2 lies past the weights, and a skin has none.
	const Case cases[] = {
	    {"box", SChannel::CT_TRANSFORM, 0, nullptr},
	    {"box", SChannel::CT_POSITION_Z, 0, &box.position},
	    {"box", SChannel::CT_ROTATION_W, 0, &box.rotation},
	    {"box", SChannel::CT_ROTATION_X, 0, nullptr},
	    {"box", SChannel::CT_SCALE_X, 0, &box.scale},
	    {"box", SChannel::CT_SCALE_Y, 0, &box.scale.Y},
	    {"box", SChannel::CT_SCALE_Z, 0, &box.scale.Z},
	    {"box", SChannel::CT_VISIBILITY, 0, &box.visibility},
	    {"face-morph", SChannel::CT_MORPHING_WEIGHT, 1, &database.getController("face-morph")->pMorph.get()->weights[1]},
	    {"face-morph", SChannel::CT_MORPHING_WEIGHT, 2, nullptr},
	    {"body-skin", SChannel::CT_MORPHING_WEIGHT, 0, nullptr},
	    {"lamp", SChannel::CT_LIGHT_COLOR, 0, &database.getLight("lamp")->color},
	    {"plain-effect", SChannel::CT_EFFECT_DIFFUSE_G, 0, plain.diffuse.pColor.get()},
	    {"plain-effect", SChannel::CT_EFFECT_TRANSPARENCY, 0, &plain.transparency},
	    {"plain-effect", SChannel::CT_EFFECT_AMBIENT, 0, plain.ambient.pColor.get()},
	    {"plain-effect", SChannel::CT_EFFECT_SPECULAR_A, 0, plain.specular.pColor.get()},
	    {"plain-effect", SChannel::CT_EFFECT_EMISSION, 0, nullptr},
	    {"road-effect", SChannel::CT_EFFECT_DIFFUSE, 0, nullptr},
	    {"road-effect", SChannel::CT_EFFECT_TRANSFORM_OFFSET_U, 0,
	     &(*database.getEffect("road-effect")->diffuse.pTexture.get())[0].offsetU},
	    {"missing", SChannel::CT_POSITION, 0, nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.target) + " kind " + std::to_string(c.kind));
		// Neither null nor a real address, so a call that writes null can be told from one that
		// writes nothing.
		void* value = reinterpret_cast<void*>(1);
		EXPECT_EQ(database.getDefaultValue(c.target, static_cast<SChannel::Type>(c.kind), &value, c.component),
		          c.expected != nullptr);
		EXPECT_EQ(value, c.expected);
	}
	// The table compared only addresses; this confirms that the pointer leads to the offset the
	// scene was written with.
	EXPECT_FLOAT_EQ((*database.getEffect("road-effect")->diffuse.pTexture.get())[0].offsetU, 0.25f);

	void* value = reinterpret_cast<void*>(1);
	// A missing node is not treated alike for all kinds: CT_POSITION in the table writes null,
	// while CT_SCALE_Y returns false and keeps the 1.
	EXPECT_FALSE(database.getDefaultValue("missing", SChannel::CT_SCALE_Y, &value, 0));
	EXPECT_EQ(value, reinterpret_cast<void*>(1)) << "kind 12 leaves the value alone for a missing node";
	// Texture offsets succeed even for a missing effect, and the pointer then leads to a default
	// of 0.
	EXPECT_TRUE(database.getDefaultValue("missing", SChannel::CT_EFFECT_TRANSFORM_OFFSET_V, &value, 0));
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(*static_cast<f32*>(value), 0.f);
	void* colourTransform = nullptr;
	EXPECT_TRUE(database.getDefaultValue("plain-effect", SChannel::CT_EFFECT_TRANSFORM_OFFSET_U, &colourTransform, 0));
	// The first pointer came from offset V of a missing effect and this one from offset U of an
	// existing effect. Equal addresses show that one value serves both, so a caller must not write
	// through it.
	EXPECT_EQ(colourTransform, value) << "a diffuse colour has no transform: the shared default stands in";
}

TEST_F(ColladaDatabaseTest, RotationKindsMatchEachOtherAndOtherKindsOnlyThemselves)
{
	bdae::Scene scene;
	// spin-x comes first on purpose: a search for CT_ROTATION has to pass over it to reach turn,
	// so a lookup that took any track on the node would fail.
	scene.animations = {
	    bdae::Animation::keyed("spin-x", "wheel", SChannel::CT_ROTATION_X, {0, 100}, {0.f, 1.f}),
	    bdae::Animation::keyed("turn", "wheel", SChannel::CT_ROTATION_W, {0, 100}, {0.f, 90.f}),
	};
	saveBytes(Folder / "turn.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("turn.bdae");
	ASSERT_TRUE(database.isValid());
	const collada::SAnimation* turn = database.getAnimation("turn");
	EXPECT_EQ(database.getAnimation("wheel", SChannel::CT_ROTATION, 0), turn) << "a quaternion finds the angle track";
	EXPECT_EQ(database.getAnimation("wheel", SChannel::CT_ROTATION_W, 7), turn) << "rotations ignore the component";
	EXPECT_EQ(database.getAnimation("wheel", SChannel::CT_ROTATION_X, 0), database.getAnimation("spin-x"));
	// The same request with component 0 succeeds one line up, so only the component can cause this
	// miss.
	EXPECT_EQ(database.getAnimation("wheel", SChannel::CT_ROTATION_X, 1), nullptr) << "other kinds compare the component";
	EXPECT_EQ(database.getAnimation("wheel", SChannel::CT_ROTATION_Y, 0), nullptr);
}

TEST_F(ColladaDatabaseTest, QuantisedAndFloatMeshesHoldTheirVertices)
{
	bdae::Scene scene;
	bdae::Vertices vertices;
	// X runs from -1 to 3, Y from 0 to 2 and Z from 0 to 1. The ranges differ, so mixing up the
	// factors of two axes would show in the results.
	vertices.positions = {{-1, 0, 0}, {3, 0, 0.5f}, {3, 2, 1}};
	vertices.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
	vertices.uvs = {{{0, 1}}, {{1, 1}}, {{1, 0}}};
	bdae::Geometry packed;
	packed.id = "packed";
	packed.mesh = bdae::quantisedMesh(vertices, {0, 1, 2}, "m");
	bdae::Geometry plain;
	plain.id = "plain";
	plain.mesh = bdae::floatMesh(vertices, {0, 1, 2}, "m");
	scene.geometries = {packed, plain};
	saveBytes(Folder / "meshes.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("meshes.bdae");
	ASSERT_TRUE(database.isValid());

	const collada::SMesh& quantised = *database.getGeometry("packed")->pMesh.get();
	const collada::SMesh::InterleavedData& block = *quantised.pInterleaved.get();
	// An ASSERT, because the lines below index the offsets and factors of these sources.
	ASSERT_EQ(quantised.iInterleaved, 3);
	const collada::SMesh::InterleavedData::ScaleAndOffset& factors = *block.pScaleOffsets[0].get();
	// Skips two whole vertices by stride, then moves to the position within the vertex; the sum is
	// formed before the cast, so it does not count in s16 steps.
	const s16* third = reinterpret_cast<const s16*>(block.data.get() + 2 * block.stride + block.offsets[0]);
	// A stored value turns back into a coordinate as raw * scale + offset. If the X range of 4 is
	// spread over 65535 steps, one step is about 0.00006, well inside the tolerance.
	EXPECT_NEAR(third[0] * factors.scale.X + factors.offset.X, 3.f, 1e-3f);
	EXPECT_NEAR(third[1] * factors.scale.Y + factors.offset.Y, 2.f, 1e-3f);
	EXPECT_NEAR(third[2] * factors.scale.Z + factors.offset.Z, 1.f, 1e-3f);
	// Texture coordinates have factors of their own; those of the positions would give wrong
	// values here.
	const collada::SMesh::InterleavedData::ScaleAndOffset& uvFactors = *block.pScaleOffsets[1].get();
	const s16* firstUv = reinterpret_cast<const s16*>(block.data.get() + block.offsets[1]);
	// Index 1 is v, and the first vertex was given (0, 1).
	EXPECT_NEAR(firstUv[1] * uvFactors.scale.Y + uvFactors.offset.Y, 1.f, 1e-3f);
	const collada::SMeshBuffer& buffer = quantised.meshBuffers[0];
	EXPECT_EQ(buffer.positionSource, 0);
	// Here the texture coordinates are source 1, while in the float mesh they are source 2, so
	// readers must go by these fields and not by a fixed order.
	EXPECT_EQ(buffer.texcoord0Source, 1);
	// The highest index in use, not the number of vertices: three vertices give 2.
	EXPECT_EQ(buffer.maxIndex, 2);
	EXPECT_FLOAT_EQ(quantised.boundingBox.MinEdge.X, -1.f);
	EXPECT_FLOAT_EQ(quantised.boundingBox.MaxEdge.Y, 2.f);

	const collada::SMesh& floats = *database.getGeometry("plain")->pMesh.get();
	ASSERT_EQ(floats.pSources.size(), 3u);
	EXPECT_EQ(floats.pSources[0].type, collada::EST_FLOAT);
	// Positions lie flat with three floats per vertex, so y of vertex 2 is at 2 * 3 + 1 = 7.
	EXPECT_FLOAT_EQ(floats.pSources[0].fData[7], 2.f) << "y of the third vertex";
	EXPECT_EQ(floats.meshBuffers[0].normalSource, 1);
	EXPECT_EQ(floats.meshBuffers[0].texcoord0Source, 2);
	// Two floats per vertex here, so v of vertex 2 is at 2 * 2 + 1 = 5.
	EXPECT_FLOAT_EQ(floats.pSources[2].fData[5], 0.f) << "v of the third vertex";
}

TEST(ColladaTrackKinds, EveryChannelKindHasItsSharedTrack)
{
	struct Run
	{
		s32 first, last;
		collada::E_ANIMATION_TRACK_KIND track;
		// True where each kind in the run has its own track, numbered upwards from the first;
		// false where the whole run shares one.
		bool consecutive;
	};
	// Both ends are inclusive and the runs join without gaps from 0 to 300, so kinds that have no
	// track are checked as well. A new channel kind has to be split out of the run that covers it
	// now.
	const Run runs[] = {
	    {0, 0, collada::EATK_NONE, false},
	    {1, 4, collada::EATK_POSITION, true},
	    {5, 5, collada::EATK_QUATERNION, false},
	    {6, 8, collada::EATK_NONE, false},
	    {9, 9, collada::EATK_QUATERNION_ANGLE, false},
	    {10, 10, collada::EATK_VECTOR3D, false},
	    {11, 13, collada::EATK_NONE, false},
	    {14, 14, collada::EATK_WEIGHT, false},
	    {15, 15, collada::EATK_NONE, false},
	    {16, 16, collada::EATK_LIGHT_COLOR, false},
	    {17, 19, collada::EATK_NONE, false},
	    {20, 20, collada::EATK_VISIBILITY, false},
	    {21, 25, collada::EATK_DIFFUSE, true},
	    {26, 26, collada::EATK_TRANSPARENCY, false},
	    {27, 27, collada::EATK_NONE, false},
	    {28, 32, collada::EATK_FLOAT, false},
	    {33, 33, collada::EATK_VECTOR3D, false},
	    {34, 38, collada::EATK_FLOAT, false},
	    {39, 39, collada::EATK_VECTOR3D, false},
	    {40, 46, collada::EATK_FLOAT, false},
	    {47, 51, collada::EATK_AMBIENT, true},
	    {52, 56, collada::EATK_SPECULAR, true},
	    {57, 61, collada::EATK_EMISSION, true},
	    {62, 256, collada::EATK_NONE, false},
	    {257, 261, collada::EATK_TEXTURE_TRANSFORM, false},
	    {262, 300, collada::EATK_NONE, false},
	};
	for (const Run& run : runs)
		for (s32 kind = run.first; kind <= run.last; ++kind)
		{
			collada::SChannel channel = {};
			channel.type = kind;
			// Kind 23 lies in the consecutive run from 21, so it expects EATK_DIFFUSE + 2; kind 30
			// lies in a shared run and expects plain EATK_FLOAT.
			const s32 expected = run.track + (run.consecutive ? kind - run.first : 0);
			EXPECT_EQ(CColladaDatabase::getAnimationTrackKind(&channel), expected) << "kind " << kind;
		}
	EXPECT_EQ(CColladaDatabase::getAnimationTrackKind(static_cast<const collada::SChannel*>(nullptr)),
	          collada::EATK_NONE);
}

TEST_F(ColladaDatabaseTest, TheLastHandleUnloadsOnlyWithTheSwitchOn)
{
	CResFileManager& cache = *CResFileManager::s_Inst;
	{
		CColladaDatabase first("a.bdae");
		CColladaDatabase copy = first;
		// One reference for each of the two handles and one for the cache itself.
		EXPECT_EQ(first.getResFile()->getReferenceCount(), 3);
	}
	// With both handles gone only the cache's reference was left, and automatic unloading, on by
	// default here, removed the file.
	EXPECT_EQ(cache.getFileCount(), 0u);
	cache.setAutoUnload(false);
	{
		CColladaDatabase held("a.bdae");
	}
	EXPECT_EQ(cache.getFileCount(), 1u);
	// The single reference is the cache's own, which shows that the handle gave its reference back
	// although the file stayed loaded.
	EXPECT_EQ(cache.get("a.bdae", false)->getReferenceCount(), 1);
	// Turned back on so the switch is not left off after this test.
	cache.setAutoUnload(true);
}

TEST_F(ColladaDatabaseTest, AHandleOutlivesAForcedUnloadAndAReloadOfItsName)
{
	CResFileManager& cache = *CResFileManager::s_Inst;
	// Created with new so that the test decides when they die: after the reload of the same name,
	// but before fresh.
	CColladaDatabase* old = new CColladaDatabase("a.bdae");
	CColladaDatabase* oldCopy = new CColladaDatabase(*old);
	// Forcing takes the file out of the cache although two handles still use it; the result says
	// that the file itself lives on until they let go.
	EXPECT_EQ(cache.unload("a.bdae", true), CResFileManager::EUR_REMOVED_STILL_HELD);
	CColladaDatabase fresh("a.bdae");
	ASSERT_TRUE(fresh.isValid());
	// The name now leads to a second file object, so two images of a.bdae exist side by side.
	EXPECT_NE(fresh.getResFile(), old->getResFile());
	delete old;
	delete oldCopy; // the old file is freed here; the fresh one under the same name must stay
	EXPECT_EQ(cache.getFileCount(), 1u);
	// Reads through the fresh file after the old one is gone, to show that its image was left
	// intact.
	EXPECT_STREQ(fresh.getRoot()->libraryAnimationClips[0].id.c_str(), "idle");
}

TEST_F(ColladaDatabaseTest, AMaterialOfAnotherFileStaysValidWhileTheAskingFileLives)
{
	bdae::Scene other;
	bdae::Material metal;
	metal.id = "metal";
	// A value to recognise the record by, read again once the cache has been emptied.
	metal.renderPriority = 7;
	bdae::Effect effect;
	effect.id = "metal-effect";
	other.effects = {effect};
	other.materials = {metal};
	// A subfolder makes the asking file's folder differ from the working folder, so the bare name
	// "other.bdae" can be found only beside main.bdae.
	std::filesystem::create_directories(Folder / "lib");
	saveBytes(Folder / "lib/other.bdae", bdae::writeBdae(other));
	saveBytes(Folder / "lib/main.bdae", bdae::writeBdae(everyRecordScene()));
	CColladaDatabase database("lib/main.bdae");
	collada::SMaterial* material = database.getMaterial("other.bdae", "metal");
	ASSERT_NE(material, nullptr) << "found beside the asking file";
	// The file is there but the id is not: the result is null, just as for a missing file.
	EXPECT_EQ(database.getMaterial("other.bdae", "none"), nullptr);
	// The failed open reports to standard output, so the capture has to start before the call and
	// be collected right after it.
	testing::internal::CaptureStdout();
	EXPECT_EQ(database.getMaterial("missing.bdae", "metal"), nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
	          "- Error - File not found   -\nmissing.bdae\n----------------------------\n")
	    << "the name is opened as given, inside the asking file's folder";
	// canonical() resolves symbolic links, which a temporary folder's path may contain, so that
	// both sides name the folder in the same form. The check follows a failed lookup, where a
	// missed restore would show.
	EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(Folder.Folder.Path)) << "the working folder is restored";
	// Empties the cache, so from here on only what database holds can keep the other file and its
	// material in memory.
	CResFileManager::s_Inst->unloadAll();
	EXPECT_EQ(material->renderPriority, 7) << "the other file is kept loaded";
	collada::SInstanceMaterial bound = {};
	// A zeroed binding has index 0 and resolves to the asking file's first material, which still
	// works after unloadAll().
	EXPECT_EQ(database.getInstanceMaterial(bound), database.getMaterial(0));
}

TEST_F(ColladaDatabaseTest, AnImageObjectCarriesItsTextureAndHoldsTheFile)
{
	// Writes a 1 by 1 red picture for the image record to load. The quotes keep a path with spaces
	// in one piece, and without the picture the texture checks below would mean nothing.
	ASSERT_TRUE(runCommand(MagickConvert + " -size 1x1 xc:red '" + (Folder / "road.png") + "'"));
	// Declared outside the block so that the image outlives the database that made it.
	collada::CImage* image = nullptr;
	{
		CColladaDatabase database("a.bdae");
		image = database.constructImage("road-image", nullptr);
		ASSERT_NE(image, nullptr);
		// Index 9 is past the image library, which gives null and no object to drop.
		EXPECT_EQ(database.constructImage(9, nullptr), nullptr);
	}
	EXPECT_EQ(CResFileManager::s_Inst->getFileCount(), 1u) << "the image's handle keeps the file";
	EXPECT_STREQ(image->UID, "road-image");
	ASSERT_NE(image->m_pTexture, nullptr);
	// The image shares the texture kept by its file and does not load a second one.
	EXPECT_EQ(image->m_pTexture, image->Collada.getResFile()->getTexture(image->m_Image));
	// Dropping the image destroys its handle too. That was the last one, so the file is unloaded
	// and the count falls to 0.
	image->drop();
	EXPECT_EQ(CResFileManager::s_Inst->getFileCount(), 0u);
}
} // namespace test
} // namespace zaz
