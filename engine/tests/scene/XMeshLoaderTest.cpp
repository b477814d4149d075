// The X loader: its reader (tokens, numbers, strings in text and binary), its refusals and warnings, the
// skinned and animated result of one model in all three forms, and the damage it must survive.
#include "../LogCapture.h"
#include "CSkinnedMesh.h"
#include "CXMeshFileLoader.h"
#include "ModelFileSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using fixtures::XFileWriter;

// The header is 16 bytes and a line break. Text bodies are appended directly behind it.
const std::string TextHeader = "xof 0303txt 0032\n";

class XLoader : public ::testing::Test
{
protected:
	//! Puts text (after the text header) into the loader's reader.
	void read(const std::string& body)
	{
		io::IReadFile* file = memoryFile(bytesOf(TextHeader + body), "reader.x");
		// A failed ASSERT leaves this helper only, not the test that called it.
		ASSERT_TRUE(Loader.readFileIntoMemory(file));
		file->drop();
	}
	void readBinary(const std::vector<uint8_t>& body, const char* floatSize = "0032")
	{
		// The binary header has no line break, because the first token code must follow byte 16 at
		// once. The last four characters give the width of floats in bits.
		std::vector<uint8_t> bytes = bytesOf(std::string("xof 0303bin ") + floatSize);
		bytes.insert(bytes.end(), body.begin(), body.end());
		io::IReadFile* file = memoryFile(bytes, "reader.x");
		ASSERT_TRUE(Loader.readFileIntoMemory(file));
		file->drop();
	}
	scene::CSkinnedMesh* load(const std::vector<uint8_t>& bytes)
	{
		// A refused file passes through as null, so tests can expect it. Otherwise the caller owns
		// the mesh and drops it.
		return static_cast<scene::CSkinnedMesh*>(loadWith(Loader, bytes, "model.x"));
	}
	scene::CSkinnedMesh* loadText(const std::string& body) { return load(bytesOf(TextHeader + body)); }
	bool logged(const std::string& text) const
	{
		// The text may stand anywhere in a line, so tests can name just the telling part of a
		// message.
		for (const std::string& line : Log.Lines)
			if (line.find(text) != std::string::npos)
				return true;
		return false;
	}
	size_t countLogged(const std::string& text) const
	{
		size_t count = 0;
		// This counts matching lines, not matches: a line that holds the text twice adds one.
		for (const std::string& line : Log.Lines)
			count += line.find(text) != std::string::npos;
		return count;
	}

	// Log is declared before Loader, so it is capturing before the loader is built and until after
	// the loader is gone.
	LogCapture Log;
	scene::CXMeshFileLoader Loader{nullptr, nullptr};
};

TEST_F(XLoader, TextTokensSplitAtBracesSemicolonsCommasAndSkipComments)
{
	read("Frame{ a,b 1.0;2.0\n# a comment { }\n// another }\n\"quoted#text\" end");
	// Separators are tokens of their own even without spaces around them, and a # inside quotes
	// starts no comment. The empty token at the end stands for the end of the file.
	const char* expected[] = {"Frame", "{", "a", ",", "b", "1.0", ";", "2.0", "\"quoted#text\"", "end", ""};
	for (const char* token : expected)
		EXPECT_STREQ(Loader.getNextToken().c_str(), token);
}

TEST_F(XLoader, TextNumbersSkipSeparatorsAndReadWhatExportersWrite)
{
	read("1.000000e+01;1e-05,-0.5e-2 # 7\n2.5E3;.25;-3;");
	// The 7 stands behind a #, so the read after -0.005 must go on to the next line and give 2500.
	const f32 expected[] = {10.0f, 1e-5f, -0.005f, 2500.0f, 0.25f, -3.0f};
	for (f32 value : expected)
		EXPECT_FLOAT_EQ(Loader.readFloat(), value);
	// Separators are skipped before a number, not after it, so the semicolon behind -3 is still
	// there for the next token.
	EXPECT_STREQ(Loader.getNextToken().c_str(), ";");
}

TEST_F(XLoader, TextIntegerStopsAtAMinusSignWithoutMoving)
{
	read("-5 7");
	EXPECT_EQ(Loader.readInt(), 0u);
	EXPECT_EQ(Loader.readInt(), 0u) << "the cursor stayed on the minus sign";
	// The token reader takes the sign and digit together. That is what gets the cursor past the
	// minus, and the next integer read finds 7.
	EXPECT_STREQ(Loader.getNextToken().c_str(), "-5");
	EXPECT_EQ(Loader.readInt(), 7u);
}

TEST_F(XLoader, QuotedStringsNeedTheirSemicolonAndALoneSlashIsNoString)
{
	// The first string is followed directly by its semicolon. The second has a space in between,
	// which is enough to make the read fail.
	read("\"tex/wood.png\";\n\"no semicolon\" ;");
	core::stringc text;
	EXPECT_TRUE(Loader.getNextTokenAsString(text));
	EXPECT_STREQ(text.c_str(), "tex/wood.png");
	EXPECT_FALSE(Loader.getNextTokenAsString(text));
	// Reading a second file into the same loader starts at its beginning, so nothing is left of
	// the failed string above.
	read("/ \"x\";");
	EXPECT_FALSE(Loader.getNextTokenAsString(text));
}

TEST_F(XLoader, ColoursTruncateTheirBytes)
{
	read("1.0;0.5;0.0;;");
	video::SColor color;
	EXPECT_TRUE(Loader.readRGB(color));
	EXPECT_EQ(color.getRed(), 255u);
	// 0.5 * 255 is 127.5, cut to 127 rather than rounded to 128. The input has no alpha, which
	// comes out as opaque.
	EXPECT_EQ(color.getGreen(), 127u);
	EXPECT_EQ(color.getBlue(), 0u);
	EXPECT_EQ(color.getAlpha(), 255u);
}

TEST_F(XLoader, BinaryListsAnswerOneReadPerValueAndSingleValuesFollowTheirCode)
{
	fixtures::ByteWriter body;
	// Code 6 opens a list of three integers and code 3 holds a single one, yet four plain reads
	// give 11, 12, 13 and 14. The reader must remember how much of a list is left and look for a
	// new code only when it is used up.
	body.u16le(6).u32le(3).u32le(11).u32le(12).u32le(13);
	body.u16le(3).u32le(14);
	body.u16le(7).u32le(2).f32le(1.5f).f32le(-2.25f);
	// Code 1 is a name with its length in front, 10 an opening brace and 31 the word template. The
	// unknown code 99 gives an empty token, as does the end of the data after it.
	body.u16le(1).u32le(5).text("Joint").u16le(10).u16le(31).u16le(99);
	readBinary(body.data());
	for (u32 expected : {11u, 12u, 13u, 14u})
		EXPECT_EQ(Loader.readInt(), expected);
	EXPECT_EQ(Loader.readFloat(), 1.5f);
	EXPECT_EQ(Loader.readFloat(), -2.25f);
	for (const char* token : {"Joint", "{", "template", "", ""})
		EXPECT_STREQ(Loader.getNextToken().c_str(), token);
}

TEST_F(XLoader, BinaryFloatsOfSixtyFourBitFilesAreDoubles)
{
	fixtures::ByteWriter body;
	// The count stays 32 bits wide; just the values grow to 8 bytes. They are narrowed to f32 on
	// reading, so 0.1 equals 0.1f exactly.
	body.u16le(7).u32le(2).f64le(0.1).f64le(-1e10);
	readBinary(body.data(), "0064");
	EXPECT_EQ(Loader.readFloat(), 0.1f);
	EXPECT_EQ(Loader.readFloat(), -1e10f);
}

TEST_F(XLoader, BinaryLengthsPastTheEndStopThere)
{
	fixtures::ByteWriter body;
	// The name claims 1000 bytes and 5 follow. The token is cut at the end of the data, and later
	// reads find nothing and give an empty token or 0.
	body.u16le(1).u32le(1000).text("short");
	readBinary(body.data());
	EXPECT_STREQ(Loader.getNextToken().c_str(), "short");
	EXPECT_STREQ(Loader.getNextToken().c_str(), "");
	EXPECT_EQ(Loader.readInt(), 0u);
}

TEST_F(XLoader, PathsSplitAtTheLastSlashOfEitherKind)
{
	struct Case
	{
		const char* name;
		const char* path;
		// The path part keeps its closing slash, so path and file joined give the name again.
		// Without a slash the path is empty.
		const char* file;
	} cases[] = {{"a/b\\c.x", "a/b\\", "c.x"}, {"a\\b/c.x", "a\\b/", "c.x"}, {"c.x", "", "c.x"}};
	for (const Case& c : cases)
	{
		EXPECT_STREQ(Loader.stripPathFromString(c.name, true).c_str(), c.path) << c.name;
		EXPECT_STREQ(Loader.stripPathFromString(c.name, false).c_str(), c.file) << c.name;
	}
}

TEST_F(XLoader, HeaderRefusalsEachLogTheirReasonAndGiveNoMesh)
{
	struct Case
	{
		// The first case has 15 bytes, one short of a header. The bare header loaded after the
		// loop has exactly 16 and passes, which fixes the limit from both sides.
		std::string bytes;
		const char* message;
	} cases[] = {
	    {"xof 0303txt 003", "X File is too small."},
	    {"xog 0303txt 0032\n", "Not an x file, wrong header."},
	    {"xof 0303tzip0032\n", "Only uncompressed x files currently supported."},
	    {"xof 0303txt 0016\n", "Float size not supported."},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.message);
		Log.Lines.clear();
		EXPECT_EQ(load(bytesOf(c.bytes)), nullptr);
		// Exactly one line is expected, so a refusal must stop at the first reason and not report
		// further ones.
		ASSERT_EQ(Log.Lines.size(), 1u);
		EXPECT_EQ(Log.Lines[0], c.message);
		EXPECT_EQ(Log.Levels[0], ELL_WARNING);
	}
	scene::CSkinnedMesh* empty = load(bytesOf("xof 0302txt 0032"));
	ASSERT_NE(empty, nullptr) << "a bare header is an empty file";
	EXPECT_EQ(empty->getMeshBufferCount(), 0u);
	EXPECT_TRUE(empty->isStatic());
	empty->drop();
}

// The ending is compared with its dot and its case, so a file named just x does not count.
TEST_F(XLoader, OnlyLowerCaseDotXNamesAreTaken)
{
	EXPECT_TRUE(Loader.isALoadableFileExtension("models/walker.x"));
	EXPECT_FALSE(Loader.isALoadableFileExtension("walker.X"));
	EXPECT_FALSE(Loader.isALoadableFileExtension("walker.xx"));
	EXPECT_FALSE(Loader.isALoadableFileExtension("x"));
}

//! The positions of buffer 0's vertices.
std::vector<core::vector3df> positionsOf(scene::CSkinnedMesh* mesh)
{
	// The positions are copied out because the next getMesh call poses the same buffers again and
	// would overwrite them.
	std::vector<core::vector3df> positions;
	scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	for (u32 i = 0; i < buffer->getVertexCount(); ++i)
		positions.push_back(buffer->getPosition(i));
	return positions;
}

void expectNear(const core::vector3df& actual, const core::vector3df& expected)
{
	EXPECT_NEAR(actual.X, expected.X, 1e-4f);
	EXPECT_NEAR(actual.Y, expected.Y, 1e-4f);
	EXPECT_NEAR(actual.Z, expected.Z, 1e-4f);
}

TEST_F(XLoader, TheSkinnedModelPosesAlikeFromTextAndBothBinaryForms)
{
	// Worked by hand: Root carries its vertices along X; Arm turns its vertices about its joint two up Y
	// and moves with Root; vertex 3 blends a quarter of Root's pose with three quarters of Arm's.
	const std::vector<core::vector3df> atFrame10 = {{5, 0, 0}, {4, 0, 0}, {3, 2, 0}, {4.25f, 2.75f, 0}};
	// Half of a quarter turn is 45 degrees, with sine and cosine both h, about 0.707. Vertex 2
	// sits one above the Arm joint, so (0, 1) turns to (-h, h). Root has moved 2 by then, which
	// gives (2 - h, 2 + h).
	const f32 h = std::sqrt(0.5f);
	const std::vector<core::vector3df> atFrame5 = {
	    {3, 0, 0}, {2, 0, 0}, {2 - h, 2 + h, 0}, {0.25f * 3 + 0.75f * (2 + h), 0.25f * 2 + 0.75f * (2 + h), 0}};
	// Each form adds frame 5 and then frame 10, so even entries hold frame 5 and odd ones frame
	// 10. The comparison at the end depends on this order.
	std::vector<std::vector<core::vector3df>> poses;
	for (XFileWriter::Form form : {XFileWriter::Form::Text, XFileWriter::Form::Binary32, XFileWriter::Form::Binary64})
	{
		SCOPED_TRACE(static_cast<int>(form));
		scene::CSkinnedMesh* mesh = load(writeTwoJointModel(form));
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
		ASSERT_EQ(mesh->getJointCount(), 2u);
		EXPECT_STREQ(mesh->getJointName(1), "Arm");
		EXPECT_FALSE(mesh->isStatic());
		EXPECT_EQ(mesh->getFrameCount(), 10u);
		EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 6u);
		// Frame 5 is copied before frame 10 is asked for, since both poses come out of one mesh.
		mesh->getMesh(5);
		const std::vector<core::vector3df> five = positionsOf(mesh);
		mesh->getMesh(10);
		const std::vector<core::vector3df> ten = positionsOf(mesh);
		ASSERT_EQ(ten.size(), 4u);
		for (size_t v = 0; v < 4; ++v)
		{
			SCOPED_TRACE(v);
			expectNear(five[v], atFrame5[v]);
			expectNear(ten[v], atFrame10[v]);
		}
		poses.push_back(five);
		poses.push_back(ten);
		mesh->drop();
	}
	// Entries 0 and 1 are the text form. From 2 on, p % 2 picks the text pose of the same frame,
	// and the comparison is exact where the one above allows 1e-4.
	for (size_t p = 2; p < poses.size(); ++p)
		for (size_t v = 0; v < 4; ++v)
		{
			EXPECT_EQ(poses[p][v].X, poses[p % 2][v].X) << "every form gives the very same floats";
			EXPECT_EQ(poses[p][v].Y, poses[p % 2][v].Y);
		}
}

TEST_F(XLoader, WeightsAreNormalisedPerVertex)
{
	scene::CSkinnedMesh* mesh = load(writeTwoJointModel(XFileWriter::Form::Text));
	ASSERT_NE(mesh, nullptr);
	const scene::ISkinnedMesh::SJoint* root = mesh->getAllJoints()[0];
	const scene::ISkinnedMesh::SJoint* arm = mesh->getAllJoints()[1];
	// Root moves vertices 0, 1 and 3 and Arm moves 2 and 3. Vertex 3 is in both lists, and its
	// strengths 0.25 and 0.75 add up to 1.
	ASSERT_EQ(root->Weights.size(), 3u);
	ASSERT_EQ(arm->Weights.size(), 2u);
	EXPECT_FLOAT_EQ(root->Weights[0].Strength, 1.0f);
	EXPECT_FLOAT_EQ(root->Weights[2].Strength, 0.25f);
	EXPECT_FLOAT_EQ(arm->Weights[1].Strength, 0.75f);
	EXPECT_EQ(arm->Weights[1].VertexId, 3u);
	mesh->drop();
}

//! A quad of two triangles over four vertices, with the material list given (or none).
std::string quadMesh(const std::string& materialList, const std::string& extra = "")
{
	// Both strings go inside the braces of the mesh, so extra can be a second material list or
	// skin weights. The triangles 0, 1, 2 and 0, 2, 3 share vertices 0 and 2.
	return "Mesh {\n4;\n0;0;0;,\n1;0;0;,\n1;1;0;,\n0;1;0;;\n2;\n3;0,1,2;,\n3;0,2,3;;\n" + materialList + extra + "}\n";
}

// The list gives two materials and two faces, then one material index per face: the first triangle
// is red, the second blue.
const std::string TwoMaterials = "MeshMaterialList { 2; 2; 0,1;;\n"
                                 "Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }\n"
                                 "Material { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; } }\n";

TEST_F(XLoader, VerticesSharedAcrossMaterialsAreDuplicatedWithOneWarning)
{
	scene::CSkinnedMesh* mesh = loadText(quadMesh(TwoMaterials));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getVertexCount(), 3u) << "vertices 0 and 2 copied into the second buffer";
	// Two vertices are copied, but the warning is given once for the mesh and not once per copy.
	EXPECT_EQ(countLogged("X loader: Duplicated vertex, animation might be corrupted."), 1u);
	// Without vertex colours each vertex takes its material's diffuse colour; the copies keep the colour
	// the vertex had from the last triangle that named it.
	const video::S3DVertex* red = static_cast<const video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices());
	EXPECT_EQ(red[1].Color, video::SColor(255, 255, 0, 0)) << "vertex 1 is used by the red triangle only";
	EXPECT_EQ(red[0].Color, video::SColor(255, 0, 0, 255)) << "vertex 0 was last named by the blue triangle";
	mesh->drop();
}

TEST_F(XLoader, ASecondMaterialListCutsTheMaterialsToItsCountBeforeAddingItsOwn)
{
	// Red and blue, cut to red by a list of one, then green: material 1 is green.
	const std::string green = "MeshMaterialList { 1; 2; 1,1;; Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } }\n";
	scene::CSkinnedMesh* mesh = loadText(quadMesh(TwoMaterials, green));
	ASSERT_NE(mesh, nullptr);
	u32 triangles = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		// A material that no triangle uses may leave an empty buffer behind, which does not matter
		// here, so it is passed over.
		if (buffer->getIndexCount() == 0)
			continue;
		triangles += buffer->getIndexCount() / 3;
		EXPECT_EQ(buffer->getMaterial().DiffuseColor, video::SColor(255, 0, 255, 0)) << b;
	}
	EXPECT_EQ(triangles, 2u);
	mesh->drop();
}

TEST_F(XLoader, AMeshWithoutMaterialListKeepsItsTrianglesInOneBuffer)
{
	scene::CSkinnedMesh* mesh = loadText(quadMesh(""));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	// With one buffer there is nothing to split, so the shared vertices 0 and 2 stay single: 4
	// vertices instead of 3 + 3.
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 6u);
	mesh->drop();
}

TEST_F(XLoader, ATriangleNamingAMissingMaterialIsDropped)
{
	// There is one material, so index 7 of the second face points past the list. The first face
	// names material 0 and must stay.
	scene::CSkinnedMesh* mesh = loadText(quadMesh("MeshMaterialList { 1; 2; 0,7;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n"));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u) << "vertex 3, used by the dropped triangle only, is dropped";
	EXPECT_TRUE(logged("X loader: Triangle material index out of range"));
	mesh->drop();
}

TEST_F(XLoader, WeightsOfMissingOrUnusedVerticesMoveNothing)
{
	// Vertex 4 exists but no triangle uses it; vertex 9 does not exist.
	const std::string body = "Frame Bone {}\nMesh {\n5;\n0;0;0;,\n1;0;0;,\n1;1;0;,\n0;1;0;,\n9;9;9;;\n2;\n3;0,1,2;,\n3;0,2,3;;\n"
	                         "SkinWeights { \"Bone\"; 3; 1,4,9; 1,1,1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n}\n"
	                         "AnimationSet { Animation { {Bone} AnimationKey { 2; 1; 3;3;5,0,0;;; } } }\n";
	scene::CSkinnedMesh* mesh = loadText(body);
	ASSERT_NE(mesh, nullptr);
	// Vertex 9 is past the five that exist and is reported. Vertex 4 does exist, so its weight
	// goes without a warning.
	EXPECT_EQ(countLogged("X loader: Weight id out of range"), 1u);
	ASSERT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	ASSERT_EQ(mesh->getAllJoints()[0]->Weights.size(), 1u) << "only the weight of vertex 1 keeps its strength";
	// The position key stands at frame 3 and moves Bone by (5, 0, 0). Vertex 1 goes from 1 to 6 on
	// X, while vertex 0 has no weight and stays.
	mesh->getMesh(3);
	expectNear(mesh->getMeshBuffer(0)->getPosition(1), core::vector3df(6, 0, 0));
	expectNear(mesh->getMeshBuffer(0)->getPosition(0), core::vector3df(0, 0, 0));
	mesh->drop();
}

TEST_F(XLoader, AMeshInAFrameWithoutWeightsFollowsItsJointAsAWhole)
{
	scene::CSkinnedMesh* mesh =
	    loadText("Frame Lid { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,3,0,0,1;; }\n" + quadMesh("") + "}\n" + quadMesh(""));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	const scene::ISkinnedMesh::SJoint* lid = mesh->getAllJoints()[0];
	ASSERT_EQ(lid->AttachedBuffers.size(), 1u) << "the mesh at file level follows nothing";
	// The mesh inside Lid is read first and becomes buffer 0; the one at file level is buffer 1.
	EXPECT_EQ(lid->AttachedBuffers[0], 0u);
	const core::matrix4& follow = mesh->getMeshBuffers()[0]->Transformation;
	EXPECT_EQ(follow.getTranslation(), core::vector3df(3, 0, 0));
	// The box spans both buffers, the first moved by its joint, grown by 5 % on each side.
	EXPECT_NEAR(mesh->getBoundingBox().MinEdge.X, -0.2f, 1e-5f);
	// The quads span 0 to 1 and 3 to 4 on X, together 4 wide. Five per cent of that is 0.2, so the
	// box runs from -0.2 to 4.2.
	EXPECT_NEAR(mesh->getBoundingBox().MaxEdge.X, 4.2f, 1e-5f);
	mesh->drop();

	// A mesh in a frame that carries skin weights moves by its weights, not with the frame as a whole.
	mesh = loadText("Frame Lid { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,3,0,0,1;; }\n" +
	                quadMesh("", "SkinWeights { \"Lid\"; 1; 0; 1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n") + "}\n");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	// A single weight on vertex 0 is enough to keep the whole mesh from being attached. Doing both
	// would move the weighted vertex twice.
	EXPECT_TRUE(mesh->getAllJoints()[0]->AttachedBuffers.empty());
	EXPECT_EQ(mesh->getMeshBuffers()[0]->Transformation.getTranslation(), core::vector3df(0, 0, 0));
	mesh->drop();
}

TEST_F(XLoader, NamedMaterialsAreCopiedIntoEveryMeshThatRefersToThem)
{
	const std::string wood = "Material wood { 0;1;0;1;; 5; 0;0;0;; 0;0;0;; }\n";
	// The inner braces hold a reference by name to the material at file level, and both faces use
	// it as index 0. Shininess 5 shows that more than the colour is copied.
	const std::string list = "MeshMaterialList { 1; 2; 0,0;; { wood } }\n";
	scene::CSkinnedMesh* mesh = loadText(wood + quadMesh(list) + quadMesh(list));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	for (u32 b = 0; b < 2; ++b)
	{
		EXPECT_EQ(mesh->getMeshBuffer(b)->getMaterial().DiffuseColor, video::SColor(255, 0, 255, 0));
		EXPECT_EQ(mesh->getMeshBuffer(b)->getMaterial().Shininess, 5.0f);
	}
	mesh->drop();
}

// A damaged object ends the parse; the mesh it stood in keeps what was read whole before the damage and
// is built of it, and the objects after it are not read.
TEST_F(XLoader, ParsingStopsAtADamagedObjectAndBuildsWhatCameBefore)
{
	// The mesh is left open after its three vertices, so a case can add its own faces and damage
	// before closing it.
	const std::string triangle = "Mesh {\n3;\n0;0;0;,\n1;0;0;,\n1;1;0;;\n";
	struct Case
	{
		std::string body;
		const char* warning;
		std::vector<u32> trianglesPerBuffer;
	} cases[] = {
	    {quadMesh("") + triangle + "1;\n2;0,1;;\n}\n" + quadMesh(""), "Invalid face count (<3) found in Mesh x file reader.",
	     {2}},
	    {triangle + "2;\n3;0,1,2;,\n3;0,1,3;;\n}\n", "Face index out of range", {1}},
	    {triangle + "1;\n3;0,1,2;;\nMeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }\n}\n",
	     "Not matching normal and face index count found in x file", {1}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.body);
		// The log is emptied per case, so a warning from an earlier body cannot satisfy the check
		// below.
		Log.Lines.clear();
		scene::CSkinnedMesh* mesh = loadText(c.body);
		ASSERT_NE(mesh, nullptr);
		std::vector<u32> triangles;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			triangles.push_back(mesh->getMeshBuffer(b)->getIndexCount() / 3);
		EXPECT_EQ(triangles, c.trianglesPerBuffer);
		EXPECT_TRUE(logged(c.warning));
		mesh->drop();
	}
}

TEST_F(XLoader, CountsLargerThanTheFileAreRefusedWithoutAllocating)
{
	struct Case
	{
		const char* body;
		// A false count of vertices or corners leaves nothing to build, hence 0 buffers, but the
		// load still returns a mesh and not null.
		u32 buffers;
	} cases[] = {
	    {"Mesh { 4000000000;\n0;0;0;; }", 0},
	    {"Mesh { 3; 0;0;0;,1;0;0;,1;1;0;; 1; 4000000000; 0,1,2;; }", 0},
	    // Only the room reserved for the materials is in doubt: the mesh itself is sound.
	    {"Mesh { 3; 0;0;0;,1;0;0;,1;1;0;; 1; 3;0,1,2;; MeshMaterialList { 4000000000; 1; 0;; } }", 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.body);
		scene::CSkinnedMesh* mesh = loadText(c.body);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshBufferCount(), c.buffers);
		mesh->drop();
	}
}

// A frame named like a joint joins that joint to its parent's children, also where that makes a loop
// or a second parent; the skinned mesh then keeps each joint under one parent and opens the loop, so
// that the hierarchy can be walked and every weight skins once.
TEST_F(XLoader, FramesNestedAHundredThousandDeepAreRefused)
{
	std::string text;
	for (int i = 0; i < 100000; ++i)
		text += "Frame f" + std::to_string(i) + " {\n";
	// Each frame is closed, so the text is well formed and its depth is the one thing to refuse.
	text += std::string(100000, '}');
	scene::CSkinnedMesh* mesh = loadText(text);
	EXPECT_TRUE(logged("Frames nested too deeply in x file"));
	// Whether a mesh comes back is left open; what counts is that the load returns and logs its
	// reason.
	if (mesh)
		mesh->drop();
}

TEST_F(XLoader, FramesNamedLikeAJointAddItToTheirParentAndTheMeshKeepsOneParent)
{
	const std::string body = "Frame Loop { Frame Loop { Frame Loop {} } }\n"
	                         "Frame P1 { Frame Shared {} }\nFrame P2 { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,5,0,1;; } Frame Shared {} }\n"
	                         "Mesh {\n3;\n1;0;0;,\n0;1;0;,\n0;0;1;;\n1;\n3;0,1,2;;\n"
	                         "SkinWeights { \"Shared\"; 1; 0; 1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n}\n"
	                         "AnimationSet { Animation { {Shared} AnimationKey { 2; 1; 2;3;1,0,0;;; } } }\n";
	scene::CSkinnedMesh* mesh = loadText(body);
	ASSERT_NE(mesh, nullptr);
	// Loop stands inside itself twice. One listing is the loop that gets opened, the other counts
	// as a second parent, and with both gone Loop has no children.
	EXPECT_EQ(countLogged("Skinned Mesh: Joint hierarchy loops"), 1u);
	EXPECT_EQ(countLogged("Skinned Mesh: Joint listed under a second parent"), 2u)
	    << "Shared under P2, and Loop's second listing of itself";
	const scene::ISkinnedMesh::SJoint* loop = mesh->getAllJoints()[0];
	EXPECT_TRUE(loop->Children.empty());
	const s32 p2 = mesh->getJointNumber("P2");
	// The number is checked before it is used as an index, because a name that is not found gives
	// a negative one.
	ASSERT_GE(p2, 0);
	// Shared stays under P1, which listed it first. P2 is moved by 5 on Y, so a joint still
	// hanging there would show up in the position checked below.
	EXPECT_TRUE(mesh->getAllJoints()[p2]->Children.empty());
	mesh->getMesh(2);
	// Moved once by its own key under P1 (which stands still): (1, 0, 0) + (1, 0, 0).
	expectNear(mesh->getMeshBuffer(0)->getPosition(0), core::vector3df(2, 0, 0));
	mesh->drop();
}

TEST_F(XLoader, AnimationKeysOfEveryTypeReachTheirJoint)
{
	// The first number of a key is its type: 4 is a matrix, 1 a scale, 0 a rotation and 2 a
	// position. The animation without a joint name and the unknown type 5 come after the sound
	// keys, so Bone has its keys before either is met.
	const std::string body =
	    "Frame Bone {}\nAnimationSet { Animation { {Bone}\n"
	    "AnimationKey { 4; 1; 2;16;0,1,0,0,-1,0,0,0,0,0,1,0,1,2,3,1;;; }\n"
	    "AnimationKey { 1; 1; 2;3;2,2,2;;; }\n"
	    "AnimationKey { 0; 1; 4;4;0,1,0,0;;; } } }\n"
	    "AnimationSet { Animation { AnimationKey { 2; 1; 0;3;0,0,0;;; } } }\n"
	    "AnimationSet { Animation { {Bone} AnimationKey { 5; 0; } } }\n";
	scene::CSkinnedMesh* mesh = loadText(body);
	ASSERT_NE(mesh, nullptr);
	EXPECT_TRUE(logged("joint name was never given"));
	EXPECT_TRUE(logged("Unknown key type found in Animation Key in x file"));
	const scene::ISkinnedMesh::SJoint* bone = mesh->getAllJoints()[0];
	// A matrix key gives a rotation and a position key; the lists are filled out to frames 0 and 4.
	ASSERT_EQ(bone->PositionKeys.size(), 3u);
	// Index 1 is the key from the file at frame 2; 0 and 2 are the ones filled in. The position is
	// the last row of the matrix, (1, 2, 3).
	EXPECT_EQ(bone->PositionKeys[1].Position, core::vector3df(1, 2, 3));
	ASSERT_EQ(bone->ScaleKeys.size(), 3u);
	EXPECT_EQ(bone->ScaleKeys[1].Scale, core::vector3df(2, 2, 2));
	ASSERT_EQ(bone->RotationKeys.size(), 3u);
	// The rotation list needs no filling at the end: the matrix gives frame 2 and the rotation key
	// itself stands at frame 4.
	EXPECT_EQ(bone->RotationKeys[2].Frame, 4.0f);
	EXPECT_EQ(bone->RotationKeys[2].Rotation, core::quaternion(1, 0, 0, 0)) << "read as w, x, y, z";
	// Posed at the matrix key, the joint's local matrix is the key's matrix, scaled by its scale key.
	mesh->animateMesh(2, 1);
	const core::matrix4& local = bone->LocalAnimatedMatrix;
	// The scale of 2 doubles the rotation part, so 1 becomes 2 and -1 becomes -2, while the
	// translation 1, 2, 3 is left as it was.
	const f32 expected[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
	for (u32 i = 0; i < 16; ++i)
		EXPECT_NEAR(local[i], expected[i], 1e-5f) << i;
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
