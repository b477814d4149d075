// The particle system node on the null driver: its step (first step, emission into place, cap, expiry,
// invisibility, bounding box), quads and colours, attributes with emitter and affectors, and clones.
#include "../../io/FileTestSupport.h"
#include "../SceneTestSupport.h"
#include "CAnimatedMeshSceneNode.h"
#include "CAttributes.h"
#include "CParticleAnimatedMeshSceneNodeEmitter.h"
#include "CParticleBoxEmitter.h"
#include "CParticleSystemSceneNode.h"
#include "IParticleAttractionAffector.h"
#include "IParticleCylinderEmitter.h"
#include "IParticleMeshEmitter.h"
#include "IParticleRingEmitter.h"
#include "IParticleSphereEmitter.h"
#include "IParticleFadeOutAffector.h"
#include "IParticleGravityAffector.h"
#include "IParticleRotationAffector.h"
#include "IParticleSizeAffector.h"
#include "IParticleSpinAffector.h"
#include "ICameraSceneNode.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using scene::SParticle;

//! Hands out the particles it is given on its next call, once.
class FixedEmitter : public scene::IParticleEmitter
{
public:
	s32 emitt(u32, u32, SParticle*& out) override
	{
		// Calls without particles are counted too, so Calls shows how often the node asked, not
		// how often it got something.
		Calls++;
		if (Next.empty())
			return 0;
		// The node reads the particles through out after this call returns, so they must sit in
		// storage that outlives it. Handed keeps them until the next call that has something to
		// give; pointing out at Next would leave it on a cleared vector.
		Handed = Next;
		Next.clear();
		out = Handed.data();
		return s32(Handed.size());
	}
	void setDirection(const core::vector3df&) override {}
	void setMinParticlesPerSecond(u32) override {}
	void setMaxParticlesPerSecond(u32) override {}
	void setMinStartColor(const video::SColor&) override {}
	void setMaxStartColor(const video::SColor&) override {}
	const core::vector3df& getDirection() const override { return Direction; }
	u32 getMinParticlesPerSecond() const override { return 1; }
	u32 getMaxParticlesPerSecond() const override { return 1; }
	const video::SColor& getMinStartColor() const override { return Colour; }
	const video::SColor& getMaxStartColor() const override { return Colour; }

	std::vector<SParticle> Next, Handed;
	core::vector3df Direction;
	video::SColor Colour;
	int Calls = 0;
};

// Times are in milliseconds on the clock that the tests pass to doParticleSystem, and velocity is
// distance per millisecond. Current and start values begin equal, so a difference after a step
// shows which of the two the node changed.
SParticle particle(const core::vector3df& pos, const core::vector3df& velocity, u32 start, u32 end,
                   video::SColor colour = video::SColor(255, 255, 255, 255))
{
	SParticle p{};
	p.pos = pos;
	p.vector = p.startVector = velocity;
	p.startTime = start;
	p.endTime = end;
	p.color = p.startColor = colour;
	return p;
}

class ParticleSystemNode : public ::testing::Test
{
protected:
	// The node is added without an emitter of its own and gets the scripted one. After the drop
	// the node alone holds the emitter, so a test that calls setEmitter with another one must not
	// use Emitter again.
	void SetUp() override
	{
		Node = static_cast<scene::CParticleSystemSceneNode*>(Scene.Smgr->addParticleSystemSceneNode(false));
		Emitter = new FixedEmitter();
		Node->setEmitter(Emitter);
		Emitter->drop();
	}

	// The scene owns Node, and Node owns Emitter; both members are plain pointers, which is why
	// the fixture has nothing to release at the end.
	SceneFixture Scene;
	scene::CParticleSystemSceneNode* Node = nullptr;
	FixedEmitter* Emitter = nullptr;
};

TEST_F(ParticleSystemNode, FirstStepOnlyStartsTheClockThenParticlesArePlacedByTheNode)
{
	Node->setPosition({10, 0, 0});
	Node->setRotation(scene::ISceneNode::quaternionFromEulerRadians({0, 0, core::PI / 2}));
	Node->updateAbsolutePosition(false);
	// The offset and the velocity are the same vector, so a single turned vector serves below as
	// the expected value for both.
	Emitter->Next = {particle({1, 0, 0}, {1, 0, 0}, 100, 5000)};
	// The first step has no earlier time to measure from. It only records 100, and the queued
	// particle stays in Next for the step at 110, which then counts as 10 ms long.
	Node->doParticleSystem(100);
	EXPECT_EQ(Emitter->Calls, 0);
	EXPECT_EQ(Node->getNumberOfParticles(), 0u);
	Node->doParticleSystem(110);
	ASSERT_EQ(Node->getNumberOfParticles(), 1u);
	const SParticle& p = Node->getParticles()[0];
	// Where the node puts a point (1, 0, 0) of its own space: a child placed there shows it.
	scene::ISceneNode* marker = Scene.Smgr->addEmptySceneNode(Node);
	marker->setPosition({1, 0, 0});
	marker->updateAbsolutePosition(false);
	const core::vector3df placed = marker->getAbsolutePosition();
	// Taking the node's position away leaves only the turned offset. A velocity is a direction, so
	// it must match this and not the placed point.
	const core::vector3df turned = placed - Node->getAbsolutePosition();
	// Guards the test itself: if the rotation were lost, the turned and unturned vectors would be
	// equal and the checks below could not tell them apart. With it, X of the particle should be
	// 10 from the node, 0 from the turned offset and 10 from the movement, 20 in all.
	ASSERT_NEAR(turned.X, 0, 1e-6) << "a quarter turn about Z takes +X off the X axis";
	EXPECT_NEAR(p.startVector.X, turned.X, 1e-6);
	EXPECT_NEAR(p.startVector.Y, turned.Y, 1e-6);
	// The position is placed like the point, then moved 10 ms by its velocity, which is not turned (only the
	// start velocity is).
	EXPECT_NEAR(p.pos.X, placed.X + 10, 1e-5);
	EXPECT_NEAR(p.pos.Y, placed.Y, 1e-5);
}

TEST_F(ParticleSystemNode, ABurstOfTwentyThousandKeepsExactlyTheCap)
{
	Node->doParticleSystem(100);
	// A zero velocity and an end far beyond the last step mean that only the cap can remove a
	// particle, and X stays equal to the index it was emitted with.
	Emitter->Next.assign(20000, particle({0, 0, 0}, {0, 0, 0}, 100, 90000));
	for (u32 i = 0; i < 20000; ++i)
		Emitter->Next[i].pos.X = f32(i);
	Node->doParticleSystem(200);
	ASSERT_EQ(Node->getNumberOfParticles(), 16250u);
	EXPECT_EQ(Node->getParticles()[16249].pos.X, 16249.0f) << "the first ones are kept, in order";
	// With the system already full, the room left is zero and all five newcomers are turned away;
	// no older particle makes way for them.
	Emitter->Next.assign(5, particle({0, 0, 0}, {0, 0, 0}, 100, 90000));
	Node->doParticleSystem(300);
	EXPECT_EQ(Node->getNumberOfParticles(), 16250u);
}

TEST_F(ParticleSystemNode, ExpiredParticlesGoAllAtOnceAndTheRestKeepTheirOrder)
{
	Node->doParticleSystem(100);
	// Indices divisible by 3 end at 500 and the others at 1000, so the particles to remove are
	// spread through the whole array rather than lying together at one end.
	for (u32 i = 0; i < 16250; ++i)
		Emitter->Next.push_back(particle({f32(i), 0, 0}, {0, 1, 0}, 100, i % 3 ? 1000 : 500));
	Node->doParticleSystem(200);
	Node->doParticleSystem(500);
	ASSERT_EQ(Node->getNumberOfParticles(), 16250u) << "ending at the step's time, a particle lives through it";
	Node->doParticleSystem(501);
	// The multiples of 3 from 0 to 16248 number 16248 / 3 + 1 = 5417, which leaves 10833
	// particles.
	ASSERT_EQ(Node->getNumberOfParticles(), 16250u - 5417u);
	for (u32 i = 0; i < Node->getNumberOfParticles(); ++i)
	{
		// Maps a survivor's place to the index it was emitted with. The survivors are 1, 2, 4, 5,
		// 7, 8 and so on, two from each group of three: place 2 gives 2 / 2 * 3 + 1 + 0 = 4, and
		// place 3 gives 3 + 1 + 1 = 5. A removal that filled gaps from the end would break this
		// order.
		const u32 source = i / 2 * 3 + 1 + i % 2;
		ASSERT_EQ(Node->getParticles()[i].pos.X, f32(source)) << i;
		ASSERT_EQ(Node->getParticles()[i].pos.Y, 401.0f) << "moved 1 a millisecond from 100 (the step before its own) to 501";
	}
}

TEST_F(ParticleSystemNode, AnInvisibleNodeEmitsNothingButItsParticlesAgeAndMove)
{
	Node->doParticleSystem(100);
	// The first particle ends at 400, between the two steps, and the second outlives the test, so
	// the one hidden step has to show both ageing and movement.
	Emitter->Next = {particle({0, 0, 0}, {0, 1, 0}, 100, 400), particle({0, 0, 0}, {0, 1, 0}, 100, 9000)};
	Node->doParticleSystem(200);
	Node->setVisible(false);
	// Queued as bait: if the hidden node still asked its emitter, this particle would raise both
	// the call count and the particle count.
	Emitter->Next = {particle({0, 0, 0}, {0, 0, 0}, 300, 9000)};
	Node->doParticleSystem(500);
	// The single call is the one from the step at 200. The step at 100 only started the clock, and
	// the hidden step at 500 made none.
	EXPECT_EQ(Emitter->Calls, 1);
	ASSERT_EQ(Node->getNumberOfParticles(), 1u);
	EXPECT_EQ(Node->getParticles()[0].pos.Y, 400.0f) << "moved from 100 to 500";
}

TEST_F(ParticleSystemNode, TheBoxHoldsTheParticlesAndTheirQuadsInTheNodesSpace)
{
	Node->setPosition({100, 0, 0});
	Node->updateAbsolutePosition(false);
	// The larger side is 6, so the margin around each particle is 3 on every axis, even on X,
	// where half of the width would be only 1.
	Node->setParticleSize({2, 6});
	Node->doParticleSystem(100);
	Emitter->Next = {particle({0, 0, 0}, {0, 0, 0}, 100, 9000), particle({4, -2, 1}, {0, 0, 0}, 100, 9000)};
	Node->doParticleSystem(200);
	// The particles lie in global space, so the node's position has to be taken off again. From
	// the node they are at (0, 0, 0) and (4, -2, 1): the lowest corner is (0, -2, 0) less 3, the
	// highest (4, 0, 1) plus 3.
	const core::aabbox3df& box = Node->getBoundingBox();
	// Global particles at (100, 0, 0) and (104, -2, 1), each 3 around (half the larger side), seen from the node.
	EXPECT_EQ(box.MinEdge, core::vector3df(-3, -5, -3));
	EXPECT_EQ(box.MaxEdge, core::vector3df(7, 3, 4));
	// The step that removes the last ones leaves the box of the node's own place; later steps keep it.
	Node->doParticleSystem(9001);
	EXPECT_EQ(Node->getNumberOfParticles(), 0u);
	Node->doParticleSystem(9500);
	// The margin of 3 remains even without particles, so an empty system has a box 6 wide around
	// its origin and not one of zero size.
	EXPECT_EQ(Node->getBoundingBox().MinEdge, core::vector3df(-3, -3, -3));
	EXPECT_EQ(Node->getBoundingBox().MaxEdge, core::vector3df(3, 3, 3));
}

//! Quads are laid out for a camera looking down -Z from (0, 0, 50).
class ParticleQuads : public ParticleSystemNode
{
protected:
	// The base set-up has to run first, because it creates Node. The camera comes before any
	// drawing, since the quads are turned to face it.
	void SetUp() override
	{
		ParticleSystemNode::SetUp();
		Camera = Scene.Smgr->addCameraSceneNode(nullptr, {0, 0, 50}, {0, 0, 0});
		// Called by hand, as these tests call the node's render directly and never draw the whole
		// scene.
		Camera->OnRegisterSceneNode();
		Node->setParticleSize({4, 2});
		// Uses up the first step, which only starts the clock, so that the step at 200 in each
		// test emits straight away.
		Node->doParticleSystem(100);
	}
	scene::ICameraSceneNode* Camera = nullptr;
};

TEST_F(ParticleQuads, TransparencyPullsTheParticlesColourTowardsTheFadeTargetAtEveryDrawing)
{
	// The colour is given as alpha, red, green, blue, so the target is a fully transparent blue.
	// The particle below has 899800 ms left after its step, far more than the fade time of 100000,
	// so the affector does not fade it yet and only its target matters here.
	scene::IParticleFadeOutAffector* fade = Node->createFadeOutParticleAffector(video::SColor(0, 0, 0, 255), 100000);
	Node->addAffector(fade);
	fade->drop();
	Emitter->Next = {particle({0, 0, 0}, {0, 0, 0}, 200, 900000, video::SColor(255, 200, 100, 0))};
	Node->doParticleSystem(200);
	Node->setTransparency(0.5f);
	Node->render(nullptr);
	// With a transparency of 0.5 each channel goes half of the way to the target, cut to a whole
	// number: 255 to 127, 200 to 100, 100 to 50, and blue up from 0 to 127.
	EXPECT_EQ(Node->getQuadVertices()[0].Color, video::SColor(127, 100, 50, 127)) << "halfway";
	Node->render(nullptr);
	// Pulled halfway again from where the first drawing left it: 127 / 2, 100 / 2, 50 / 2, 127 + 128 / 2.
	const video::SColor twice(63, 50, 25, 191);
	EXPECT_EQ(Node->getQuadVertices()[0].Color, twice);
	// Drawing writes the pulled colour back into the particle, so render changes state: each
	// further drawing below full opacity shifts the colour again, even when no step lies between.
	EXPECT_EQ(Node->getParticles()[0].color, twice);
	Node->setTransparency(1.0f);
	Node->render(nullptr);
	EXPECT_EQ(Node->getQuadVertices()[3].Color, twice) << "an opaque node pulls nothing";
}

TEST_F(ParticleQuads, EveryQuadAddedTakesTheFourTextureCornersInItsCornerOrder)
{
	Emitter->Next = {particle({0, 0, 0}, {0, 0, 0}, 200, 9000), particle({9, 0, 0}, {0, 0, 0}, 200, 9000)};
	Node->doParticleSystem(200);
	Node->render(nullptr);
	// Corners P - A + B, P - A - B, P + A - B and P + A + B.
	const core::vector2d<f32> corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	const video::S3DVertex* v = Node->getQuadVertices();
	// Each particle has four vertices in a row. Two particles are checked so that the pattern is
	// also seen to repeat: vertex 5 belongs to the second quad and must have the coordinates of
	// corner 1, (0, 1).
	for (u32 k = 0; k < 8; ++k)
		EXPECT_EQ(v[k].TCoords, corners[k % 4]) << k;
}

TEST_F(ParticleQuads, ADisabledSizeAffectorStillSizesEveryQuad)
{
	scene::IParticleSizeAffector* size = Node->createSizeAffector(8, 0, 0, 0);
	Node->addAffector(size);
	Emitter->Next = {particle({0, 0, 0}, {0, 0, 0}, 200, 9000)};
	Node->doParticleSystem(200);
	// Switched off after the step but before the first drawing, so the size found below can only
	// come from the node still using the affector while it is disabled.
	size->setEnabled(false);
	size->drop();
	Node->render(nullptr);
	const video::S3DVertex* v = Node->getQuadVertices();
	// Corners 1 and 2 differ by twice A, the width, and corners 0 and 1 by twice B, the height.
	// The node's own size of 4 by 2 would give 4 and 2 here, so 8 on both sides must come from the
	// affector.
	EXPECT_NEAR(v[2].Pos.getDistanceFrom(v[1].Pos), 8, 1e-4) << "width";
	EXPECT_NEAR(v[0].Pos.getDistanceFrom(v[1].Pos), 8, 1e-4) << "height";
	Node->setParticleSize({0, 0});
	Node->render(nullptr);
	EXPECT_NEAR(v[2].Pos.getDistanceFrom(v[1].Pos), 8, 1e-4) << "whatever the particle size";
}

TEST_F(ParticleSystemNode, AttributesRoundTripWithEmitterAndEveryAffectorThatKeepsSettingsInOrder)
{
	scene::IParticleEmitter* box = Node->createBoxEmitter(core::aabbox3df(-1, -2, -3, 1, 2, 3), {0, 0.5f, 0}, 3, 4,
	                                                       video::SColor(255, 1, 2, 3), video::SColor(255, 4, 5, 6),
	                                                       100, 200, 7);
	Node->setEmitter(box);
	box->drop();
	// The attraction affector at index 0 and the rotation affector at index 2 are the two that the
	// list does not keep; the loop that adds the affectors back relies on these places.
	scene::IParticleAffector* affectors[] = {
	    Node->createAttractionAffector({1, 2, 3}, 9, false, true, false, true),
	    Node->createFadeOutParticleAffector(video::SColor(10, 20, 30, 40), 300),
	    Node->createRotationAffector({0, 45, 0}, {5, 5, 5}),
	    Node->createGravityAffector({0, -2, 0}, 400),
	    Node->createSizeAffector(6, 7, 8, 9),
	    Node->createSpinAffector(500, 11),
	};
	for (scene::IParticleAffector* affector : affectors)
		Node->addAffector(affector);
	Node->setParticlesAreGlobal(false);
	Node->setParticleSize({3, 4});

	io::CAttributes* written = new io::CAttributes();
	io::SAttributeReadWriteOptions closing;
	closing.Flags = 2;
	Node->serializeAttributes(written, &closing);
	// Written with these options, the list closes with an entry that names no affector.
	EXPECT_STREQ(written->getAttributeAsEnumeration(s32(written->getAttributeCount() - 1)), "None");

	// This node lives on the stack, so it is never dropped. It is built with true where the
	// fixture used false, and its emitter has to be replaced by the box from the list.
	scene::CParticleSystemSceneNode read(true);
	read.deserializeAttributes(written, nullptr);
	// Attraction and rotation affectors keep no settings in the list and are not restored; the others
	// follow in their order with their settings.
	const scene::E_PARTICLE_AFFECTOR_TYPE kinds[] = {scene::EPAT_FADE_OUT, scene::EPAT_GRAVITY, scene::EPAT_SIZE,
	                                                 scene::EPAT_SPIN};
	u32 k = 0;
	for (const scene::IParticleAffector* affector : read.getAffectors())
		EXPECT_EQ(affector->getType(), kinds[k++]);
	// The loop alone would also pass with an empty or shortened list, so the count has to be
	// checked as well.
	EXPECT_EQ(k, 4u);
	io::CAttributes* again = new io::CAttributes();
	read.serializeAttributes(again, &closing);
	// Builds the list to compare with: the source node with just the four affectors that are kept,
	// in the same order. The test still holds its own reference to each affector, so they survive
	// this removal, and that is why they are dropped only at the end.
	Node->removeAllAffectors();
	for (u32 a = 0; a < 6; ++a)
		if (a != 0 && a != 2)
			Node->addAffector(affectors[a]);
	io::CAttributes* withoutThem = new io::CAttributes();
	Node->serializeAttributes(withoutThem, &closing);
	// Stops the test on unequal lengths, so that the loop below never asks for an entry the other
	// list does not have.
	ASSERT_EQ(again->getAttributeCount(), withoutThem->getAttributeCount());
	for (u32 i = 0; i < withoutThem->getAttributeCount(); ++i)
	{
		EXPECT_STREQ(again->getAttributeName(s32(i)), withoutThem->getAttributeName(s32(i)));
		EXPECT_EQ(again->getAttributeAsString(s32(i)), withoutThem->getAttributeAsString(s32(i)))
		    << withoutThem->getAttributeName(s32(i));
	}
	for (scene::IParticleAffector* affector : affectors)
		affector->drop();
	withoutThem->drop();
	again->drop();
	written->drop();
}

TEST_F(ParticleSystemNode, ASceneFileRestoresTheNodeWithItsEmitterAndAffectors)
{
	scene::IParticleSystemSceneNode* node = Scene.Smgr->addParticleSystemSceneNode(true, nullptr, 33);
	node->setName("sparks");
	scene::IParticleAffector* affectors[] = {node->createFadeOutParticleAffector(video::SColor(1, 2, 3, 4), 700),
	                                         node->createGravityAffector({4, 5, 6}, 2),
	                                         node->createSizeAffector(3, 10, 200, 300)};
	for (scene::IParticleAffector* affector : affectors)
	{
		// The node takes its own reference, so once the test gives up its one, the affectors live
		// and die with the node.
		node->addAffector(affector);
		affector->drop();
	}
	ScratchFolder folder;
	const std::string path = folder / "sparks.scene";
	ASSERT_TRUE(Scene.Smgr->saveScene(path.c_str()));

	// A second manager shares the driver and file system but starts with its own scene, so the
	// node found by name can only have come from the file.
	scene::CSceneManager* reloaded = new scene::CSceneManager(Scene.Driver, Scene.FileSystem, nullptr);
	ASSERT_TRUE(reloaded->loadScene(path.c_str()));
	auto* read = static_cast<scene::CParticleSystemSceneNode*>(reloaded->getSceneNodeFromName("sparks"));
	ASSERT_NE(read, nullptr);
	// The cast above checks nothing at run time; this comparison is what confirms the kind of node
	// that was loaded.
	ASSERT_EQ(read->getType(), scene::ESNT_PARTICLE_SYSTEM);
	io::CAttributes* original = new io::CAttributes();
	io::CAttributes* restored = new io::CAttributes();
	node->serializeAttributes(original);
	read->serializeAttributes(restored);
	ASSERT_EQ(restored->getAttributeCount(), original->getAttributeCount());
	for (u32 i = 0; i < original->getAttributeCount(); ++i)
		EXPECT_EQ(restored->getAttributeAsString(s32(i)), original->getAttributeAsString(s32(i)))
		    << original->getAttributeName(s32(i));
	EXPECT_EQ(read->getAffectors().getSize(), 3u);
	original->drop();
	restored->drop();
	// The loaded node belongs to this manager, so read must not be used after this point.
	reloaded->drop();
}

TEST_F(ParticleSystemNode, EveryEmitterKindIsWrittenByItsName)
{
	scene::SMesh* mesh = new scene::SMesh();
	scene::IAnimatedMeshSceneNode* animated =
	    Scene.Smgr->addAnimatedMeshSceneNode(nullptr, nullptr, -1, {}, {}, {1, 1, 1}, true);
	// Arguments left out of a call take the defaults of the pointer's static type, so going
	// through the interface makes its defaults apply in the calls below.
	scene::IParticleSystemSceneNode* system = Node;
	const std::pair<scene::IParticleEmitter*, const char*> kinds[] = {
	    {system->createPointEmitter(), "Point"},
	    {system->createAnimatedMeshSceneNodeEmitter(animated), "AnimatedMesh"},
	    {system->createBoxEmitter(), "Box"},
	    {system->createCylinderEmitter({0, 0, 0}, 1, {0, 1, 0}, 2), "Cylinder"},
	    {system->createMeshEmitter(mesh), "Mesh"},
	    {system->createRingEmitter({0, 0, 0}, 1, 0.5f), "Ring"},
	    {system->createSphereEmitter({0, 0, 0}, 1), "Sphere"}};
	for (const auto& kind : kinds)
	{
		// Each pass replaces the emitter of the pass before. With the creator's reference dropped
		// at once, the node is the sole holder, and an emitter goes when the next one is set.
		Node->setEmitter(kind.first);
		kind.first->drop();
		io::CAttributes* list = new io::CAttributes();
		Node->serializeAttributes(list);
		EXPECT_STREQ(list->getAttributeAsEnumeration("Emitter"), kind.second);
		list->drop();
	}
	Node->setEmitter(nullptr);
	mesh->drop();
}

TEST_F(ParticleSystemNode, AffectorsAreReadAfterAnEmitterThatWritesNothingOrNone)
{
	for (const char* kind : {"", "Sphere"})
	{
		SCOPED_TRACE(kind);
		scene::CParticleSystemSceneNode source(false);
		scene::IParticleAffector* gravity = source.createGravityAffector({0, -1, 0}, 250);
		source.addAffector(gravity);
		gravity->drop();
		io::CAttributes* list = new io::CAttributes();
		source.serializeAttributes(list);
		EXPECT_STREQ(list->getAttributeAsEnumeration("Emitter"), "") << "no emitter is written as empty text";
		// Overwrites the emitter entry in place. In the Sphere pass the list then names an emitter
		// with no settings behind it, and the gravity affector's entries follow directly.
		list->setAttribute("Emitter", kind, scene::ParticleEmitterTypeNames);

		scene::CParticleSystemSceneNode read(true);
		read.deserializeAttributes(list);
		EXPECT_EQ(read.getEmitter(), nullptr);
		// Reading must neither take the affector's entries for emitter settings nor stop at the
		// missing emitter, or the gravity affector would be lost.
		ASSERT_EQ(read.getAffectors().getSize(), 1u);
		EXPECT_EQ((*read.getAffectors().begin())->getType(), scene::EPAT_GRAVITY);
		list->drop();
	}
}

TEST_F(ParticleSystemNode, ACloneHasNoParticlesSharesAffectorsAndStartsCameraFacingAndOpaque)
{
	Node->doParticleSystem(100);
	// Gives the source a living particle, without which the clone's empty list would prove
	// nothing.
	Emitter->Next = {particle({0, 0, 0}, {0, 0, 0}, 100, 9000)};
	Node->doParticleSystem(200);
	scene::IParticleEmitter* box = Node->createBoxEmitter(core::aabbox3df(-1, -2, -3, 1, 2, 3), {0, 0.5f, 0}, 3, 4,
	                                                       video::SColor(255, 1, 2, 3), video::SColor(255, 4, 5, 6),
	                                                       100, 200, 7);
	Node->setEmitter(box);
	box->drop();
	scene::IParticleAffector* spin = Node->createSpinAffector(500, 0);
	Node->addAffector(spin);
	// This and the transparency are moved off their starting values, so that copying either of
	// them would show in the clone.
	Node->setBillboardType(scene::EPBT_UP_VECTOR_FACING);
	Node->setTransparency(0.25f);

	auto* copy = static_cast<scene::CParticleSystemSceneNode*>(Node->clone());
	EXPECT_EQ(copy->getNumberOfParticles(), 0u);
	EXPECT_EQ(*copy->getAffectors().begin(), spin);
	// One reference is the test's own, one the source's and one the clone's. Since the affector is
	// shared, changing it through one system changes the other as well.
	EXPECT_EQ(spin->getReferenceCount(), 3);
	EXPECT_EQ(copy->getBillboardType(), scene::EPBT_CAMERA_FACING) << "the constructor's, not the source's";
	EXPECT_EQ(copy->getTransparency(), 1.0f);
	auto* copiedBox = dynamic_cast<scene::CParticleBoxEmitter*>(copy->getEmitter());
	ASSERT_NE(copiedBox, nullptr);
	// Unlike the affectors, the emitter is copied with its settings, so the clone's emitter can be
	// changed without touching the source's.
	EXPECT_NE(copiedBox, box);
	EXPECT_EQ(copiedBox->getBox().MaxEdge, core::vector3df(1, 2, 3));
	EXPECT_EQ(copiedBox->getMaxAngleDegrees(), 7);
	EXPECT_EQ(copiedBox->getMaxStartColor(), video::SColor(255, 4, 5, 6));
	copy->drop();
	spin->drop();
}

TEST_F(ParticleSystemNode, ACloneOfAnAnimatedMeshEmitterOwnsItsCopyOfTheAnimatedNode)
{
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh();
	scene::SMesh* mesh = new scene::SMesh();
	animated->addMesh(mesh);
	mesh->drop();
	// Made directly and not through the scene manager, so the test owns it and drops it at the
	// end.
	scene::CAnimatedMeshSceneNode* shown = new scene::CAnimatedMeshSceneNode(animated, 7);
	scene::IParticleEmitter* emitter = static_cast<scene::IParticleSystemSceneNode*>(Node)->createAnimatedMeshSceneNodeEmitter(shown, false);
	Node->setEmitter(emitter);
	emitter->drop();
	auto* copy = static_cast<scene::CParticleSystemSceneNode*>(Node->clone());
	auto* copied = dynamic_cast<scene::CParticleAnimatedMeshSceneNodeEmitter*>(copy->getEmitter());
	ASSERT_NE(copied, nullptr);
	scene::IAnimatedMeshSceneNode* nodeCopy = copied->getAnimatedMeshSceneNode();
	ASSERT_NE(nodeCopy, nullptr);
	EXPECT_NE(nodeCopy, shown);
	// The id 7 came from the original, which shows that the new node was cloned from it and not
	// simply created afresh.
	EXPECT_EQ(nodeCopy->getID(), 7);
	EXPECT_EQ(nodeCopy->getReferenceCount(), 1) << "held by the copied system alone, so it goes with it";
	copy->drop();
	shown->drop();
	animated->drop();
}
} // namespace
} // namespace test
} // namespace zaz
