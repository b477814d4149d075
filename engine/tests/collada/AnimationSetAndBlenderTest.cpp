// Animation sets over several files, animator sets that play one file of them, and the blender that mixes
// animator sets by weights.
#include "AnimationTestSupport.h"
#include "collada/CAnimationSet.h"
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/CSceneNodeAnimatorSet.h"
#include "collada/CTimelineController.h"

namespace zaz
{
namespace test
{
namespace
{
using collada::CAnimationSet;
using collada::CSceneNodeAnimatorBlender;
using collada::CSceneNodeAnimatorSet;
using collada::SChannel;

// Builds one library for the tests. The box, lamp and effect carry the same ids whether or not
// animated is set, so a library without keys can still supply their stored values as defaults.
// Neither variant stores a morph, only the animated one has a channel that targets "face-morph".
bdae::Scene libraryScene(bool animated, bdae::Vec3 boxAt, bdae::Color lamp, float opacity)
{
	bdae::Scene scene;
	// All four run from 0 to 1000 ms, so a time reads directly as a fraction: 300 ms gives x = 3
	// and a weight of 0.3. Their order here is the track order the tests index by: position, light
	// colour, weight, transparency.
	if (animated)
		scene.animations = {
		    bdae::Animation::keyed("walk", "box", SChannel::CT_POSITION, {0, 1000}, {0, 0, 0, 10, 0, 0}),
		    keyedSource("dawn", "lamp", SChannel::CT_LIGHT_COLOR, {0, 1000}, bdae::Source::ofBytes({0, 0, 0, 255, 0, 0})),
		    bdae::Animation::keyed("smile", "face-morph", SChannel::CT_MORPHING_WEIGHT, {0, 1000}, {0, 1}, 1),
		    bdae::Animation::keyed("fade", "plain-effect", SChannel::CT_EFFECT_TRANSPARENCY, {0, 1000}, {0, 1}),
		};
	bdae::Light light;
	light.id = "lamp";
	light.name = "lamp";
	light.color = lamp;
	scene.lights = {light};
	bdae::Effect effect;
	effect.id = "plain-effect";
	effect.transparency = opacity;
	scene.effects = {effect};
	bdae::Node box;
	box.id = "box";
	box.position = boxAt;
	bdae::VisualScene visual;
	visual.id = animated ? "moves" : "rests";
	visual.nodes = {box};
	scene.visualScenes = {visual};
	return scene;
}

class AnimationSetTest : public AnimationFileTest
{
protected:
	// Each load() replaces Database, so its handle is copied to Rest or Moves before the next
	// load.
	AnimationSetTest()
	{
		load(libraryScene(false, {1, 2, 3}, {200, 100, 50, 255}, 0.25f), "rest.bdae");
		Rest = Database;
		load(libraryScene(true, {0, 0, 0}, {255, 255, 255, 255}, 1.f), "moves.bdae");
		Moves = Database;
		Box->drop(); // the root holds it
		// AnimatedRoot returns null for an id missing from its maps, so these entries must exist
		// before an animator looks for its targets. Two weights are needed because the "smile"
		// channel drives index 1.
		Root->MorphWeights["face-morph"] = {0.f, 0.f};
		// Alpha starts at 0.25 so that a later reading of 1 can only come from the resting light's
		// alpha byte.
		Root->Lights["lamp"] = video::SColorf(0, 0, 0, 0.25f);
		Root->Materials["plain-effect"].Flags = 0;
	}
	~AnimationSetTest() override
	{
		Set->drop();
		Root->drop();
	}

	// The order of adding sets the indices the tests use: Moves is library 0 and Rest is library
	// 1. The mismatch behaviour has to be set before compile(), which applies it.
	void compile(collada::E_MISMATCH_BEHAVIOR behavior)
	{
		Set->addAnimationLibrary(Moves);
		Set->addAnimationLibrary(Rest);
		Set->setMismatchBehavior(behavior);
		Set->compile();
	}

	collada::CColladaDatabase Rest, Moves;
	CAnimationSet* Set = new CAnimationSet;
	AnimatedRoot* Root = new AnimatedRoot;
	// Must stay declared after Root, since members are initialised in declaration order and the
	// box takes Root as its parent.
	AnimatedNode* Box = new AnimatedNode(Root, "box");
};

TEST_F(AnimationSetTest, ChannelThatALibraryCannotSupplyIsRemovedOrKept)
{
	compile(collada::EMB_REMOVE_CHANNEL);
	// The resting file has the node, the light and the effect but no morph: the weight channel leaves.
	ASSERT_EQ(Set->getAnimatedTrackCount(), 3u);
	// With the weight track gone, transparency moves up from index 3 to 2.
	EXPECT_EQ(Set->getChannel(2)->type, SChannel::CT_EFFECT_TRANSPARENCY);
	// Bindings are laid out library by library, at library * track count + track. With three
	// tracks, binding 3 is the resting file's position. Type 2 appears where the library has keys,
	// type 1 where it has none.
	EXPECT_EQ(Set->getBinding(0)->type, 2);
	EXPECT_EQ(Set->getBinding(3)->type, 1);
	EXPECT_NE(Set->getBinding(3)->defaultValue, nullptr);

	CAnimationSet* keeping = new CAnimationSet;
	keeping->addAnimationLibrary(Moves);
	keeping->addAnimationLibrary(Rest);
	keeping->setMismatchBehavior(collada::EMB_KEEP_CHANNEL);
	keeping->compile();
	ASSERT_EQ(keeping->getAnimatedTrackCount(), 4u);
	const CAnimationSet::SBinding* restingWeight = keeping->getBinding(4 + 2);
	EXPECT_EQ(restingWeight->type, 1);
	EXPECT_EQ(restingWeight->defaultValue, nullptr);
	// Playing the resting file leaves the weight as it was.
	CSceneNodeAnimatorSet* player = new CSceneNodeAnimatorSet(keeping);
	// The test gives up its own reference but goes on using the player, which therefore has to
	// hold the set itself.
	keeping->drop();
	Root->addAnimator(player);
	player->setCurrentAnimation(1);
	// 0.75 is neither the starting weight nor a key value, so a write by the player would show.
	Root->MorphWeights["face-morph"][1] = 0.75f;
	Root->OnAnimate(0);
	EXPECT_EQ(Root->MorphWeights["face-morph"][1], 0.75f);
	player->drop();
}

TEST_F(AnimationSetTest, PlayerShowsTheAnimationOrTheDefaultsOfItsLibrary)
{
	compile(collada::EMB_REMOVE_CHANNEL);
	CSceneNodeAnimatorSet* player = new CSceneNodeAnimatorSet(Set);
	// No clips: the keys of the library's first animation.
	EXPECT_EQ(player->getTimelineCtrl()->m_StartMs, 0);
	EXPECT_EQ(player->getTimelineCtrl()->m_EndMs, 1000);
	EXPECT_STREQ(player->getAnimationVisualSceneID(1), "rests");
	Root->addAnimator(player);
	Root->OnAnimate(0);
	Root->OnAnimate(500);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(5, 0, 0)));
	// Halfway between red 0 and 255. The tolerance is tight enough to reject a blend truncated to
	// a byte, as 127 / 255 is about 0.498.
	EXPECT_NEAR(Root->Lights["lamp"].R, 0.5f, 1e-6f);
	EXPECT_EQ(Root->Materials["plain-effect"].DiffuseColor.getAlpha(), 127u); // 0.5 * 255 truncated

	// The resting file's defaults: the node's stored position, the light's byte colour (read as four
	// bytes), the effect's opacity.
	player->setCurrentAnimation(1);
	Root->OnAnimate(600);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(1, 2, 3)));
	EXPECT_NEAR(Root->Lights["lamp"].R, 200 / 255.f, 1e-6f);
	EXPECT_NEAR(Root->Lights["lamp"].G, 100 / 255.f, 1e-6f);
	EXPECT_NEAR(Root->Lights["lamp"].A, 1.f, 1e-6f);
	EXPECT_EQ(Root->Materials["plain-effect"].DiffuseColor.getAlpha(), 63u); // 0.25 * 255 truncated
	player->setCurrentAnimation(5); // outside the set: nothing changes
	EXPECT_EQ(player->getCurrentAnimation(), 1);
	player->drop();
}

TEST_F(AnimationSetTest, TextureTransformOfAnEffectWithoutTexturesStartsFromNoTransform)
{
	// The file has no such effect: its default is the shared "no transform", read as a whole transform.
	bdae::Scene scene;
	scene.animations = {bdae::Animation::keyed("scroll", "bare-effect", SChannel::CT_EFFECT_TRANSFORM_OFFSET_V, {0},
	                                           {0.5f})};
	load(scene, "scroll.bdae");
	CAnimationSet* set = new CAnimationSet;
	set->addAnimationLibrary(Database);
	set->compile();
	ASSERT_EQ(set->getAnimatedTrackCount(), 1u);
	CSceneNodeAnimatorSet* player = new CSceneNodeAnimatorSet(set);
	set->drop();
	// operator[] creates the material, which getEffectMaterial would otherwise not find.
	video::SMaterial& material = Root->Materials["bare-effect"];
	Root->addAnimator(player);
	Root->OnAnimate(0);
	ASSERT_TRUE(material.TextureLayer[0].hasTextureMatrix());
	const core::matrix4& m = material.TextureLayer[0].getTextureMatrix();
	// The scales of 1 come from the default transform, as the file animates offset V alone. An
	// all-zero default would give 0 here and at m[5].
	EXPECT_FLOAT_EQ(m[0], 1.f);
	EXPECT_FLOAT_EQ(m[5], 1.f);
	EXPECT_FLOAT_EQ(m[8], 0.f);
	EXPECT_FLOAT_EQ(m[9], 0.5f);
	player->drop();
}

// Three players share one set but each has its own timeline, so they can stand at different times.
// The set holds the Moves library alone, which keeps all four tracks, the weight included.
class BlenderTest : public AnimationSetTest
{
protected:
	BlenderTest()
	{
		Set->addAnimationLibrary(Moves);
		Set->compile();
		for (CSceneNodeAnimatorSet*& child : Children)
		{
			child = new CSceneNodeAnimatorSet(Set);
			Blender->addAnimator(child);
			// The blender keeps the child alive from here on, so the pointers in Children are
			// valid only as long as Blender is.
			child->drop();
		}
		// Raised by hand, so that finding it false later shows that compile() cleared it.
		Blender->m_NeedsCompile = true;
		Blender->compile(nullptr);
		Root->addAnimator(Blender);
	}
	~BlenderTest() override { Blender->drop(); }

	// Stores the weights as given; the blender normalises them in place during the next OnAnimate.
	void setWeights(f32 a, f32 b, f32 c)
	{
		Blender->m_Weights[0] = a;
		Blender->m_Weights[1] = b;
		Blender->m_Weights[2] = c;
	}
	std::vector<f32> weights() const { return {Blender->m_Weights[0], Blender->m_Weights[1], Blender->m_Weights[2]}; }

	CSceneNodeAnimatorBlender* Blender = new CSceneNodeAnimatorBlender;
	CSceneNodeAnimatorSet* Children[3] = {};
};

TEST_F(BlenderTest, FirstChildAloneReachesTheTargetsUnchanged)
{
	EXPECT_FALSE(Blender->m_NeedsCompile);
	EXPECT_EQ(weights(), (std::vector<f32>{0, 0, 0}));
	setWeights(1, 0, 0);
	// 300 ms of 1000 gives x = 0.3 * 10 = 3.
	Children[0]->getTimelineCtrl()->jumpTo(300);
	Root->OnAnimate(0);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(3, 0, 0)));
	EXPECT_FLOAT_EQ(Root->MorphWeights["face-morph"][1], 0.3f);
	// The others were not advanced.
	EXPECT_FALSE(static_cast<collada::CTimelineController*>(Children[1]->getTimelineCtrl())->m_Started);
}

TEST_F(BlenderTest, WeightsAreNormalisedAndMixTheChildren)
{
	// The first child stands at x = 0 and the second at x = 10. Every update below is at time 0,
	// so neither timeline moves on and only the weights change the result.
	Children[0]->getTimelineCtrl()->jumpTo(0);
	Children[1]->getTimelineCtrl()->jumpTo(1000);
	setWeights(0.5f, 0.5f, 0);
	Root->OnAnimate(0);
	EXPECT_EQ(weights(), (std::vector<f32>{0.5f, 0.5f, 0}));
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(5, 0, 0)));
	setWeights(2, 2, 0);
	Root->OnAnimate(0);
	EXPECT_EQ(weights(), (std::vector<f32>{0.5f, 0.5f, 0}));
	// Normalised to 0.75 and 0.25, which gives 0.75 * 0 + 0.25 * 10 = 2.5.
	setWeights(3, 1, 0);
	Root->OnAnimate(0);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(2.5f, 0, 0)));
}

TEST_F(BlenderTest, AllWeightsZeroMixTheFirstChildAsItStandsInTheBuffer)
{
	setWeights(1, 0, 0);
	Children[0]->getTimelineCtrl()->jumpTo(200);
	Root->OnAnimate(0);
	ASSERT_TRUE(Box->getPosition().equals(core::vector3df(2, 0, 0)));
	// Moves the box off the expected result, so the final check passes only if the blender writes
	// the position again.
	Box->setPosition(core::vector3df(7, 7, 7));
	Children[0]->getTimelineCtrl()->jumpTo(900); // not advanced: its buffer keeps 200 ms
	setWeights(0, 0, 0);
	Root->OnAnimate(100);
	// With no weight to normalise, the first child gets the whole share. It is mixed without being
	// sampled again, hence x = 2 from 200 ms and not 9 from 900 ms.
	EXPECT_EQ(weights(), (std::vector<f32>{1, 0, 0}));
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(2, 0, 0)));
}

TEST_F(BlenderTest, AGivenBufferIsUsedInPlaceAndZeroedWhole)
{
	// Position 12, light colour 16, weight 4, transparency 4 bytes, three children each; the caller gives
	// room for more, and the blender neither moves nor cuts it.
	const u32 needed = 3u * (12 + 16 + 4 + 4);
	core::array<u8> buffer;
	buffer.set_used(needed + 8);
	// A non-zero fill makes the zeroing visible, also in the 8 spare bytes past the 108 needed.
	for (u32 i = 0; i < buffer.size(); ++i)
		buffer[i] = 0xAB;
	const u8* storage = buffer.const_pointer();
	Blender->compile(&buffer);
	ASSERT_EQ(buffer.size(), needed + 8);
	EXPECT_EQ(buffer.const_pointer(), storage);
	// Values are grouped by track, then by child: the second track, light colour, starts after
	// three positions of 12 bytes, at byte 36.
	EXPECT_EQ(Blender->m_ValuePtrs[1], buffer.pointer() + 3 * 12);
	EXPECT_EQ(buffer[needed + 7], 0u) << "the whole buffer is zeroed";
	setWeights(1, 0, 0);
	Root->OnAnimate(0);
	EXPECT_TRUE(Box->getPosition().equals(core::vector3df(0, 0, 0)));
}
} // namespace
} // namespace test
} // namespace zaz
