// The particle emitters: particles of every shape and mesh emitter against an independent python3 model of
// the emission rules, the emission counts, shapes of no size, mesh emitters' limits and what they hold, the
// animated-mesh emitter's frame, copies of a system under the node it emits from, and the point and box
// emitters' attributes.
#include "../../io/FileTestSupport.h"
#include "../../video/ImageTestSupport.h"
#include "CAnimatedMeshSceneNode.h"
#include "CAttributes.h"
#include "CDummyTransformationSceneNode.h"
#include "CMeshBuffer.h"
#include "CParticleAnimatedMeshSceneNodeEmitter.h"
#include "CParticleBoxEmitter.h"
#include "CParticleCylinderEmitter.h"
#include "CParticleMeshEmitter.h"
#include "CParticlePointEmitter.h"
#include "CParticleRingEmitter.h"
#include "CParticleSphereEmitter.h"
#include "CParticleSystemSceneNode.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "osRandomizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
using scene::SParticle;

// The direction has a different part on each axis, so swapped axes show up in the comparison.
const core::vector3df DIRECTION(0.1f, 0.2f, -0.05f);
// LOW lies below HIGH in each channel by a different amount, so a blend that mixes up channels
// gives wrong numbers.
const video::SColor LOW(200, 10, 20, 30), HIGH(255, 250, 240, 230);

//! Two buffers of three and four vertices, each with its own normal.
scene::SMesh* twoBufferMesh()
{
	// Buffer 0 uses three of its four places; the loop below stops at 3 + b. Its X values reach 1
	// at most and those of buffer 1 start at 5, so a particle's position tells which buffer it
	// came from.
	const core::vector3df positions[2][4] = {{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{5, 5, 5}, {6, 5, 5}, {5, 7, 5}, {5, 5, 9}}};
	const core::vector3df normals[2][4] = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}}};
	scene::SMesh* mesh = new scene::SMesh();
	for (u32 b = 0; b < 2; ++b)
	{
		auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
		for (u32 v = 0; v < 3 + b; ++v)
			buffer->Vertices.push_back(video::S3DVertex(positions[b][v], normals[b][v], video::SColor(0xFFFFFFFF),
			                                            core::vector2d<f32>(0, 0)));
		// The mesh takes its own reference, so the one from new is dropped here and the buffers
		// live as long as the mesh.
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	// The caller owns the returned mesh and has to drop it.
	return mesh;
}

// Runs the emitter through a fixed series of calls and writes it as text: a line "call N", then N
// lines of twelve numbers, which are position, vector, start and end time, then alpha, red, green
// and blue. Nine significant digits are enough to tell any two floats apart.
std::string formatRun(scene::IParticleEmitter& emitter)
{
	std::ostringstream out;
	u32 now = 1000;
	// The series mixes short steps that add up, a jump of ten seconds that runs into the limit on
	// one call, and a step of no time right after it.
	for (u32 elapsed : {100u, 100u, 300u, 10000u, 0u, 450u})
	{
		now += elapsed;
		// The array is not freed here; it is read before the next call to the emitter.
		SParticle* particles = nullptr;
		const s32 count = emitter.emitt(now, elapsed, particles);
		out << "call " << count << "\n";
		for (s32 i = 0; i < count; ++i)
		{
			const SParticle& p = particles[i];
			// A float takes at most 15 characters in this format and a 32-bit number 10, so with
			// separators a line needs about 162 of the 400.
			char line[400];
			std::snprintf(line, sizeof(line), "%.9g %.9g %.9g %.9g %.9g %.9g %u %u %u %u %u %u\n", p.pos.X, p.pos.Y,
			              p.pos.Z, p.vector.X, p.vector.Y, p.vector.Z, p.startTime, p.endTime, p.color.getAlpha(),
			              p.color.getRed(), p.color.getGreen(), p.color.getBlue());
			out << line;
		}
	}
	return out.str();
}

//! Numbers equal within a few single-precision steps (the model may round sums in another order); lines
//! and whole numbers exactly.
void expectSameRuns(const std::string& expected, const std::string& actual)
{
	std::istringstream e(expected), a(actual);
	std::string el, al;
	for (u32 line = 1; std::getline(e, el); ++line)
	{
		// A failed ASSERT leaves this helper but not its caller, which goes on to drop the emitter
		// and try the next case.
		ASSERT_TRUE(std::getline(a, al)) << "missing line " << line << ": " << el;
		// A different count would shift the lines that follow, so the comparison stops here and
		// does not report each shifted particle.
		if (el.rfind("call", 0) == 0)
		{
			ASSERT_EQ(el, al) << "line " << line;
			continue;
		}
		std::istringstream ew(el), aw(al);
		for (u32 k = 0; k < 12; ++k)
		{
			double x = 0, y = 0;
			ew >> x;
			aw >> y;
			// Fields 0 to 5 are the floats. Their tolerance is 1e-5 up to a size of 1 and grows
			// with the value beyond that: for 30 it is 0.0003. The times and colour channels after
			// them must match exactly.
			if (k < 6)
				EXPECT_NEAR(x, y, 1e-5 * std::max(1.0, std::fabs(x))) << "line " << line << " field " << k;
			else
				EXPECT_EQ(x, y) << "line " << line << " field " << k;
		}
	}
	// The loop follows the expected lines, so particles the emitter made beyond them are caught
	// here.
	EXPECT_FALSE(std::getline(a, al)) << "extra line: " << al;
}

// The name is both the argument for the model and the heading of its section in the output. A
// function makes the emitter, so that it can be built after the random seed is reset.
struct SModelCase
{
	const char* name;
	std::function<scene::IParticleEmitter*(scene::IMesh*)> make;
};

TEST(ParticleEmitters, ParticlesMatchAPythonModelOfTheRulesDrawForDraw)
{
	// The model gets nothing but the names on its command line, so the settings here and those it
	// holds for each name have to be changed together.
	const SModelCase cases[] = {
	    {"point", [](scene::IMesh*) { return new scene::CParticlePointEmitter(DIRECTION, 5, 10, LOW, HIGH, 1000, 3000, 30); }},
	    {"box",
	     [](scene::IMesh*) {
		     return new scene::CParticleBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), DIRECTION, 5, 10, LOW, HIGH,
		                                           1000, 3000, 30);
	     }},
	    {"cylinder",
	     [](scene::IMesh*) {
		     return new scene::CParticleCylinderEmitter({1, 2, 3}, 2, {0, 1, 0}, 5, false, DIRECTION, 5, 10, LOW, HIGH,
		                                                1000, 3000, 30);
	     }},
	    {"cylinderOutline",
	     [](scene::IMesh*) {
		     // The outline case also leans the axis to (0.3, 1, 0), which is not of unit length,
		     // where the case before it uses a plain Y axis.
		     return new scene::CParticleCylinderEmitter({1, 2, 3}, 2, {0.3f, 1, 0}, 5, true, DIRECTION, 5, 10, LOW,
		                                                HIGH, 1000, 3000, 30);
	     }},
	    {"ring",
	     [](scene::IMesh*) {
		     return new scene::CParticleRingEmitter({1, 2, 3}, 4, 1, DIRECTION, 5, 10, LOW, HIGH, 1000, 3000, 20);
	     }},
	    {"sphere",
	     [](scene::IMesh*) {
		     return new scene::CParticleSphereEmitter({1, -2, 0.5f}, 3, DIRECTION, 5, 10, LOW, HIGH, 1000, 3000, 30);
	     }},
	    {"meshRandom",
	     [](scene::IMesh* mesh) {
		     return new scene::CParticleMeshEmitter(mesh, true, DIRECTION, 100, -1, false, 5, 10, LOW, HIGH, 1000, 3000,
		                                            30);
	     }},
	    {"meshEveryVertex",
	     [](scene::IMesh* mesh) {
		     return new scene::CParticleMeshEmitter(mesh, false, DIRECTION, 100, -1, true, 5, 10, LOW, HIGH, 1000, 3000,
		                                            30);
	     }},
	};
	ScratchFolder folder;
	// One run of python3 models the whole set of cases; the loop below cuts its output into
	// sections.
	std::string names;
	for (const SModelCase& c : cases)
		names += std::string(" ") + c.name;
	bool ran = false;
	const std::string model = runAndCapture(
	    "python3 '" + std::string(ZAZ_TESTS_SOURCE_DIR) + "/scene/particles/emitter_model.py'" + names, &ran);
	ASSERT_TRUE(ran);
	scene::SMesh* mesh = twoBufferMesh();
	for (const SModelCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The line break belongs to the heading: without it "emitter cylinder" would also match
		// the start of "emitter cylinderOutline". A section ends at the next "emitter " or, for
		// the last one, at the end of the output.
		const std::string header = std::string("emitter ") + c.name + "\n";
		const size_t from = model.find(header);
		ASSERT_NE(from, std::string::npos);
		const size_t to = model.find("emitter ", from + header.size());
		const std::string expected = model.substr(from + header.size(), to == std::string::npos ? to : to - from - header.size());
		// The six call lines alone stay far below 200 characters, so passing this takes particles
		// as well.
		ASSERT_GT(expected.size(), 200u) << "the model emitted almost nothing";
		// The emitters draw from one shared seed. Without the reset, each case would begin where
		// the one before it stopped and no draw would match the model.
		os::Randomizer::reset();
		scene::IParticleEmitter* emitter = c.make(mesh);
		expectSameRuns(expected, formatRun(*emitter));
		emitter->drop();
	}
	mesh->drop();
}

//! The counts of successive calls of a box emitter and a point emitter with these rates.
struct SCountCase
{
	const char* what;
	u32 minRate, maxRate;
	// The three lists run side by side: entry i of each count list is what call i hands out after
	// elapsed[i] more milliseconds, so they need the same length.
	std::vector<u32> elapsed;
	std::vector<s32> boxCounts;
	std::vector<s32> pointCounts;
};

TEST(ParticleEmitters, CountsPerCallFollowTheRateAndTheTimeAccumulated)
{
	// At 5 a second the interval is 200 ms, and the accumulated time has to exceed it. The box
	// rounds time over interval to the nearest whole number: 300 / 200 = 1.5 gives 2 and 201 / 200
	// gives 1. Its limit is twice the maximum rate, 2 * 10 = 20 or 2 * 3 = 6. The point emitter
	// hands out one particle at most.
	const SCountCase cases[] = {
	    {"every 200 ms at 5 a second", 5, 5, {100, 100, 100}, {0, 0, 2}, {0, 0, 1}},
	    {"exactly the interval is not enough", 5, 5, {200, 1}, {0, 1}, {0, 1}},
	    {"ten seconds at once: twice the largest rate", 5, 10, {10000}, {20}, {1}},
	    {"no rate: never", 0, 0, {100000, 100000}, {0, 0}, {0, 0}},
	    {"nothing accumulated right after an emission", 5, 5, {1000, 0}, {5, 0}, {1, 0}},
	    {"minimum above maximum: capped at twice the maximum", 50, 3, {100000}, {6}, {1}},
	};
	for (const SCountCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		scene::CParticleBoxEmitter box(core::aabbox3df(0, 0, 0, 1, 1, 1), DIRECTION, c.minRate, c.maxRate, LOW, HIGH,
		                               100, 100, 0);
		scene::CParticlePointEmitter point(DIRECTION, c.minRate, c.maxRate, LOW, HIGH, 100, 100, 0);
		u32 now = 5000;
		for (size_t i = 0; i < c.elapsed.size(); ++i)
		{
			now += c.elapsed[i];
			SParticle* out = nullptr;
			EXPECT_EQ(box.emitt(now, c.elapsed[i], out), c.boxCounts[i]) << "box call " << i;
			EXPECT_EQ(point.emitt(now, c.elapsed[i], out), c.pointCounts[i]) << "point call " << i;
		}
	}
}

TEST(ParticleEmitters, ColoursAndLifeTimesAtTheirEdges)
{
	// Opaque black to opaque white: draws give t = (r mod 100) / 100 and the colour max - t (max - min).
	scene::CParticlePointEmitter emitter(DIRECTION, 5, 5, video::SColor(255, 0, 0, 0), video::SColor(255, 255, 255, 255),
	                                     700, 700, 0);
	for (int call = 0; call < 40; ++call)
	{
		// Seeds far apart give the 40 calls different draws.
		os::Randomizer::seed = 1 + call * 7919;
		// Looks at the next draw and puts the seed back, so the emitter takes the same one. With
		// equal rates, equal life times and no angle, the colour is the first thing it draws for.
		const s32 expectedDraw = [] {
			const s32 saved = os::Randomizer::seed;
			const s32 r = os::Randomizer::rand();
			os::Randomizer::seed = saved;
			return r;
		}();
		SParticle* p = nullptr;
		ASSERT_EQ(emitter.emitt(100000 + call, 1000, p), 1);
		// A remainder of 25 gives 255 * 0.75 = 191.25, cut to 191. The check allows one step
		// either way for rounding.
		const int t = expectedDraw % 100;
		const u32 grey = u32(255.0f * (1.0f - t * 0.01f));
		EXPECT_NEAR(double(p->color.getRed()), double(grey), 1.0) << "draw mod 100 = " << t;
		EXPECT_EQ(p->color.getAlpha(), 255u);
		EXPECT_EQ(p->endTime, 100000u + call + 700) << "equal life times take no draw";
		EXPECT_EQ(p->vector, DIRECTION) << "no angle, no deviation";
	}
}

TEST(ParticleEmitters, ShapesOfNoSizeStartParticlesAtTheirEdgeInsteadOfNoNumber)
{
	// The box is flat in X and Z, the cylinder has neither radius nor length, the ring has no
	// thickness and the sphere no radius. Each is a place where scaling a draw by the size could
	// divide by zero.
	std::vector<scene::IParticleEmitter*> emitters = {
	    new scene::CParticleBoxEmitter(core::aabbox3df(1, 2, 3, 1, 5, 3), DIRECTION, 50, 50, LOW, HIGH, 100, 100, 0),
	    new scene::CParticleCylinderEmitter({1, 2, 3}, 0, {0, 1, 0}, 0, false, DIRECTION, 50, 50, LOW, HIGH, 100, 100, 0),
	    new scene::CParticleRingEmitter({1, 2, 3}, 2, 0, DIRECTION, 50, 50, LOW, HIGH, 100, 100, 0),
	    new scene::CParticleSphereEmitter({1, 2, 3}, 0, DIRECTION, 50, 50, LOW, HIGH, 100, 100, 0),
	};
	for (scene::IParticleEmitter* emitter : emitters)
	{
		SParticle* p = nullptr;
		const s32 count = emitter->emitt(2000, 1000, p);
		// 1000 ms at 50 a second, an interval of 20 ms, give 50 particles.
		ASSERT_EQ(count, 50);
		for (s32 i = 0; i < count; ++i)
		{
			ASSERT_TRUE(std::isfinite(p[i].pos.X) && std::isfinite(p[i].pos.Y) && std::isfinite(p[i].pos.Z))
			    << "emitter kind " << emitter->getType();
		}
		if (emitter->getType() == scene::EPET_BOX)
		{
			EXPECT_EQ(p[0].pos.X, 1.0f) << "a flat side starts on its plane";
		}
		if (emitter->getType() == scene::EPET_SPHERE)
		{
			EXPECT_EQ(p[0].pos, core::vector3df(1, 2, 3));
		}
		emitter->drop();
	}
}

TEST(ParticleEmitters, AnyMaximumAngleDeviatesWithinItAndRatesBeyondAnyNodeStayBounded)
{
	// The last two are the largest and smallest 32-bit numbers, where doubling the angle or
	// changing its sign would overflow. The smallest is written as a difference because 2147483648
	// alone does not fit an int.
	for (s32 angle : {1, -3, 360, 2147483647, -2147483647 - 1})
	{
		scene::CParticlePointEmitter point(DIRECTION, 5, 5, LOW, HIGH, 100, 100, angle);
		SParticle* p = nullptr;
		ASSERT_EQ(point.emitt(2000, 1000, p), 1) << angle;
		EXPECT_NEAR(p->vector.getLength(), DIRECTION.getLength(), 1e-6) << "turned, not stretched: " << angle;
	}
	// A rate whose double does not fit 32 bits hands out no more than a particle system keeps.
	scene::CParticleBoxEmitter box(core::aabbox3df(0, 0, 0, 1, 1, 1), DIRECTION, 4000000000u, 4000000000u, LOW, HIGH,
	                               100, 100, 0);
	SParticle* p = nullptr;
	// Twice this rate is 8000000000, more than an unsigned 32-bit number holds, so the limit has
	// to be applied before the count is turned into one.
	EXPECT_EQ(box.emitt(2000, 1000, p), s32(scene::MAX_LIVE_PARTICLES));
}

TEST(ParticleEmitters, EveryVertexModeEmitsEachVertexInOrderAndStopsAtTheParticleLimit)
{
	scene::SMesh* mesh = twoBufferMesh();
	scene::CParticleMeshEmitter emitter(mesh, false, DIRECTION, 1, -1, true, 5, 5, LOW, HIGH, 100, 100, 0);
	SParticle* p = nullptr;
	// 600 ms at 5 a second: 3 repetitions of the 7 vertices.
	ASSERT_EQ(emitter.emitt(1600, 600, p), 21);
	// Places 0 to 2 come from buffer 0 and 3 to 6 from buffer 1; place 7 begins the second
	// repetition at the first vertex again.
	EXPECT_EQ(p[0].pos, core::vector3df(0, 0, 0));
	EXPECT_EQ(p[3].pos, core::vector3df(5, 5, 5));
	EXPECT_EQ(p[6].pos, core::vector3df(5, 5, 9));
	EXPECT_EQ(p[7].pos, core::vector3df(0, 0, 0));

	// A rate of 100000 a second over a mesh of 7 vertices would ask for 1.4 million particles at once.
	emitter.setMinParticlesPerSecond(100000);
	emitter.setMaxParticlesPerSecond(100000);
	// 3400 ms would make 340000 repetitions, cut to twice the rate, 200000, and seven vertices
	// each make 1.4 million. The particle limit then cuts that down.
	EXPECT_EQ(emitter.emitt(5000, 3400, p), s32(scene::MAX_LIVE_PARTICLES));
	mesh->drop();
}

TEST(ParticleEmitters, RandomModeWithoutVerticesOrBuffersEmitsNothingAndDrawsNothing)
{
	scene::SMesh* mesh = twoBufferMesh();
	// The cast holds because twoBufferMesh builds its buffers with this type. Buffer 0 keeps its
	// three vertices, so the mesh as a whole is not empty.
	static_cast<scene::CMeshBuffer<video::S3DVertex>*>(mesh->getMeshBuffer(1))->Vertices.clear();
	scene::SMesh* empty = new scene::SMesh();
	struct SCase
	{
		const char* what;
		scene::IMesh* mesh;
		s32 mbNumber;
	} cases[] = {
	    {"a buffer without vertices", mesh, 1},
	    {"a buffer the mesh does not have", mesh, 7},
	    {"random buffers of a mesh without any", empty, -1},
	    {"no mesh", nullptr, -1},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		scene::CParticleMeshEmitter emitter(c.mesh, false, DIRECTION, 1, c.mbNumber, false, 5, 5, LOW, HIGH, 100, 100, 0);
		// Each case starts from the reset seed, so an unchanged seed afterwards proves that no
		// draw was taken. Picking a vertex or buffer at random out of none would mean a remainder
		// by zero.
		os::Randomizer::reset();
		SParticle* p = nullptr;
		EXPECT_EQ(emitter.emitt(2000, 1000, p), 0);
		EXPECT_EQ(os::Randomizer::seed, 0x0F0F0F0F) << "no draw taken";
	}
	empty->drop();
	mesh->drop();
}

TEST(ParticleEmitters, NormalDirectionIsTheNormalOverTheModifierAndAZeroModifierKeepsTheNormal)
{
	scene::SMesh* mesh = twoBufferMesh();
	for (f32 modifier : {100.0f, 0.0f})
	{
		scene::CParticleMeshEmitter emitter(mesh, true, DIRECTION, modifier, 0, true, 5, 5, LOW, HIGH, 100, 100, 0);
		SParticle* p = nullptr;
		ASSERT_GT(emitter.emitt(1300, 300, p), 0);
		// The first vertex has the normal (0, 1, 0). The modifier divides it, so 100 gives 0.01,
		// and 0 leaves it whole instead of dividing by zero. DIRECTION plays no part in this mode.
		EXPECT_EQ(p[0].vector, core::vector3df(0, modifier ? 0.01f : 1.0f, 0)) << "modifier " << modifier;
		// The gravity affector blends from startVector, so it has to hold the same velocity the
		// particle starts with.
		EXPECT_EQ(p[0].startVector, p[0].vector);
	}
	mesh->drop();
}

//! Animated nodes and particle systems that say when they are destroyed.
class WatchedAnimatedNode : public scene::CAnimatedMeshSceneNode
{
public:
	WatchedAnimatedNode(scene::IAnimatedMesh* mesh, bool& gone) : CAnimatedMeshSceneNode(mesh, -1), Gone(gone) {}
	~WatchedAnimatedNode() override { Gone = true; }
	// Refers to a flag of the test, which has to outlive the node because the destructor writes to
	// it.
	bool& Gone;
};

class WatchedParticleSystem : public scene::CParticleSystemSceneNode
{
public:
	explicit WatchedParticleSystem(bool& gone) : CParticleSystemSceneNode(false), Gone(gone) {}
	~WatchedParticleSystem() override { Gone = true; }
	bool& Gone;
};

// The mesh, the node and the node's mesh stay the caller's: each emits while the caller keeps them.
TEST(ParticleEmitters, MeshEmittersTakeNoReferenceOnWhatTheyEmitFrom)
{
	scene::SMesh* mesh = twoBufferMesh();
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
	scene::CAnimatedMeshSceneNode* node = new scene::CAnimatedMeshSceneNode(animated, -1);
	// The counts are taken before the emitters exist, so any reference an emitter took would show
	// as a difference.
	const s32 meshRefs = mesh->getReferenceCount(), animatedRefs = animated->getReferenceCount();
	scene::IParticleEmitter* emitters[] = {
	    new scene::CParticleMeshEmitter(mesh, false, DIRECTION, 1, 0, false, 5, 5, LOW, HIGH, 100, 100, 0),
	    new scene::CParticleAnimatedMeshSceneNodeEmitter(node, false, DIRECTION, 1, 0, false, 5, 5, LOW, HIGH, 100,
	                                                     100, 0)};
	EXPECT_EQ(mesh->getReferenceCount(), meshRefs);
	EXPECT_EQ(animated->getReferenceCount(), animatedRefs);
	EXPECT_EQ(node->getReferenceCount(), 1);
	for (scene::IParticleEmitter* emitter : emitters)
	{
		SParticle* p = nullptr;
		ASSERT_EQ(emitter->emitt(2000, 1000, p), 5);
		// Buffer 1 begins at X = 5, so a value up to 1 shows that the buffer number was followed.
		EXPECT_LE(p[0].pos.X, 1.0f) << "a vertex of buffer 0";
		// The emitters go first, since they hold plain pointers to the node and the meshes dropped
		// after the loop.
		emitter->drop();
	}
	node->drop();
	animated->drop();
	mesh->drop();
}

// A particle system emitting from the animated node it is a child of: the node holds the system, the system
// its emitter, and letting the node go frees all three.
TEST(ParticleEmitters, ASystemEmittingFromItsOwnParentGoesWithIt)
{
	scene::SMesh* mesh = twoBufferMesh();
	scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
	mesh->drop();
	bool nodeGone = false, systemGone = false;
	WatchedAnimatedNode* node = new WatchedAnimatedNode(animated, nodeGone);
	WatchedParticleSystem* system = new WatchedParticleSystem(systemGone);
	node->addChild(system);
	// From here the parent node holds the last reference to the system, so dropping the node has
	// to destroy both.
	system->drop();
	// Called through the interface because that is where the arguments left out here have their
	// default values.
	scene::IParticleEmitter* emitter =
	    static_cast<scene::IParticleSystemSceneNode*>(system)->createAnimatedMeshSceneNodeEmitter(node, false);
	system->setEmitter(emitter);
	SParticle* p = nullptr;
	EXPECT_GT(emitter->emitt(2000, 1000, p), 0);
	// If the emitter held a reference on the node, node, system and emitter would keep one another
	// alive and neither flag would be set.
	node->drop();
	EXPECT_TRUE(nodeGone);
	EXPECT_TRUE(systemGone);
	// The test kept its own reference past setEmitter, which lets it look at the emitter after the
	// system is gone.
	EXPECT_EQ(emitter->getReferenceCount(), 1) << "the system let its emitter go";
	emitter->drop();
	animated->drop();
}

//! The particle system in the subtree of node whose emitter is an animated-mesh emitter, or null.
scene::CParticleSystemSceneNode* systemEmittingFromANode(scene::ISceneNode* node)
{
	// Checks the node itself first, then its children depth first. A system with another kind of
	// emitter, or with none, does not end the search, which is what finds a system placed under
	// another system.
	auto* system = dynamic_cast<scene::CParticleSystemSceneNode*>(node);
	if (system && system->getEmitter() && system->getEmitter()->getType() == scene::EPET_ANIMATED_MESH)
		return system;
	for (scene::ISceneNode* child : node->getChildren())
		if (scene::CParticleSystemSceneNode* found = systemEmittingFromANode(child))
			return found;
	return nullptr;
}

// A system under the node it emits from, however deep, copied with the node or on its own: the copy ends,
// and the copied system emits the node's vertices after the originals are gone.
TEST(ParticleEmitters, CopiesOfASystemUnderTheNodeItEmitsFromEndAndEmitFromANodeTheyHold)
{
	enum EPlace { DIRECTLY, UNDER_A_GROUP, UNDER_ANOTHER_SYSTEM };
	const core::vector3df STILL(0, 0, 0); // particles stay on the vertices they start from
	struct SCase
	{
		const char* what;
		EPlace place;
		// If false, the copy starts below the node, so the node is not part of the copied subtree
		// and the copy has to bring one of its own to emit from.
		bool copyTheNode;
	} cases[] = {
	    {"a child, copied with its node", DIRECTLY, true},
	    {"a child, copied on its own", DIRECTLY, false},
	    {"a grandchild, copied with its node", UNDER_A_GROUP, true},
	    {"a grandchild, copied on its own", UNDER_A_GROUP, false},
	    {"a child of another system, copied with its node", UNDER_ANOTHER_SYSTEM, true},
	    {"a child of another system, copied with that system", UNDER_ANOTHER_SYSTEM, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		scene::SMesh* mesh = twoBufferMesh();
		scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
		mesh->drop();
		// The ids are 3 for the node, 4 for a group, 5 for an outer system and 6 for the emitting
		// system, so the copies can be recognised by them.
		scene::CAnimatedMeshSceneNode* node = new scene::CAnimatedMeshSceneNode(animated, 3);
		animated->drop();
		scene::ISceneNode* holder = node;
		if (c.place == UNDER_A_GROUP)
			holder = new scene::CDummyTransformationSceneNode(4);
		else if (c.place == UNDER_ANOTHER_SYSTEM)
			holder = new scene::CParticleSystemSceneNode(true, 5);
		// The reference from new is given up for a holder made here. When the holder is the node
		// itself, it must be kept until the node is dropped below.
		if (holder != node)
		{
			node->addChild(holder);
			holder->drop();
		}
		scene::CParticleSystemSceneNode* system = new scene::CParticleSystemSceneNode(false, 6);
		holder->addChild(system);
		system->drop();
		scene::IParticleEmitter* emitter =
		    system->createAnimatedMeshSceneNodeEmitter(node, false, STILL, 1, 0, true, 5, 5, LOW, HIGH, 1000, 1000, 0);
		system->setEmitter(emitter);
		emitter->drop();

		scene::ISceneNode* source = c.copyTheNode ? node : (c.place == UNDER_ANOTHER_SYSTEM ? holder : system);
		// The system's emitter points back up to the node that contains the system. A copy that
		// followed this link and then the node's children would come round to the same system
		// again and not end.
		scene::ISceneNode* copy = source->clone();
		ASSERT_NE(copy, nullptr);
		// The originals go before the copy is used, so anything the copy still borrowed from them
		// would be gone by the time it emits.
		node->drop();

		scene::CParticleSystemSceneNode* copied = systemEmittingFromANode(copy);
		ASSERT_NE(copied, nullptr) << "the copy keeps the emitting system";
		EXPECT_EQ(copied->getID(), 6);
		// The cast relies on the search above, which returns a system just when its emitter is of
		// the animated-mesh type.
		auto* copiedEmitter = static_cast<scene::CParticleAnimatedMeshSceneNodeEmitter*>(copied->getEmitter());
		ASSERT_NE(copiedEmitter->getAnimatedMeshSceneNode(), nullptr);
		EXPECT_EQ(copiedEmitter->getAnimatedMeshSceneNode()->getID(), 3);
		// 600 ms at 5 a second: 3 times each of the 7 vertices, buffer 0's first, then buffer 1's.
		copied->doParticleSystem(1000);
		copied->doParticleSystem(1600);
		ASSERT_EQ(copied->getNumberOfParticles(), 21u);
		// Place 2 is the last vertex of buffer 0 and place 6 the last of buffer 1. Place 20 = 2 *
		// 7 + 6 is that same vertex in the third repetition.
		EXPECT_EQ(copied->getParticles()[2].pos, core::vector3df(0, 2, 0));
		EXPECT_EQ(copied->getParticles()[6].pos, core::vector3df(5, 5, 9));
		EXPECT_EQ(copied->getParticles()[20].pos, core::vector3df(5, 5, 9));
		copy->drop();
	}
}

//! An animated mesh of 31 frames that shows one mesh and records the frame and loop last asked for.
class RecordingAnimatedMesh : public scene::SAnimatedMesh
{
public:
	u32 getFrameCount() const override { return 31; }
	scene::IMesh* getMesh(s32 frame, s32 detail, s32 start, s32 end) override
	{
		// Overwritten by each request, so the test sees the latest one.
		Asked = {frame, detail, start, end};
		return FrameMeshes.empty() ? nullptr : FrameMeshes[0];
	}
	std::vector<s32> Asked;
};

TEST(ParticleEmitters, AnimatedMeshEmitterStartsParticlesOnTheWholeFrameOfItsNodesLoop)
{
	RecordingAnimatedMesh* animated = new RecordingAnimatedMesh();
	scene::SMesh* mesh = twoBufferMesh();
	animated->addMesh(mesh);
	mesh->drop();
	scene::CAnimatedMeshSceneNode* node = new scene::CAnimatedMeshSceneNode(animated, -1);
	node->setFrameLoop(0, 30);
	// 12.7 tells cutting from rounding: the emitter has to ask for frame 12, not 13.
	node->setCurrentFrame(12.7f);
	scene::CParticleAnimatedMeshSceneNodeEmitter* emitter = new scene::CParticleAnimatedMeshSceneNodeEmitter(
	    node, false, DIRECTION, 1, 1, true, 5, 5, LOW, HIGH, 100, 100, 0);
	SParticle* p = nullptr;
	ASSERT_EQ(emitter->emitt(1300, 300, p), 14) << "300 ms at 5 a second: twice each of the 7 vertices";
	EXPECT_EQ(animated->Asked, (std::vector<s32>{12, 255, 0, 30}));
	// The emitter was given buffer number 1, yet in every-vertex mode the number does not count
	// and the particles begin with buffer 0.
	EXPECT_EQ(p[0].pos, core::vector3df(0, 0, 0)) << "every vertex of every buffer from buffer 0";
	emitter->drop();
	node->drop();
	animated->drop();
}

TEST(ParticleEmitters, BoxEmitterAttributesRoundTripCentredAndRepaired)
{
	scene::CParticleBoxEmitter written(core::aabbox3df(-10, 0, -10, 5, 30, 10), {0, 0.03f, 0}, 7, 9, LOW, HIGH, 1500,
	                                   2500, 15);
	io::CAttributes* attributes = new io::CAttributes();
	written.serializeAttributes(attributes);
	scene::CParticleBoxEmitter read;
	// The result is the index of the last attribute itself, not the one after it as with the size
	// and spin affectors.
	EXPECT_EQ(read.deserializeAttributes(0, attributes), attributes->findAttribute("MaxAngleDegrees"));
	// The attribute holds half the size of the box and not its place. The written box measures 15
	// by 30 by 20, so it comes back as 7.5, 15 and 10 to both sides of the origin.
	EXPECT_EQ(read.getBox().MinEdge, core::vector3df(-7.5f, -15, -10));
	EXPECT_EQ(read.getBox().MaxEdge, core::vector3df(7.5f, 15, 10));
	EXPECT_EQ(read.getMinParticlesPerSecond(), 7u);
	EXPECT_EQ(read.getMaxParticlesPerSecond(), 9u);
	EXPECT_EQ(read.getMinStartColor(), LOW);
	EXPECT_EQ(read.getMaxLifeTime(), 2500u);
	EXPECT_EQ(read.getMaxAngleDegrees(), 15);

	// Starting from rates 7 to 9 and life times 1500 to 2500, one value is changed per case. A
	// maximum rate of 1000 is cut to 200, and one of 0 becomes 1 and pulls the minimum down with
	// it. A minimum rate above the maximum is lowered to it, but a minimum life time above the
	// maximum raises the maximum.
	struct SRepair
	{
		const char* name;
		s32 value;
		u32 minRate, maxRate, minLife, maxLife;
	} repairs[] = {
	    {"MaxParticlesPerSecond", 1000, 7, 200, 1500, 2500}, {"MinParticlesPerSecond", 10, 9, 9, 1500, 2500},
	    {"MaxParticlesPerSecond", 0, 1, 1, 1500, 2500},      {"MinLifeTime", 3000, 7, 9, 3000, 3000},
	};
	for (const SRepair& r : repairs)
	{
		SCOPED_TRACE(r.name);
		io::CAttributes* changed = new io::CAttributes();
		written.serializeAttributes(changed);
		changed->setAttribute(r.name, r.value);
		scene::CParticlePointEmitter point;
		// The point emitter reads a list written by a box emitter, so the box's own attribute must
		// not keep it from the values it shares.
		point.deserializeAttributes(0, changed);
		EXPECT_EQ(point.getMinParticlesPerSecond(), r.minRate);
		EXPECT_EQ(point.getMaxParticlesPerSecond(), r.maxRate);
		EXPECT_EQ(point.getMinLifeTime(), r.minLife);
		EXPECT_EQ(point.getMaxLifeTime(), r.maxLife);
		changed->drop();
	}
	// A direction of zero length is replaced by a small one straight up.
	attributes->setAttribute("Direction", core::vector3df(0, 0, 0));
	// Half sizes of zero or less become 1, so -1 and 0 both give an edge at -1, while 4 is kept
	// and gives -4.
	attributes->setAttribute("Box", core::vector3df(-1, 0, 4));
	read.deserializeAttributes(0, attributes);
	EXPECT_EQ(read.getDirection(), core::vector3df(0, 0.01f, 0));
	EXPECT_EQ(read.getBox().MinEdge, core::vector3df(-1, -1, -4));
	attributes->drop();
}
} // namespace
} // namespace test
} // namespace zaz
