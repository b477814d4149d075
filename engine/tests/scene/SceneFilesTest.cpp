// Scene files: a saved scene is well-formed XML of the documented structure and loads back into an empty
// scene manager with the same attributes; the reading rules, the user-data hooks and hostile files.
#include "../LogCapture.h"
#include "CBillboardSceneNode.h"
#include "CDummyTransformationSceneNode.h"
#include "CWriteFile.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "IVideoDriver.h"
#include "IXMLWriter.h"
#include "SceneFileSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace zaz
{
namespace test
{
namespace
{
// Key of the scene manager parameter that loading is expected to hold at false while nodes are
// built. The tests below check it from three sides: a true value comes back as true, an absent one
// stays absent, and a refused load does not leave it behind.
const c8* const InstancesParameter = "COLLADA_CreateSceneInstances";

//! One line per node in pre-order, indented by depth: type, attributes, materials and animators.
class SceneDump
{
public:
	// The constructor does the whole walk, so Text is a snapshot of the scene at that moment. Two
	// managers hold equal scenes when their texts match, and later changes to either do not show.
	SceneDump(scene::CSceneManager* smgr) : Smgr(smgr) { dumpNode(smgr->getRootSceneNode(), 0); }
	std::string Text;

private:
	void dumpList(io::IAttributes* list)
	{
		// Entries are taken in their stored order, so two lists with the same values in a
		// different order give different texts.
		for (u32 i = 0; i < list->getAttributeCount(); ++i)
			Text += std::string(" ") + list->getAttributeName(s32(i)) + "=" +
			        list->getAttributeAsString(s32(i)).c_str();
	}
	void dumpNode(scene::ISceneNode* node, u32 depth)
	{
		io::CAttributes attributes;
		Text += std::string(depth, ' ');
		// The name is looked up through this dump's own manager. A null answer becomes "?", since
		// appending a null pointer to a std::string is undefined.
		const c8* typeName = Smgr->getSceneNodeTypeName(node->getType());
		Text += typeName ? typeName : "?";
		node->serializeAttributes(&attributes);
		dumpList(&attributes);
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
		{
			// Each call creates a new attribute list, which has to be dropped once its text is
			// taken.
			io::IAttributes* material = Smgr->getVideoDriver()->createAttributesFromMaterial(*node->getMaterial(i));
			Text += " | material";
			dumpList(material);
			material->drop();
		}
		for (scene::ISceneNodeAnimator* animator : node->getAnimators())
		{
			// The one attributes object serves the node and then each animator in turn. Without
			// the clear, an animator's entry would repeat the values of the node and of the
			// animators before it.
			attributes.clear();
			animator->serializeAttributes(&attributes);
			Text += " | animator";
			dumpList(&attributes);
		}
		Text += "\n";
		// Children come after the node's own line and one space deeper, so a node moved to another
		// parent changes the text even if its attributes are the same.
		for (scene::ISceneNode* child : node->getChildren())
			dumpNode(child, depth + 1);
	}
	scene::CSceneManager* Smgr;
};

//! Standard output of a command; empty when it cannot be run.
std::string outputOf(const std::string& command)
{
	std::string output;
	// The pipe carries standard output only, so a command whose errors matter has to redirect them
	// itself, as structureOf does. The exit status is dropped at pclose.
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return output;
	char piece[512];
	// fread returns 0 at the end of the output, which ends the loop. The piece has no terminator,
	// so it is appended by its length.
	for (size_t got; (got = fread(piece, 1, sizeof(piece), pipe)) > 0;)
		output.append(piece, got);
	pclose(pipe);
	return output;
}

//! Checks the element structure of a scene file with python's own XML parser (the file is UTF-32 with
//! a byte-order mark) and prints one line per scene element: its kind, the "Name" attribute, the
//! number of material lists and the animator types. Any deviation prints an error instead.
const char* const StructureScript = R"(
import sys, xml.etree.ElementTree as ET
ORDER = {'attributes': 0, 'materials': 1, 'animators': 2, 'userData': 3, 'node': 4}
TYPES = {'enum', 'color', 'colorf', 'float', 'int', 'bool', 'string', 'texture', 'vector3d', 'position',
         'rect', 'matrix', 'quaternion', 'box3d', 'plane', 'triangle', 'line2d', 'line3d', 'binary'}
def attribute_list(element):
    assert element.tag == 'attributes', element.tag
    for a in element:
        assert a.tag in TYPES and a.get('name') is not None and a.get('value') is not None, a.tag
    return {a.get('name'): a.get('value') for a in element}
def outline(element, depth):
    kids = [k.tag for k in element]
    ranks = [ORDER[k] for k in kids]
    assert ranks == sorted(ranks), kids
    assert all(kids.count(k) <= 1 for k in ORDER if k != 'node'), kids
    label = element.tag if element.tag == 'zaz_scene' else 'node:' + element.attrib['type']
    attributes = element.find('attributes')
    name = attribute_list(attributes).get('Name', '') if attributes is not None else ''
    line = ' ' * depth + label + ' name=' + name
    materials = element.find('materials')
    if materials is not None:
        line += ' materials=%d' % len([attribute_list(m) for m in materials])
    animators = element.find('animators')
    if animators is not None:
        line += ' animators=' + ','.join(attribute_list(a)['Type'] for a in animators)
    user = element.find('userData')
    if user is not None:
        line += ' user=' + ','.join(sorted(attribute_list(user[0])))
    print(line)
    for child in element.findall('node'):
        outline(child, depth + 1)
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'\xff\xfe\x00\x00', 'byte-order mark'
root = ET.fromstring(data.decode('utf-32'))
assert root.tag == 'zaz_scene'
outline(root, 0)
)";

// GoogleTest constructs a new fixture for each test, so every test starts with its own scratch
// folder and its own equipped manager, and files or nodes from one test cannot reach another.
class SceneFiles : public SceneFileFixture
{
protected:
	SceneFiles()
	{
		// structureOf changes into this folder before it runs the script by its bare name, so the
		// script has to be there before any test asks for an outline.
		writeWholeFile(Folder / "structure.py", StructureScript);
		// Mounting the scratch folder lets a bare name such as "crate.testmesh" be found, both by
		// getMesh and through the Mesh attribute of a loaded node.
		Scene.FileSystem->addFolderFileArchive(Folder.Path.c_str(), false, false);
		equip(Smgr);
	}

	//! The mesh loader and the animator factory the test scenes need.
	void equip(scene::ISceneManager* smgr)
	{
		CountingMeshLoader* loader = new CountingMeshLoader(".testmesh");
		smgr->addExternalMeshLoader(loader);
		// This gives up the reference that came with new. The manager's own reference keeps the
		// loader alive from here on, and the same holds for the factory below.
		loader->drop();
		SpinAnimatorFactory* factory = new SpinAnimatorFactory();
		smgr->registerSceneNodeAnimatorFactory(factory);
		factory->drop();
	}

	scene::CSceneManager* newEquippedManager()
	{
		// The new manager shares the fixture's driver and file system, so mesh names in a saved
		// scene resolve for it as well. The caller owns the result and has to drop it.
		scene::CSceneManager* smgr = new scene::CSceneManager(Scene.Driver, Scene.FileSystem, nullptr);
		equip(smgr);
		return smgr;
	}

	void spin(scene::ISceneNode* node, f32 speed)
	{
		SpinAnimator* animator = new SpinAnimator();
		animator->Speed = speed;
		node->addAnimator(animator);
		// After the drop the node alone keeps the animator, which then goes away with the node.
		animator->drop();
	}

	//! A scene of every saved node kind, two of them animated, one nested three deep.
	void buildCity()
	{
		// The content is irrelevant: CountingMeshLoader goes by the name, skips the first bytes
		// and always makes the same arrow mesh. The file only has to exist before getMesh asks for
		// it.
		file("crate.testmesh");
		Smgr->setName("city");
		Smgr->setAmbientLight(video::SColorf(0.1f, 0.2f, 0.3f, 1.0f));
		scene::IMeshSceneNode* crate =
		    Smgr->addMeshSceneNode(Smgr->getMesh("crate.testmesh")->getMesh(0), nullptr, 4, core::vector3df(1, 2, 3));
		crate->setName("crate");
		// Index 1 is valid because the arrow mesh has two buffers and so gives the node two
		// materials. Changing only the second shows that materials are saved and restored one by
		// one; the reload test looks for this 42.
		crate->getMaterial(1)->setShininess(42.0f);
		spin(crate, 2.5f);
		scene::ICameraSceneNode* eye = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 5, -10));
		eye->setName("eye");
		eye->setFOV(1.1f);
		eye->setFarValue(900.0f);
		scene::IBillboardSceneNode* sign =
		    Smgr->addBillboardSceneNode(nullptr, core::dimension2df(20, 30), core::vector3df(0, 8, 0), 9);
		sign->setName("sign");
		// The hidden group, its pivot and the lamp form the chain of depth one, two and three.
		// With crate, eye and sign, the root has four direct children, the number that later tests
		// count on.
		scene::ISceneNode* group = Smgr->addEmptySceneNode(nullptr, 11);
		group->setName("group");
		group->setVisible(false);
		scene::ISceneNode* pivot = Smgr->addDummyTransformationSceneNode(group, 12);
		pivot->setName("pivot");
		spin(pivot, -1.0f);
		scene::ISceneNode* lamp =
		    Smgr->addLightSceneNode(pivot, core::vector3df(3, 3, 3), video::SColorf(1.0f, 0.5f, 0.25f), 250.0f, 13);
		lamp->setName("lamp");
	}

	//! The outline the structure script prints, or its error.
	std::string structureOf(const std::string& path)
	{
		// Because of the cd, path has to be absolute or relative to the scratch folder. Sending
		// errors to standard output makes a failed assertion of the script part of the result, so
		// the comparing test prints it.
		return outputOf("cd '" + Folder.Path + "' && python3 structure.py '" + path + "' 2>&1");
	}

	bool logged(const LogCapture& log, const std::string& text) const
	{
		for (const std::string& line : log.Lines)
			if (line.find(text) != std::string::npos)
				return true;
		return false;
	}

	//! Loads the scene text (plain 8-bit XML) into Smgr from a file of that content.
	bool loadText(const std::string& xml, scene::ISceneUserDataSerializer* serializer = nullptr)
	{
		// Every call writes the same scene.xml, so a second call in one test replaces the text of
		// the first.
		return Smgr->loadScene(file("scene.xml", xml).c_str(), serializer);
	}
};

TEST_F(SceneFiles, SavedSceneIsWellFormedDocumentedAndReloadsWithTheSameAttributes)
{
	buildCity();
	const std::string path = Folder / "city.scene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	// Saving by path goes through a neighbour file with the suffix .part, which is renamed to the
	// final name at the end. After a successful save nothing of it may remain.
	EXPECT_FALSE(std::filesystem::exists(path + ".part"));

	// xmllint judges the file independently of the engine's own reader, which might accept its own
	// mistakes. The text is converted to UTF-8 first.
	EXPECT_TRUE(runCommand("iconv -f UTF-32 -t UTF-8 '" + path + "' | xmllint --noout -"));
	EXPECT_EQ(structureOf(path), "zaz_scene name=city\n"
	                             " node:mesh name=crate materials=2 animators=spin\n"
	                             " node:camera name=eye\n"
	                             " node:billBoard name=sign materials=1\n"
	                             " node:empty name=group\n"
	                             "  node:dummyTransformation name=pivot animators=spin\n"
	                             "   node:light name=lamp\n");

	scene::CSceneManager* reloaded = newEquippedManager();
	ASSERT_TRUE(reloaded->loadScene(path.c_str()));
	const std::string before = SceneDump(Smgr).Text;
	EXPECT_EQ(SceneDump(reloaded).Text, before);
	// Equal dumps alone would also pass if both lacked a value. These two searches make sure that
	// material and animator attributes really are in the compared text.
	EXPECT_NE(before.find("Shininess=42"), std::string::npos) << before;
	EXPECT_NE(before.find("Speed=-1"), std::string::npos) << before;
	reloaded->drop();
}

TEST_F(SceneFiles, DebugObjectsAreLeftOutWithTheirSubtreesTheRootAsWell)
{
	Smgr->setName("city");
	scene::ISceneNode* helper = Smgr->addEmptySceneNode();
	helper->setIsDebugObject(true);
	// This child is not flagged itself. It has to be missing from the file only because its parent
	// is left out.
	Smgr->addEmptySceneNode(helper);
	const std::string path = Folder / "debug.scene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	EXPECT_EQ(structureOf(path), "zaz_scene name=city\n");

	// A root flagged as a debug object is left out with the whole scene: the file holds no element, and
	// reading it back changes nothing.
	Smgr->setIsDebugObject(true);
	// Leaving out everything still counts as a successful save, and the load below accepts the
	// result too.
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	scene::CSceneManager* reloaded = newEquippedManager();
	EXPECT_TRUE(reloaded->loadScene(path.c_str()));
	EXPECT_STREQ(reloaded->getName(), "") << "no root element gave the root's name";
	EXPECT_EQ(reloaded->getRootSceneNode()->getChildren().getSize(), 0u);
	reloaded->drop();
}

TEST_F(SceneFiles, NodeOfAKindNoFactoryNamesIsWrittenUntypedAndSkippedWithItsChildrenOnLoading)
{
	// No factory has a name for this node's type, so the type attribute is written empty and the
	// outline shows "node:" with nothing after it. Its child is an ordinary empty node, which is
	// lost on loading only because its parent cannot be made.
	RecordingNode* odd = Scene.add("odd");
	Smgr->addEmptySceneNode(odd)->setName("inner");
	const std::string path = Folder / "odd.scene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	EXPECT_EQ(structureOf(path), "zaz_scene name=\n node: name=odd materials=1\n  node:empty name=inner\n");

	LogCapture log;
	scene::CSceneManager* reloaded = newEquippedManager();
	EXPECT_TRUE(reloaded->loadScene(path.c_str()));
	EXPECT_TRUE(reloaded->getRootSceneNode()->getChildren().empty());
	EXPECT_TRUE(logged(log, "Could not create scene node of unknown type"));
	reloaded->drop();
}

TEST_F(SceneFiles, MaterialListsFillTheNodesMaterialsInOrderAndSurplusListsAreIgnored)
{
	file("arrow.testmesh");
	ASSERT_TRUE(loadText("<zaz_scene><node type=\"mesh\">"
	                     "<attributes><string name=\"Mesh\" value=\"arrow.testmesh\"/></attributes>"
	                     "<materials>"
	                     "<attributes><float name=\"Shininess\" value=\"1\"/></attributes>"
	                     "<attributes><float name=\"Shininess\" value=\"2\"/></attributes>"
	                     "<attributes><float name=\"Shininess\" value=\"3\"/></attributes>"
	                     "</materials></node></zaz_scene>"));
	scene::ISceneNode* node = Smgr->getSceneNodeFromType(scene::ESNT_MESH);
	ASSERT_NE(node, nullptr);
	// The Mesh attribute comes first in the text and gives the node its two materials. The lists
	// then go in by position: 1 to material 0, 2 to material 1, while the third finds no slot.
	ASSERT_EQ(node->getMaterialCount(), 2u);
	EXPECT_EQ(node->getMaterial(0)->Shininess, 1.0f);
	EXPECT_EQ(node->getMaterial(1)->Shininess, 2.0f);
}

TEST_F(SceneFiles, UnknownElementIsLoggedOnceAndTheNodeIsStillBuilt)
{
	LogCapture log;
	// The unknown element stands before the attributes, so finding the node by the name "kept"
	// proves that reading went on past it.
	ASSERT_TRUE(loadText("<zaz_scene><node type=\"empty\"><gadget/>"
	                     "<attributes><string name=\"Name\" value=\"kept\"/></attributes></node></zaz_scene>"));
	EXPECT_NE(Smgr->getSceneNodeFromName("kept"), nullptr);
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_NE(log.Lines[0].find("Found unknown element in dazizido scene file"), std::string::npos);
	EXPECT_NE(log.Lines[0].find("gadget"), std::string::npos);
}

//! Records the nodes completed, with the instances parameter at that moment, and keeps user data.
class RecordingSerializer : public scene::ISceneUserDataSerializer
{
public:
	explicit RecordingSerializer(scene::ISceneManager* smgr) : Smgr(smgr) {}
	void OnCreateNode(scene::ISceneNode* node) override
	{
		// The name is already set when this is called, as attributes are read before a node is
		// reported complete.
		Created.push_back(node->getName());
		// The key is spelled out because inside this class InstancesParameter means the vector
		// member, which hides the constant of the same name.
		InstancesParameter.push_back(Smgr->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
	}
	void OnReadUserData(scene::ISceneNode* node, io::IAttributes* userData) override
	{
		UserData.push_back(std::string(node->getName()) + ":" + userData->getAttributeAsString("owner").c_str());
	}
	io::IAttributes* createUserData(scene::ISceneNode* node) override
	{
		// Null means that the node has no user data, so only pivot gets a userData element and
		// only pivot is reported on reading.
		if (std::string(node->getName()) != "pivot")
			return nullptr;
		io::CAttributes* attributes = new io::CAttributes();
		attributes->addString("owner", "level editor");
		return attributes;
	}

	scene::ISceneManager* Smgr;
	std::vector<std::string> Created;
	std::vector<bool> InstancesParameter;
	std::vector<std::string> UserData;
};

TEST_F(SceneFiles, UserDataTravelsAndNodesAreReportedAfterTheirChildrenWithInstancesSwitchedOff)
{
	buildCity();
	RecordingSerializer writing(Smgr);
	const std::string path = Folder / "city.scene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str(), &writing));
	EXPECT_NE(structureOf(path).find("node:dummyTransformation name=pivot animators=spin user=owner"),
	          std::string::npos);

	scene::CSceneManager* reloaded = newEquippedManager();
	// Starting from true makes both effects visible: the serializer must see false during the
	// load, and the value must be true again afterwards.
	reloaded->getParameters()->setAttribute(InstancesParameter, true);
	RecordingSerializer reading(reloaded);
	ASSERT_TRUE(reloaded->loadScene(path.c_str(), &reading));
	// A node is reported once its children are done. Lamp therefore comes before pivot and pivot
	// before group, although the file opens them the other way round, and the root, city, comes
	// last.
	const std::vector<std::string> order = {"crate", "eye", "sign", "lamp", "pivot", "group", "city"};
	EXPECT_EQ(reading.Created, order);
	EXPECT_EQ(reading.InstancesParameter, std::vector<bool>(order.size(), false));
	EXPECT_EQ(reading.UserData, std::vector<std::string>{"pivot:level editor"});
	EXPECT_TRUE(reloaded->getParameters()->getAttributeAsBool(InstancesParameter));
	reloaded->drop();
}

TEST_F(SceneFiles, LoadingAddsToTheSceneAndLeavesAnAbsentParameterAbsent)
{
	buildCity();
	const std::string path = Folder / "city.scene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	scene::CSceneManager* reloaded = newEquippedManager();
	ASSERT_TRUE(reloaded->loadScene(path.c_str()));
	ASSERT_TRUE(reloaded->loadScene(path.c_str()));
	core::array<scene::ISceneNode*> lamps;
	reloaded->getSceneNodesFromType(scene::ESNT_LIGHT, lamps);
	EXPECT_EQ(lamps.size(), 2u);
	// City has four nodes directly under the root, so two loads into the same manager give eight.
	// The parameter was never set here, and it must be gone afterwards, not merely false.
	EXPECT_EQ(reloaded->getRootSceneNode()->getChildren().getSize(), 8u);
	EXPECT_FALSE(reloaded->getParameters()->existsAttribute(InstancesParameter));
	reloaded->drop();
}

TEST_F(SceneFiles, FilesThatCannotBeOpenedOrReadAsXMLAreRefusedWithTheirMessage)
{
	std::string binary;
	// Forty runs of the byte values 1 to 255 give 10,200 bytes without a single zero, so no zero
	// byte ends the text early.
	for (int copy = 0; copy < 40; ++copy)
		for (int byte = 1; byte < 256; ++byte)
			binary += char(byte);
	struct Case
	{
		const char* name;
		bool exists;
		std::string content;
		const char* message;
	};
	// The four zero bytes are built with the count constructor, because a string made from a
	// literal would stop at the first zero and be empty.
	const Case cases[] = {
	    {"missing.scene", false, "", "Unable to open scene file"},
	    {"empty.scene", true, "", "Scene is not a valid XML file"},
	    {"zeros.scene", true, std::string(4, '\0'), "Scene is not a valid XML file"},
	    // Its bytes hold '<' and '>', so a lenient reader finds "elements" in it after a text.
	    {"binary.scene", true, binary, "Scene is not a valid XML file"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		LogCapture log;
		// A file is written only for cases that should exist; for the first one just the path is
		// formed. The log capture is new in each round, so the last level belongs to this case.
		const std::string path = c.exists ? file(c.name, c.content) : Folder / c.name;
		EXPECT_FALSE(Smgr->loadScene(path.c_str()));
		EXPECT_TRUE(logged(log, c.message));
		EXPECT_EQ(log.Levels.back(), ELL_ERROR);
		EXPECT_FALSE(Smgr->getParameters()->existsAttribute(InstancesParameter));
	}
	// The cast picks the overload that takes an open file, since a bare nullptr would fit the path
	// overload as well.
	EXPECT_FALSE(Smgr->loadScene(static_cast<io::IReadFile*>(nullptr)));
	// White space before the first markup is layout, not text.
	EXPECT_TRUE(Smgr->loadScene(file("spaced.scene", "\n\n\t  <zaz_scene></zaz_scene>").c_str()));
}

TEST_F(SceneFiles, CutOffFilesLoadWhatTheyHoldAndRestoreTheParameter)
{
	buildCity();
	const std::string path = Folder / "city.scene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	const std::string whole = readWholeFile(path);
	// Four bytes leave only the byte-order mark. Characters take four bytes each in UTF-32, so
	// cutting six off the end stops in the middle of a character. The explicit size_t gives all
	// entries of the list one type.
	for (size_t cut : {size_t(4), whole.size() / 7, whole.size() / 2, whole.size() - 6})
	{
		SCOPED_TRACE(cut);
		scene::CSceneManager* reloaded = newEquippedManager();
		reloaded->getParameters()->setAttribute(InstancesParameter, true);
		// The return value is left unchecked, as it may depend on where the cut falls. What has to
		// hold for every cut is checked next: no more than city's four top nodes, and the
		// parameter back at true.
		reloaded->loadScene(file("cut.scene", whole.substr(0, cut)).c_str());
		EXPECT_LE(reloaded->getRootSceneNode()->getChildren().getSize(), 4u);
		EXPECT_TRUE(reloaded->getParameters()->getAttributeAsBool(InstancesParameter));
		reloaded->drop();
	}
}

TEST_F(SceneFiles, HostileNestingIsCutAtABoundedDepthWithOneErrorLine)
{
	const u32 levels = 100000;
	std::string xml = "<zaz_scene>";
	for (u32 i = 0; i < levels; ++i)
		xml += "<node type=\"empty\">";
	for (u32 i = 0; i < levels; ++i)
		xml += "</node>";
	// This last node lies outside the root element. It would turn up as a second child of the root
	// if the reader lost count of the end tags while skipping the levels beyond its limit.
	xml += "</zaz_scene><node type=\"empty\"/>";
	LogCapture log;
	ASSERT_TRUE(loadText(xml));

	u32 depth = 0;
	// Each level has one child at most, so following the first child down to a childless node
	// measures the depth. The wide range from 100 to 1000 leaves the exact limit free to change.
	for (scene::ISceneNode* node = Smgr->getRootSceneNode(); !node->getChildren().empty();
	     node = *node->getChildren().begin())
		++depth;
	EXPECT_GT(depth, 100u);
	EXPECT_LT(depth, 1000u);
	// One line for the whole file, not one for each of the many levels cut off.
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_NE(log.Lines[0].find("nests nodes too deeply"), std::string::npos);
	EXPECT_EQ(log.Levels[0], ELL_ERROR);
	EXPECT_EQ(Smgr->getRootSceneNode()->getChildren().getSize(), 1u) << "the nesting closes properly after the cut";
}

TEST_F(SceneFiles, StrayEndTagsAndHugeValuesLoseNothingThatFollows)
{
	// 4 << 20 is 4,194,304 characters in a single attribute value.
	const std::string huge(4 << 20, 'n');
	// End tags without a start stand directly under the root, inside animators and after a node's
	// attributes. None of them may close the element around it, or the second node would be lost
	// or land in the wrong place.
	const std::string xml = "<zaz_scene></materials></userData></gadget>"
	                        "<node type=\"empty\"><animators></attributes></animators>"
	                        "<attributes><string name=\"Name\" value=\"" + huge + "\"/></attributes></materials></node>"
	                        "<node type=\"empty\"><attributes><string name=\"Name\" value=\"second\"/></attributes>"
	                        "</node></zaz_scene>";
	ASSERT_TRUE(loadText(xml));

	const auto& children = Smgr->getRootSceneNode()->getChildren();
	ASSERT_EQ(children.getSize(), 2u);
	EXPECT_EQ(std::string((*children.begin())->getName()), huge);
	EXPECT_EQ(std::string((*children.getLast())->getName()), "second");
	EXPECT_TRUE(Smgr->saveScene((Folder / "again.scene").c_str()));
}

TEST_F(SceneFiles, FailedSavesReportFalseAndLeaveNoPartialFile)
{
	buildCity();
	EXPECT_FALSE(Smgr->saveScene(static_cast<io::IWriteFile*>(nullptr)));
	EXPECT_FALSE(Smgr->saveScene((Folder / "no/such/folder/city.scene").c_str()));

	// On Linux this device opens normally, but every write to it fails for lack of space, so the
	// failure arises in the middle of saving and not at opening.
	io::IWriteFile* full = io::createWriteFile("/dev/full", false);
	ASSERT_NE(full, nullptr);
	EXPECT_FALSE(Smgr->saveScene(full)) << "a full disk is no success";
	// saveScene leaves a file that was passed in to its caller, even after a failure.
	full->drop();

	// A folder in the way of the rename: the complete file cannot replace it.
	std::filesystem::create_directory(Folder / "taken.scene");
	EXPECT_FALSE(Smgr->saveScene((Folder / "taken.scene").c_str()));
	// The folder has to survive the failed rename, and the finished .part file has to be removed
	// again.
	EXPECT_TRUE(std::filesystem::is_directory(Folder / "taken.scene"));
	EXPECT_FALSE(std::filesystem::exists(Folder / "taken.scene.part"));
}

TEST_F(SceneFiles, ASavedFileReplacesAnEarlierOneWhole)
{
	// The old content is long and made of a byte the saved city does not contain. If the new scene
	// were written over it in place, any rest of the old file would show up as '#'.
	const std::string path = file("city.scene", std::string(100000, '#'));
	buildCity();
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	EXPECT_EQ(readWholeFile(path).find('#'), std::string::npos);
	// The first outline line, with its line break, is exactly 20 characters long: 9 for zaz_scene,
	// 1 space, 9 for name=city and the break.
	EXPECT_EQ(structureOf(path).substr(0, 20), "zaz_scene name=city\n");
}
} // namespace
} // namespace test
} // namespace zaz
