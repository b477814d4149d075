// Challenge givers: the character's hidden goofy model and alpha-tested masks, the place's silhouette and
// character never shown together, the character's clips, the icon, and missing files.
#include "ColladaTestSupport.h"
#include "../video/ImageTestSupport.h"

#include "core/Application.h"

#include "npc/NPC.h"
#include "npc/NPCFX.h"
#include "npc/NPCIcon.h"

#include "ISceneNode.h"
#include "SMaterial.h"
#include "collada/SColladaAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace zaz;
namespace bdae = fixtures::bdae;

// Length of one clip on the key-frame axis. Clip i runs from i * 100 to (i + 1) * 100, so a scene
// with three clips has a track of 300.
constexpr int ClipLength = 100;

//! A node carrying a small square, so that it has a material (the scene's shared material 0 or 1); with
//! a user property when given.
bdae::Node meshNode(const std::string& name, const std::string& userProperty = "", int material = 0)
{
	// The instance points at "#square", the geometry that sceneWith makes, so these nodes have to
	// go into a scene built there.
	bdae::Node node;
	node.id = name;
	node.name = name;
	bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#square");
	// The index and the url have to agree with the order of scene.materials in sceneWith: 0 is
	// "plain", 1 is "other". Nodes given the same index share one material, so a change made
	// through one of them shows on the others.
	instance.materials = {{"", material ? "#other" : "#plain", material, 0, 0}};
	node.instances = {instance};
	// An empty string means a node without the property, not a node with an empty one.
	node.hasUserProperty = !userProperty.empty();
	node.userProperty = userProperty;
	return node;
}

bdae::Node group(const std::string& name, std::vector<bdae::Node> children)
{
	bdae::Node node;
	node.id = name;
	node.name = name;
	node.children = std::move(children);
	return node;
}

//! A scene of these nodes whose first node slides along X, cut into clips of the given names; material 0
//! shows the picture "skin.png" when textured.
bdae::Scene sceneWith(std::vector<bdae::Node> nodes, const std::vector<std::string>& clips, bool textured = false)
{
	bdae::Geometry geometry;
	geometry.id = "square";
	bdae::Vertices v;
	v.positions = {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}};
	// Four corners and two triangles, 0-1-2 and 0-2-3, that share the diagonal from corner 0 to
	// corner 2.
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	bdae::Effect effect;
	effect.id = "plain-effect";
	bdae::Scene scene;
	if (textured)
	{
		// The scene just names the picture. A test that asks for a textured scene has to put
		// skin.png into the folder before the model is loaded.
		scene.images.resize(1);
		scene.images[0].id = "skin";
		scene.images[0].path = "skin.png";
		effect.samplers = {0};
		effect.surfaces = {0};
		effect.diffuse.isTexture = true;
		effect.diffuse.textures = {bdae::TextureRef()};
	}
	bdae::Material material;
	material.id = "plain";
	material.effectUrl = "#plain-effect";
	scene.effects = {effect};
	// The copy keeps effectUrl, so both materials draw through the same effect and differ in their
	// id alone. That is enough to give a node a material that changes to material 0 don't reach.
	bdae::Material other = material;
	other.id = "other";
	scene.materials = {material, other};
	scene.geometries = {geometry};
	// Taken before std::move(nodes) below empties the vector. The list must hold at least one
	// node, as front() of an empty vector is undefined.
	const std::string target = nodes.front().id;
	scene.visualScenes = {{"model", "Model", std::move(nodes)}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#model")};
	// Without clip names the length is 0: both keys fall on time 0 and scene.clips stays empty.
	// That is how skater.bdae becomes a model with no clips of its own.
	const int length = int(clips.size()) * ClipLength;
	scene.animations = {
	    bdae::Animation::keyed("slide", target, collada::SChannel::CT_POSITION_X, {0, length}, {0.f, 1.f})};
	// Neighbouring clips share their border: three names give 0 to 100, 100 to 200 and 200 to 300.
	for (size_t i = 0; i < clips.size(); ++i)
		scene.clips.push_back({clips[i], int(i) * ClipLength, int(i + 1) * ClipLength});
	return scene;
}

//! A null driver that notes, for every texture it makes, whether mip-maps were asked for.
class MipMapNotingDriver : public test::TexturingDriver
{
public:
	using TexturingDriver::TexturingDriver;
	// The option has to be read here, while the texture is being made. The loader may change it
	// just for the load and put it back, so a look at it afterwards would not tell how the texture
	// was made.
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		MipMapsAsked.push_back(getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS));
		return TexturingDriver::createDeviceDependentTexture(image, name);
	}
	std::vector<bool> MipMapsAsked;
};

// SetUp writes the model files into a working folder, and the tests then build NPC and NPCFX
// objects that load them by name. The character's model and its clips come from different files,
// so a character needs both skater.bdae and ANIM_SKATER_NPC.bdae. The tests check the scene nodes
// directly: parent, visibility, material and current clip.
class ChallengeGivers : public ::testing::Test
{
protected:
	~ChallengeGivers() override
	{
		// The fixture created both reference-counted objects and gives its references back here.
		// This body runs before the members are destroyed, and the driver goes before the file
		// system it was built with.
		Driver->drop();
		Files->drop();
	}

	void SetUp() override
	{
		// The animated node is called "body", like the first node of skater.bdae. These three
		// names are the clips that the character tests expect to see playing.
		write("ANIM_SKATER_NPC.bdae", sceneWith({meshNode("body")}, {"npc_wait_idle", "npc_talk_idle", "npc_cheer_idle"}));
		// The helmet's "mask=1" stands on the second property line, so reading just the first line
		// would miss it. The sleeve's "nomask" contains the word but must not count as a mask. The
		// sleeve has material 1 because body, skater_goofy and helmet share material 0: with that
		// one, it would turn alpha-tested together with the helmet.
		write("skater.bdae", sceneWith({meshNode("body"), meshNode("skater_goofy"), meshNode("helmet", "glow\r\nmask=1\r\n"),
		                                meshNode("sleeve", "nomask\r\n", 1)},
		                               {}));
		// The group is the first node, so the slide animation moves "root" and carries the
		// silhouette below it.
		write("fx_npc.bdae", sceneWith({group("root", {meshNode("NPC_FX_silhouette")})}, {"npc_fx", "npc_fx_reapare"}));
		write("fx_npc_logo.bdae", sceneWith({group("root", {meshNode("logo")})}, {"challenge_active", "challenge_accomplished"}));
	}

	void write(const std::string& name, const bdae::Scene& scene)
	{
		test::saveBytes(Folder / name, bdae::writeBdae(scene));
	}

	//! Whether node hangs directly below parent.
	static bool isChildOf(scene::ISceneNode* node, scene::ISceneNode* parent)
	{
		// Counts instead of stopping at the first match, so that a node listed twice below the
		// same parent fails the test.
		int count = 0;
		for (scene::ISceneNode* child : parent->getChildren())
			count += child == node;
		EXPECT_LE(count, 1);
		return count == 1;
	}

	// Members are initialised in this order, and it matters: the driver's constructor takes Files
	// and the device takes Driver. Moving one up would hand on a pointer that isn't set yet.
	io::IFileSystem* Files = io::createFileSystem();
	MipMapNotingDriver* Driver = new MipMapNotingDriver(Files);
	test::WorkingFolder Folder;
	test::ColladaTestDevice Device{Driver};
};

// The option is switched on first, so the single false noted by the driver shows that loading the
// character turned it off, and the last check shows that it was turned on again. The one-element
// vector also proves that the picture became a texture once.
TEST_F(ChallengeGivers, TheCharactersTexturesAreMadeWithoutMipMaps)
{
	ASSERT_TRUE(test::runCommand(test::MagickConvert + " -size 4x4 xc:orange '" + (Folder / "skin.png") + "'"));
	write("textured.bdae", sceneWith({meshNode("body")}, {}, true));
	// The application object outlives the test while Device belongs to the fixture, so the pointer
	// is set just for the constructor and cleared right after it.
	Application::GetInstance().m_zazDevice = &Device;
	Driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, true);
	NPC character("./textured.bdae");
	Application::GetInstance().m_zazDevice = nullptr;
	EXPECT_EQ(Driver->MipMapsAsked, std::vector<bool>{false});
	EXPECT_TRUE(Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS));
}

TEST_F(ChallengeGivers, TheCharacterHidesItsGoofyModelAndAlphaTestsItsMasks)
{
	NPC character("./skater.bdae");
	ASSERT_NE(character.GetSceneNode(), nullptr);
	EXPECT_FALSE(character.FindSceneNode("skater_goofy")->isVisible());
	EXPECT_TRUE(character.FindSceneNode("body")->isVisible());
	scene::ISceneNode* helmet = character.FindSceneNode("helmet");
	scene::ISceneNode* sleeve = character.FindSceneNode("sleeve");
	ASSERT_NE(helmet, nullptr);
	ASSERT_NE(sleeve, nullptr);
	// The property lines sit on the node record; the mask material reaches the mesh below it, if any.
	auto typeBelow = [](scene::ISceneNode* node) {
		// Goes down through first children until a node has a material: a node with one is judged
		// itself, a bare node by what hangs below it. A branch that ends without a material counts
		// as solid.
		while (node->getMaterialCount() == 0 && !node->getChildren().empty())
			node = *node->getChildren().begin();
		return node->getMaterialCount() ? node->getMaterial(0)->MaterialType : video::EMT_SOLID;
	};
	EXPECT_EQ(typeBelow(helmet), video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	EXPECT_EQ(typeBelow(sleeve), video::EMT_SOLID);
}

// The rows run in order on the same objects, so each one starts from the state the row before it
// left. Adding or moving a row changes what the later ones must expect.
TEST_F(ChallengeGivers, SilhouetteAndCharacterAreNeverShownTogether)
{
	NPCFX place;
	NPC first("./skater.bdae"), second("./skater.bdae");
	ASSERT_NE(place.m_NPCSilhouetteNode, nullptr);
	ASSERT_NE(place.m_NPCRootNode, nullptr);
	scene::ISceneNode* silhouette = place.m_NPCSilhouetteNode;
	scene::ISceneNode* attach = place.m_NPCRootNode;
	enum EStep
	{
		SET_FIRST,
		SET_SECOND,
		SHOW_SILHOUETTE,
		SHOW_CHARACTER
	};
	struct SCase
	{
		EStep step;
		bool silhouetteShown;
		NPC* attached; // null: neither character hangs at the place
		bool characterShown;
	};
	// Setting a character hides it and leaves the silhouette as it is. In the first row the
	// silhouette is still shown; in the sixth, SET_FIRST comes after the character was shown, so
	// neither is visible. SET_SECOND then takes the first character off the place. Showing the
	// silhouette detaches the character, yet the place remembers it: the last row brings back the
	// second one without another SetNPC.
	const SCase cases[] = {
	    {SET_FIRST, true, &first, false},       {SHOW_CHARACTER, false, &first, true},
	    {SHOW_CHARACTER, false, &first, true},  {SHOW_SILHOUETTE, true, nullptr, false},
	    {SHOW_CHARACTER, false, &first, true},  {SET_FIRST, false, &first, false},
	    {SET_SECOND, false, &second, false},    {SHOW_SILHOUETTE, true, nullptr, false},
	    {SHOW_CHARACTER, false, &second, true},
	};
	int index = 0;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(index++);
		switch (c.step)
		{
		case SET_FIRST: place.SetNPC(&first); break;
		case SET_SECOND: place.SetNPC(&second); break;
		case SHOW_SILHOUETTE: place.ShowSilhouette(true); break;
		case SHOW_CHARACTER: place.ShowSilhouette(false); break;
		}
		EXPECT_EQ(silhouette->isVisible(), c.silhouetteShown);
		// Both characters are checked in every row, so one that stays attached after the other
		// took its place is noticed.
		for (NPC* character : {&first, &second})
		{
			const bool attached = isChildOf(character->GetSceneNode(), attach);
			EXPECT_EQ(attached, character == c.attached);
			if (character == c.attached)
			{
				EXPECT_EQ(character->GetSceneNode()->isVisible(), c.characterShown);
			}
			// Checks the rule itself, apart from the table, so a wrong row can't hide a breach of
			// it.
			EXPECT_FALSE(attached && character->GetSceneNode()->isVisible() && silhouette->isVisible());
		}
	}
	// skater.bdae has no clips, so this name can come just from ANIM_SKATER_NPC.bdae.
	EXPECT_STREQ(second.GetCurrentAnimName(), "npc_wait_idle");
}

// The first three calls run before any character is set: talking and cheering must then do
// nothing, while the silhouette can still be hidden, which leaves the place empty. Afterwards,
// switching either state off has to lead back to the waiting clip.
TEST_F(ChallengeGivers, TheCharacterTalksAndCheersOnlyWhenAttached)
{
	NPCFX place;
	place.TalkingNPC(true);
	place.CheeringNPC(true);
	place.ShowSilhouette(false);
	EXPECT_FALSE(place.m_NPCSilhouetteNode->isVisible());

	NPC character("./skater.bdae");
	place.SetNPC(&character);
	struct SCase
	{
		void (NPCFX::*call)(bool);
		bool on;
		const char* clip;
	};
	const SCase cases[] = {{&NPCFX::TalkingNPC, true, "npc_talk_idle"},
	                       {&NPCFX::TalkingNPC, false, "npc_wait_idle"},
	                       {&NPCFX::CheeringNPC, true, "npc_cheer_idle"},
	                       {&NPCFX::CheeringNPC, false, "npc_wait_idle"}};
	for (const SCase& c : cases)
	{
		(place.*c.call)(c.on);
		EXPECT_STREQ(character.GetCurrentAnimName(), c.clip);
		EXPECT_TRUE(character.IsLooping());
	}
}

// True is set before false, so the check for "challenge_active" can't pass merely because the icon
// started with that clip. The icon hangs below m_NPCRootNode, the node that ShowFX hides.
TEST_F(ChallengeGivers, TheIconHangsAtThePlaceAndShowsTheChallengeState)
{
	NPCFX place;
	ASSERT_NE(place.m_npcIcon, nullptr);
	EXPECT_NE(place.m_npcIcon->m_IconRootNode, nullptr);
	EXPECT_TRUE(isChildOf(place.m_npcIcon->GetSceneNode(), place.m_NPCRootNode));
	place.SetIcon(true);
	EXPECT_STREQ(place.m_npcIcon->GetCurrentAnimName(), "challenge_accomplished");
	place.SetIcon(false);
	EXPECT_STREQ(place.m_npcIcon->GetCurrentAnimName(), "challenge_active");
	place.ShowFX(false);
	EXPECT_FALSE(place.m_NPCRootNode->isVisible());
}

// Both objects live on the heap so that either can be destroyed first while the other still points
// at its nodes.
TEST_F(ChallengeGivers, CharactersAndPlacesGoInEitherOrder)
{
	for (bool placeFirst : {true, false})
	{
		std::unique_ptr<NPCFX> place(new NPCFX());
		std::unique_ptr<NPC> character(new NPC("./skater.bdae"));
		place->SetNPC(character.get());
		place->ShowSilhouette(false);
		ASSERT_TRUE(isChildOf(character->GetSceneNode(), place->m_NPCRootNode));
		if (placeFirst)
		{
			place.reset();
			// Destroying the place must detach the character's node. A parent left set would point
			// at a freed node.
			EXPECT_EQ(character->GetSceneNode()->getParent(), nullptr);
		}
		else
		{
			scene::ISceneNode* attach = place->m_NPCRootNode;
			// Compared as a difference because the place has a child of its own here, the icon.
			const u32 before = attach->getChildren().getSize();
			character.reset();
			EXPECT_EQ(attach->getChildren().getSize(), before - 1);
		}
	}
}

// The place, its icon and the character all lack their model. After the two null checks there is
// nothing to compare: the test passes if the calls get through without a node to work on.
TEST_F(ChallengeGivers, MissingFilesLeaveHarmlessObjects)
{
	for (const char* name : {"fx_npc.bdae", "fx_npc_logo.bdae"})
		std::remove((Folder / name).c_str());
	NPCFX place;
	NPC character("./missing.bdae");
	EXPECT_EQ(place.GetSceneNode(), nullptr);
	EXPECT_EQ(character.GetSceneNode(), nullptr);
	place.SetNPC(&character);
	place.ShowSilhouette(false);
	place.ShowSilhouette(true);
	place.TalkingNPC(true);
	place.SetIcon(true);
	place.ShowFX(true);
}
} // namespace
