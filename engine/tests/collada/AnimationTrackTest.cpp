// Animation tracks: the key search and the choice between holding and interpolating, and what each value
// kind samples, blends and applies to its target.
#include "AnimationTestSupport.h"
#include "ISceneNode.h"
#include "SColorf.h"
#include "collada/AnimationTrackKinds.h"
#include "collada/CAnimationTrack.h"
#include "quaternion.h"
#include "vector3d.h"

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using namespace collada::animation_track;
using collada::CAnimationTrack;
using collada::SChannel;

class VisibleNode : public scene::ISceneNode
{
public:
	VisibleNode() : ISceneNode(nullptr, nullptr) {}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	core::aabbox3df Box;
};

class AnimationTrackTest : public AnimationFileTest
{
protected:
	AnimationTrackTest()
	{
		bdae::Scene scene;
		scene.animations = {
		    bdae::Animation::keyed("walk", "box", SChannel::CT_POSITION, {0, 100, 200},
		                           {0, 0, 0, 10, 20, 30, 40, 0, -10}),
		    keyedSource("steps", "box", SChannel::CT_POSITION, {0, 100, 200},
		                bdae::Source::ofFloats({0, 0, 0, 10, 20, 30, 40, 0, -10}), 0),
		    bdae::Animation::keyed("still", "box", SChannel::CT_POSITION, {300}, {7, 8, 9}),
		    bdae::Animation::keyed("wide", "box", SChannel::CT_POSITION, {INT32_MIN, INT32_MAX}, {0, 0, 0, 2, 2, 2}),
		    bdae::Animation::keyed("empty", "box", SChannel::CT_POSITION, {}, {}),
		    // Three key times but values for two keys only.
		    bdae::Animation::keyed("short", "box", SChannel::CT_POSITION, {0, 100, 200}, {1, 1, 1, 2, 2, 2}),
		    bdae::Animation::keyed("lift", "box", SChannel::CT_POSITION_Y, {0, 100}, {4, 8}),
		    bdae::Animation::keyed("spin", "box", SChannel::CT_ROTATION_W, {0}, {3.14159265f}),
		    bdae::Animation::keyed("blink", "box", SChannel::CT_VISIBILITY, {0, 100, 200}, {0.999f, 1.0f, 0.f}),
		    bdae::Animation::keyed("fade", "plain-effect", SChannel::CT_EFFECT_TRANSPARENCY, {0}, {1.0f}),
		    bdae::Animation::keyed("scroll", "road-effect", SChannel::CT_EFFECT_TRANSFORM_OFFSET_U, {0}, {0.25f}),
		    bdae::Animation::keyed("bare-scroll", "road-effect", SChannel::CT_EFFECT_TRANSFORM_OFFSET_U, {0}, {0.25f}),
		    keyedSource("redden", "plain-effect", SChannel::CT_EFFECT_DIFFUSE_R, {0, 100},
		                bdae::Source::ofBytes({200, 100})),
		    keyedSource("glow", "lamp", SChannel::CT_LIGHT_COLOR, {0}, bdae::Source::ofBytes({255, 0, 51})),
		    keyedSource("frames", "sign", SChannel::CT_IFL, {0, 100, 200}, bdae::Source::ofInts({5, 6, 7})),
		    keyedSource("paint", "plain-effect", SChannel::CT_EFFECT_DIFFUSE, {0}, bdae::Source::ofBytes({10, 20, 30, 40})),
		    keyedSource("shade", "plain-effect", SChannel::CT_EFFECT_AMBIENT_G, {0}, bdae::Source::ofBytes({77})),
		    keyedSource("shine", "plain-effect", SChannel::CT_EFFECT_SPECULAR_A, {0}, bdae::Source::ofBytes({9})),
		    keyedSource("glare", "plain-effect", SChannel::CT_EFFECT_EMISSION, {0, 100},
		                bdae::Source::ofBytes({0, 0, 0, 0, 255, 255, 255, 255})),
		    keyedSource("no-frames", "sign", SChannel::CT_IFL, {0}, bdae::Source::ofInts({5})),
		};
		for (bdae::Animation& stored : scene.animations)
			if (stored.id == "scroll")
				stored.extra = floatBytes({0, 0, 0, 1, 1});
			else if (stored.id == "redden")
				stored.extra = {10, 20, 30, 40};
			else if (stored.id == "shade")
				stored.extra = {1, 2, 3, 4};
			else if (stored.id == "shine")
				stored.extra = {5, 6, 7, 8};
		// A scroll that also turns: its second channel samples through the second sampler.
		bdae::Animation turn = bdae::Animation::keyed("scroll-turn", "road-effect",
		                                              SChannel::CT_EFFECT_TRANSFORM_OFFSET_U, {0, 100}, {0.f, 1.f});
		turn.sources.push_back(bdae::Source::ofInts({0, 100}));
		turn.sources.push_back(bdae::Source::ofFloats({0.f, 90.f}));
		turn.samplers.push_back(bdae::Sampler{1, 2, 3, -1, -1});
		bdae::Channel rotate = turn.channels[0];
		rotate.type = SChannel::CT_EFFECT_TRANSFORM_ROTATE;
		turn.channels.push_back(rotate);
		turn.extra = floatBytes({0, 0, 0, 1, 1});
		scene.animations.push_back(turn);
		load(scene);
	}

	static std::vector<uint8_t> floatBytes(std::vector<float> values)
	{
		std::vector<uint8_t> bytes(values.size() * 4);
		memcpy(bytes.data(), values.data(), bytes.size());
		return bytes;
	}

	const collada::CAnimationTrackEx& kindOf(const char* id)
	{
		const collada::CAnimationTrackEx* kind = collada::getAnimationTrackEx(&animation(id));
		EXPECT_NE(kind, nullptr) << id;
		return *kind;
	}
};

struct SKeySearchCase
{
	const char* animation;
	s32 time;
	bool interpolate;
	core::vector3df expected;
	s32 keyIndex;
};

TEST_F(AnimationTrackTest, KeySearchHoldsOrInterpolatesAsTheTimeFallsAmongTheKeys)
{
	const SKeySearchCase cases[] = {
	    {"walk", -50, true, {0, 0, 0}, 0},      // before the first key: the first key
	    {"walk", 0, true, {0, 0, 0}, 0},        // on a key: exactly it
	    {"walk", 50, true, {5, 10, 15}, 0},     // halfway
	    {"walk", 100, true, {10, 20, 30}, 1},
	    {"walk", 150, true, {25, 10, 10}, 1},
	    {"walk", 200, true, {40, 0, -10}, 2},   // on the last key
	    {"walk", 5000, true, {40, 0, -10}, 2},  // after the last
	    {"walk", 150, false, {10, 20, 30}, 1},  // interpolation switched off: the earlier key
	    {"steps", 150, true, {10, 20, 30}, 1},  // a step sampler: the earlier key
	    {"still", -1000, true, {7, 8, 9}, 0},   // one key: always it
	    {"still", 1000, true, {7, 8, 9}, 0},
	    {"short", 5000, true, {2, 2, 2}, 1},    // only as many keys as values
	    {"wide", 0, true, {1, 1, 1}, 0},        // keys further apart than 32 bits count
	};
	for (const SKeySearchCase& c : cases)
	{
		core::vector3df out(-1, -1, -1);
		s32 keyIndex = 99;
		kindOf(c.animation).getValue(animation(c.animation), c.time, &out, keyIndex, c.interpolate);
		EXPECT_TRUE(out.equals(c.expected)) << c.animation << " at " << c.time << ": " << out.X << " " << out.Y
		                                    << " " << out.Z;
		EXPECT_EQ(keyIndex, c.keyIndex) << c.animation << " at " << c.time;

		// The per-animation track samples the same way.
		CAnimationTrack* track = CAnimationTrack::create(animation(c.animation));
		core::vector3df target(-1, -1, -1);
		track->applyValue(c.time, &target, c.interpolate);
		EXPECT_TRUE(target.equals(c.expected)) << c.animation << " at " << c.time;
		track->drop();
	}
}

TEST_F(AnimationTrackTest, AnimationWithoutKeysLeavesValueAndKeyIndexAlone)
{
	core::vector3df out(3, 4, 5);
	s32 keyIndex = 42;
	kindOf("empty").getValue(animation("empty"), 100, &out, keyIndex, true);
	EXPECT_TRUE(out.equals(core::vector3df(3, 4, 5)));
	EXPECT_EQ(keyIndex, 42);
	s32 first = 0, last = 0;
	CAnimationTrack* track = CAnimationTrack::create(animation("empty"));
	EXPECT_FALSE(track->getKeyRange(first, last));
	track->drop();
}

TEST_F(AnimationTrackTest, WeightedSamplesFoldIntoTheValueAlreadyThere)
{
	core::vector3df out(100, 100, 100);
	kindOf("walk").getValue(animation("walk"), 100, &out, 0.25f, true);
	// 0.25 * (10, 20, 30) + 0.75 * 100
	EXPECT_TRUE(out.equals(core::vector3df(77.5f, 80.f, 82.5f)));
	// A single-axis kind changes its component only.
	core::vector3df lifted(1, 2, 3);
	kindOf("lift").getValue(animation("lift"), 50, &lifted, true);
	EXPECT_TRUE(lifted.equals(core::vector3df(1, 6, 3)));
	// The float kind has no weighted operation: out stays.
	f32 weight = 0.5f;
	const collada::IAnimationTrackEx& floats = CFloatEx::s_Instance;
	floats.getKeyBasedValue(animation("lift"), 0, &weight, 1.f);
	EXPECT_EQ(weight, 0.5f);
}

TEST_F(AnimationTrackTest, VectorAndRotationBlendsFollowTheirZeroWeightRules)
{
	const core::vector3df vectors[2] = {{1, 2, 3}, {5, 6, 7}};
	const f32 noFirst[2] = {0.f, 0.4f}, noSecond[2] = {0.4f, 0.f}, quarter[2] = {0.75f, 0.25f};
	core::vector3df out;
	CPositionEx::s_Instance.getBlendedValue(vectors, noFirst, 2, &out);
	EXPECT_TRUE(out.equals(vectors[1]));
	CVector3dEx::s_Instance.getBlendedValue(vectors, noSecond, 2, &out);
	EXPECT_TRUE(out.equals(vectors[0]));
	CPositionEx::s_Instance.getBlendedValue(vectors, quarter, 2, &out);
	EXPECT_TRUE(out.equals(core::vector3df(2, 3, 4)));

	const core::quaternion rotations[3] = {{0.f, 0.7071068f, 0.f, 0.7071068f}, {1, 0, 0, 0}, {0, 0, 1, 0}};
	const f32 none[3] = {0, 0, 0}, secondAlone[3] = {0, 1, 0.5f};
	core::quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
	CQuaternionEx::s_Instance.getBlendedValue(rotations, none, 3, &q);
	EXPECT_TRUE(q.equals(core::quaternion(0, 0, 0, 1)));
	CQuaternionEx::s_Instance.getBlendedValue(rotations, secondAlone, 3, &q);
	EXPECT_TRUE(q.equals(rotations[1]));
}

// Blends of three or more values fold each weighted value into the running result; the expected values
// are the weighted averages (colours truncated at each fold).
TEST_F(AnimationTrackTest, BlendsFoldEachWeightedValueIntoTheRunningResult)
{
	const core::vector3df vectors[3] = {{0, 0, 0}, {3, 0, 0}, {0, 6, 0}};
	const f32 oneTwo[3] = {0.f, 1.f, 2.f};
	core::vector3df position;
	CPositionEx::s_Instance.getBlendedValue(vectors, oneTwo, 3, &position);
	EXPECT_TRUE(position.equals(core::vector3df(1, 4, 0))) << position.X << " " << position.Y;
	// A weighted blend of nothing folds (0, 0, 0) in.
	core::vector3df folded(4, 8, 12);
	CPositionEx::s_Instance.getBlendedValue(vectors, oneTwo, 0, &folded, 0.25f);
	EXPECT_TRUE(folded.equals(core::vector3df(3, 6, 9)));

	const f32 floats[2] = {2.f, 10.f}, halfQuarter[2] = {0.5f, 0.25f};
	f32 sum = -1.f;
	CFloatEx::s_Instance.getBlendedValue(floats, halfQuarter, 2, &sum);
	EXPECT_FLOAT_EQ(sum, 3.5f);
	CWeightEx::s_Instance.getBlendedValue(floats, halfQuarter, 0, &sum);
	EXPECT_EQ(sum, 0.f);

	const video::SColorf lights[3] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}};
	const f32 oneOneTwo[3] = {1.f, 1.f, 2.f}, negative[2] = {2.f, -1.f};
	video::SColorf light;
	CLightColorEx::s_Instance.getBlendedValue(lights, oneOneTwo, 3, &light);
	EXPECT_FLOAT_EQ(light.R, 0.75f);
	CLightColorEx::s_Instance.getBlendedValue(lights, negative, 2, &light);
	EXPECT_FLOAT_EQ(light.G, 0.f) << "the share of the second value is kept within 0 to 1";

	const u8 colours[12] = {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255};
	u8 colour[4] = {};
	kindOf("redden").getBlendedValue(colours, oneOneTwo, 3, colour);
	EXPECT_EQ(colour[0], 191); // 127 after the second value, then 255 + 0.5 * (127 - 255)

	// Two rotations: a second weight of exactly 1 gives the second alone, whatever the first.
	const core::quaternion rotations[2] = {{0.f, 0.7071068f, 0.f, 0.7071068f}, {1, 0, 0, 0}};
	const f32 threeOne[2] = {3.f, 1.f};
	core::quaternion q;
	CQuaternionEx::s_Instance.getBlendedValue(rotations, threeOne, 2, &q);
	EXPECT_TRUE(q.equals(rotations[1]));
	// A weighted blend of nothing folds the identity in.
	core::quaternion turned(0.7071068f, 0.f, 0.f, 0.7071068f);
	CQuaternionEx::s_Instance.getBlendedValue(rotations, threeOne, 0, &turned, 1.f);
	EXPECT_TRUE(turned.equals(core::quaternion(0, 0, 0, 1)));
}

// A colour blend of three or more values folds each weighted value i into the running colour with the
// share f = wi / (sum so far), kept within 0 to 1, each channel truncated at each fold; zero weights are
// passed over. Expected colours worked by hand, e.g. (1, 3, 4): red 250 + 0.25 * (10 - 250) = 190, then
// 0 + 0.5 * 190 = 95.
TEST_F(AnimationTrackTest, ColourBlendsOfThreeValuesFoldEachIntoTheRunningColour)
{
	const u8 colours[12] = {10, 200, 0, 255, 250, 0, 100, 0, 0, 100, 255, 50};
	struct Case
	{
		f32 weights[3];
		u8 expected[4];
	};
	const Case cases[] = {
	    {{1, 3, 4}, {95, 75, 165, 56}},  // shares 3/4, then 4/8: not the same share twice
	    {{0, 0, 2}, {0, 100, 255, 50}},  // the first weighted value takes the whole share
	    {{0, 2, 2}, {125, 50, 177, 25}}, // a zero first weight is replaced by the first non-zero one
	    {{2, -1, 1}, {5, 150, 127, 152}}, // a negative share is kept at 0: the second value changes nothing
	};
	for (const Case& c : cases)
	{
		u8 out[4] = {1, 2, 3, 4};
		kindOf("redden").getBlendedValue(colours, c.weights, 3, out);
		EXPECT_EQ(std::vector<u8>(out, out + 4), std::vector<u8>(c.expected, c.expected + 4))
		    << c.weights[0] << " " << c.weights[1] << " " << c.weights[2];
	}
}

TEST_F(AnimationTrackTest, AngleKeyTurnsAboutTheAxisOfTheTargetOrY)
{
	core::quaternion identity;
	kindOf("spin").applyValue(animation("spin"), 0, &identity, true);
	EXPECT_NEAR(identity.Y, 1.f, 1e-6f); // half a turn about Y: (0, sin 90°, 0, cos 90°)
	EXPECT_NEAR(identity.X, 0.f, 1e-6f);
	EXPECT_NEAR(identity.W, 0.f, 1e-6f);
	core::quaternion aboutX(0.3826834f, 0.f, 0.f, 0.9238795f); // 45° about X
	kindOf("spin").applyValue(animation("spin"), 0, &aboutX, true);
	EXPECT_NEAR(aboutX.X, 1.f, 1e-6f);
	EXPECT_NEAR(aboutX.Y, 0.f, 1e-6f);
	// Folded in with a weight, the angle turns about Y whatever the axis of the value.
	core::quaternion folded(0.3826834f, 0.f, 0.f, 0.9238795f);
	kindOf("spin").getValue(animation("spin"), 0, &folded, 1.f, true);
	EXPECT_NEAR(folded.Y, 1.f, 1e-6f);
	EXPECT_NEAR(folded.X, 0.f, 1e-6f);
}

TEST_F(AnimationTrackTest, VisibilityShowsFromOneAndTheEarlierKeyDecidesBetweenKeys)
{
	VisibleNode node;
	const collada::CAnimationTrackEx& kind = kindOf("blink");
	kind.applyValue(animation("blink"), 0, &node, true);
	EXPECT_FALSE(node.isVisible()); // 0.999
	kind.applyValue(animation("blink"), 100, &node, true);
	EXPECT_TRUE(node.isVisible());
	kind.applyValue(animation("blink"), 199, &node, true);
	EXPECT_TRUE(node.isVisible()); // between 1.0 and 0: still the earlier key
	// A blend hides when any weighted value is hidden.
	const s32 values[3] = {1, 0, 0};
	const f32 weights[3] = {0.5f, 0.5f, 0.f};
	kind.applyBlendedValue(values, weights, 3, &node);
	EXPECT_FALSE(node.isVisible());
	s32 value = 7;
	kind.getBlendedValue(values, weights, 1, &value);
	EXPECT_EQ(value, 1);
	// Applying a value reads its first byte alone.
	kind.applyValue(&value, &node);
	EXPECT_TRUE(node.isVisible());
	const s32 highByteOnly = 0x100;
	kind.applyValue(&highByteOnly, &node);
	EXPECT_FALSE(node.isVisible());
}

TEST_F(AnimationTrackTest, TransparencyWritesOnlyTheDiffuseAlphaAndOnlyWhenItChanges)
{
	video::SMaterial material;
	material.DiffuseColor = video::SColor(0x80102030);
	material.Flags = 0;
	const collada::CAnimationTrackEx& kind = kindOf("fade");
	kind.applyValue(animation("fade"), 0, &material, true);
	EXPECT_EQ(material.DiffuseColor.toA8R8G8B8(), 0xff102030u);
	EXPECT_EQ(material.Flags & video::SMaterial::ECM_DIFFUSE_CHANGED, video::SMaterial::ECM_DIFFUSE_CHANGED);
	material.Flags = 0;
	kind.applyValue(animation("fade"), 0, &material, true);
	EXPECT_EQ(material.Flags, 0u);

	// A value moves the alpha alone: another material's textures and matrices stay its own.
	video::SMaterial other;
	other.TextureLayer[0].setTextureMatrix(core::matrix4());
	s32 alpha = 0;
	kind.retrieveValue(&material, &alpha);
	EXPECT_EQ(alpha, 255);
	kind.applyValue(&alpha, &other);
	EXPECT_EQ(other.DiffuseColor.getAlpha(), 255u);
	EXPECT_TRUE(other.TextureLayer[0].hasTextureMatrix());
	EXPECT_FALSE(material.TextureLayer[0].hasTextureMatrix());
	// The stored default is an opacity.
	const f32 half = 0.5f;
	kind.applyDefaultValue(&half, &other);
	EXPECT_EQ(other.DiffuseColor.getAlpha(), 127u);
}

TEST_F(AnimationTrackTest, TextureTransformBuildsTheMatrixFromItsChannels)
{
	for (const char* id : {"scroll", "bare-scroll"}) // with defaults (0, 0, 0, 1, 1), and with none stored
	{
		video::SMaterial material;
		s32 keyIndex = 0;
		kindOf(id).applyValue(animation(id), 0, &material, keyIndex, true);
		ASSERT_TRUE(material.TextureLayer[0].hasTextureMatrix()) << id;
		const core::matrix4& m = material.TextureLayer[0].getTextureMatrix();
		const f32 expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.25f, 0, 1, 0, 0, 0, 0, 1};
		for (u32 i = 0; i < 16; ++i)
			EXPECT_NEAR(m[i], expected[i], 1e-6f) << id << " M[" << i << "]";
		EXPECT_NE(material.Flags & video::SMaterial::ECM_TEXTURE_MATRIX_ANIMATED, 0u);
	}
	// A quarter turn about the centre, scales 2 and 3, offsets 0.1 and 0.2.
	{
		const f32 turned[5] = {0.1f, 0.2f, 90.f, 2.f, 3.f};
		video::SMaterial material;
		collada::animation_track::CTextureTransformEx::s_Instance.applyValue(turned, &material);
		const core::matrix4& m = material.TextureLayer[0].getTextureMatrix();
		const f32 expected[16] = {0, 3, 0, 0, -2, 0, 0, 0, 2.1f, 0.2f, 1, 0, 0, 0, 0, 1};
		for (u32 i = 0; i < 16; ++i)
			EXPECT_NEAR(m[i], expected[i], 1e-5f) << "M[" << i << "]";
	}
	// The track of one animation writes the matrix when applied; getting a value leaves its target alone.
	{
		CAnimationTrack* track = CAnimationTrack::create(animation("scroll"));
		ASSERT_NE(track, nullptr);
		s32 keyIndex = 0;
		f32 untouched[5] = {9, 9, 9, 9, 9};
		track->getValue(0, untouched, keyIndex, true);
		EXPECT_EQ(std::vector<f32>(untouched, untouched + 5), std::vector<f32>(5, 9.f));
		video::SMaterial material;
		track->applyValue(0, &material, keyIndex, true);
		EXPECT_NEAR(material.TextureLayer[0].getTextureMatrix()[8], 0.25f, 1e-6f);
		track->drop();
	}
	// Each channel decides for itself: offset U at its last key, rotation halfway.
	f32 value[5];
	collada::animation_track::CTextureTransformEx::s_Instance.evaluate(animation("scroll-turn"), 50, true, value);
	EXPECT_FLOAT_EQ(value[0], 0.5f);
	EXPECT_FLOAT_EQ(value[2], 45.f);
	// A blend of one value with weight 1 reproduces it.
	const f32 one = 1.f;
	f32 blended[5];
	collada::animation_track::CTextureTransformEx::s_Instance.getBlendedValue(value, &one, 1, blended);
	EXPECT_EQ(memcmp(blended, value, sizeof(value)), 0);
}

TEST_F(AnimationTrackTest, ColourComponentStartsFromTheDefaultColour)
{
	const collada::CAnimationTrackEx& kind = kindOf("redden");
	u8 out[4] = {1, 1, 1, 1};
	kind.getValue(animation("redden"), 0, out, true);
	EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{200, 20, 30, 40}));
	kind.getValue(animation("redden"), 75, out, true);
	EXPECT_EQ(out[0], 125); // 200 + (100 - 200) * 0.75
	video::SMaterial material;
	material.Flags = 0;
	kind.applyValue(animation("redden"), 0, &material, true);
	EXPECT_EQ(material.DiffuseColor.toA8R8G8B8(), 0x28c8141eu); // a 40, r 200, g 20, b 30
	EXPECT_NE(material.Flags & video::SMaterial::ECM_DIFFUSE_CHANGED, 0u);

	const u8 colours[8] = {0, 0, 0, 0, 255, 255, 255, 255};
	const f32 weights[2] = {0.75f, 0.25f};
	kind.getBlendedValue(colours, weights, 2, out);
	EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{63, 63, 63, 63}));
}

// Each colour kind writes its own material colour, marks its own change bit, and only the diffuse and
// ambient kinds ask again whether the diffuse colour can be batched (lit, without vertex colours: only
// while diffuse equals ambient).
TEST_F(AnimationTrackTest, ColourKindsWriteTheirOwnSlotAndChangeBit)
{
	struct Case
	{
		const char* animation;
		video::SColor video::SMaterial::*slot;
		u32 r, g, b, a;
		u32 changeBit;
		bool batchable;
	};
	const Case cases[] = {
	    {"paint", &video::SMaterial::DiffuseColor, 10, 20, 30, 40, 8, false},
	    {"shade", &video::SMaterial::AmbientColor, 1, 77, 3, 4, 4, false},
	    {"shine", &video::SMaterial::SpecularColor, 5, 6, 7, 9, 4, true},
	    {"glare", &video::SMaterial::EmissiveColor, 127, 127, 127, 127, 4, true}, // halfway, truncated
	};
	for (const Case& c : cases)
	{
		video::SMaterial material;
		material.setFlag(video::EMF_LIGHTING, true);
		material.setFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR, false);
		ASSERT_TRUE(material.isDiffuseBatchable());
		const video::SMaterial untouched = material;
		material.Flags = 0;
		kindOf(c.animation).applyValue(animation(c.animation), 50, &material, true);
		const video::SColor& written = material.*c.slot;
		EXPECT_EQ(std::vector<u32>({written.getRed(), written.getGreen(), written.getBlue(), written.getAlpha()}),
		          std::vector<u32>({c.r, c.g, c.b, c.a}))
		    << c.animation;
		EXPECT_EQ(material.Flags & 12u, c.changeBit) << c.animation;
		EXPECT_EQ(material.isDiffuseBatchable(), c.batchable) << c.animation;
		for (video::SColor video::SMaterial::*other : {&video::SMaterial::DiffuseColor, &video::SMaterial::AmbientColor,
		                                               &video::SMaterial::SpecularColor, &video::SMaterial::EmissiveColor})
		{
			if (other == c.slot)
				continue;
			EXPECT_EQ(material.*other, untouched.*other) << c.animation;
		}
	}
}

TEST_F(AnimationTrackTest, LightColourKeysAreBytesScaledToOneAndKeepAlpha)
{
	video::SColorf colour(0, 0, 0, 0.5f);
	kindOf("glow").getValue(animation("glow"), 0, &colour, true);
	EXPECT_FLOAT_EQ(colour.R, 1.f * 255 * 0.003921569f);
	EXPECT_FLOAT_EQ(colour.G, 0.f);
	EXPECT_FLOAT_EQ(colour.B, 51 * 0.003921569f);
	EXPECT_FLOAT_EQ(colour.A, 0.5f);
	// The stored default is the light's byte colour, read as four bytes, not sixteen.
	const collada::SColor stored = {0, 255, 0, 255};
	video::SColorf fromDefault;
	kindOf("glow").getDefaultValue(&stored, &fromDefault);
	EXPECT_FLOAT_EQ(fromDefault.G, 255 * 0.003921569f);
}

TEST_F(AnimationTrackTest, ImageListWrapsTheTimeByItsLastKeyOnlyWhenAsked)
{
	CAnimationTrack* frames = CAnimationTrack::create(animation("frames"));
	ASSERT_NE(frames, nullptr);
	EXPECT_EQ(frames->getAnimationTrackEx(), nullptr);
	auto* list = static_cast<collada::animation_track::CImageFileList*>(frames);
	EXPECT_EQ(list->m_TotalTime, 200) << "the last key's time";
	s32 frame = 0;
	list->getValue(250, &frame);
	EXPECT_EQ(frame, 5); // 250 modulo 200 is 50: the key at 0
	s32 keyIndex = 42;
	list->getValue(-50, &frame, keyIndex);
	EXPECT_EQ(frame, 5); // the remainder keeps the time's sign: -50 lies before the first key
	EXPECT_EQ(keyIndex, 42) << "the wrapping operations write no key index";
	frames->getValue(150, &frame, true);
	EXPECT_EQ(frame, 6); // never interpolated
	frames->getValue(250, &frame, keyIndex, true);
	EXPECT_EQ(frame, 7) << "the ordinary time operations do not wrap";
	EXPECT_EQ(keyIndex, 2);
	frames->drop();
	CAnimationTrack* single = CAnimationTrack::create(animation("no-frames"));
	static_cast<collada::animation_track::CImageFileList*>(single)->getValue(250, &frame); // a total of 0 is not divided by
	EXPECT_EQ(frame, 5);
	single->drop();
}

TEST_F(AnimationTrackTest, ChannelKindsWithoutATrackMakeNone)
{
	bdae::Scene scene;
	scene.animations = {bdae::Animation::keyed("x", "box", SChannel::CT_ROTATION_X, {0}, {1}),
	                    bdae::Animation::keyed("e", "box", SChannel::CT_EVENTS, {0}, {1}),
	                    bdae::Animation::keyed("s", "box", SChannel::CT_SCALE_Z, {0}, {4})};
	load(scene, "kinds.bdae");
	EXPECT_EQ(CAnimationTrack::create(animation("x")), nullptr);
	EXPECT_EQ(CAnimationTrack::create(animation("e")), nullptr);
	CAnimationTrack* scale = CAnimationTrack::create(animation("s"));
	ASSERT_NE(scale, nullptr);
	core::vector3df out(1, 1, 1);
	scale->getValue(0, &out, true);
	EXPECT_TRUE(out.equals(core::vector3df(1, 1, 4)));
	scale->drop();
}
} // namespace
} // namespace test
} // namespace zaz
