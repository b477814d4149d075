// zaz::scene::CXMeshFileLoader: frames become joints with their transforms and meshes; animation sets,
// animations and keys become the joints' position, scale and rotation keys.
#include "CXMeshFileLoader.h"

#include "CSkinnedMesh.h"
#include "osPrinter.h"

namespace zaz
{
namespace scene
{
namespace
{
//! Deeper frames than this are damage: each level costs the parser a call.
const u32 MaxFrameDepth = 256;
} // namespace

s32 CXMeshFileLoader::findJoint(const core::stringc& name) const
{
	const auto found = JointIndices.find(std::string(name.c_str(), name.size()));
	return found == JointIndices.end() ? -1 : static_cast<s32>(found->second);
}

ISkinnedMesh::SJoint* CXMeshFileLoader::addJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent)
{
	ISkinnedMesh::SJoint* joint = TargetMesh->createJoint(parent);
	joint->Name = name;
	JointIndices.emplace(std::string(name.c_str(), name.size()), TargetMesh->getAllJoints().size() - 1);
	return joint;
}

bool CXMeshFileLoader::parseDataObjectFrame(ISkinnedMesh::SJoint* parent)
{
	core::stringc name;
	if (!readHeadOfDataObject(&name))
		return warn("No opening brace in Frame found in x file");
	// Intended: unsafe input: frames nested deeper than any model needs are refused, instead of a hostile file's nesting running the parser out of stack.
	if (FrameDepth >= MaxFrameDepth)
		return warn("Frames nested too deeply in x file", name);

	ISkinnedMesh::SJoint* joint = nullptr;
	s32 jointIndex = name.size() == 0 ? -1 : findJoint(name);
	if (jointIndex >= 0)
	{
		// A frame of a known name continues that joint and joins the children of this parent too; the
		// skinned mesh keeps one parent of a joint listed under several, and opens loops.
		joint = TargetMesh->getAllJoints()[jointIndex];
		if (parent)
			parent->Children.push_back(joint);
	}
	else
	{
		joint = addJoint(name, parent);
		jointIndex = static_cast<s32>(TargetMesh->getAllJoints().size()) - 1;
	}

	++FrameDepth;
	bool ok = true;
	while (ok)
	{
		const core::stringc child = getNextToken();
		if (child.size() == 0)
		{
			ok = warn("Unexpected ending found in Frame in x file.");
			break;
		}
		if (child == "}")
			break;
		if (child == "Frame")
			ok = parseDataObjectFrame(joint);
		else if (child == "FrameTransformMatrix")
			ok = parseDataObjectTransformationMatrix(joint->LocalMatrix);
		else if (child == "Mesh")
			ok = parseMeshRecord(jointIndex);
		else
		{
			warn("Unknown data object in frame in x file", child);
			ok = parseUnknownDataObject();
		}
		// Nested frames may have moved the joint list; the joint itself stays where it is.
	}
	--FrameDepth;
	return ok;
}

bool CXMeshFileLoader::parseDataObjectTransformationMatrix(core::matrix4& mat)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Transformation Matrix found in x file");
	readMatrix(mat);
	if (!checkForOneFollowingSemicolons())
		return warn("No finishing semicolon in Transformation Matrix found in x file");
	if (!checkForClosingBrace())
		return warn("No closing brace in Transformation Matrix found in x file");
	return true;
}

bool CXMeshFileLoader::parseDataObjectAnimationSet()
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Animation Set found in x file");
	for (;;)
	{
		const core::stringc child = getNextToken();
		if (child.size() == 0)
			return warn("Unexpected ending found in Animation set in x file.");
		if (child == "}")
			return true;
		bool ok = true;
		if (child == "Animation")
			ok = parseDataObjectAnimation();
		else
		{
			warn("Unknown data object in animation set in x file", child);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
}

bool CXMeshFileLoader::parseDataObjectAnimation()
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Animation found in x file");
	ISkinnedMesh::SJoint keys;
	core::stringc frameName;
	for (;;)
	{
		const core::stringc token = getNextToken();
		bool ok = true;
		if (token.size() == 0)
			return warn("Unexpected ending found in Animation in x file.");
		if (token == "}")
			break;
		if (token == "AnimationKey")
			ok = parseDataObjectAnimationKey(&keys);
		else if (token == "AnimationOptions")
			ok = parseUnknownDataObject();
		else if (token == "{")
		{
			frameName = getNextToken();
			if (getNextToken() != "}")
				return warn("Unexpected ending found in Animation in x file.");
		}
		else
		{
			warn("Unknown data object in animation in x file", token);
			ok = parseUnknownDataObject();
		}
		if (!ok)
			return false;
	}
	if (frameName.size() == 0)
	{
		os::Printer::log("joint name was never given", ELL_WARNING);
		return true;
	}
	const s32 index = findJoint(frameName);
	ISkinnedMesh::SJoint* joint = index >= 0 ? TargetMesh->getAllJoints()[index] : addJoint(frameName, nullptr);
	joint->PositionKeys.reallocate(joint->PositionKeys.size() + keys.PositionKeys.size());
	for (u32 i = 0; i < keys.PositionKeys.size(); ++i)
		joint->PositionKeys.push_back(keys.PositionKeys[i]);
	joint->ScaleKeys.reallocate(joint->ScaleKeys.size() + keys.ScaleKeys.size());
	for (u32 i = 0; i < keys.ScaleKeys.size(); ++i)
		joint->ScaleKeys.push_back(keys.ScaleKeys[i]);
	joint->RotationKeys.reallocate(joint->RotationKeys.size() + keys.RotationKeys.size());
	for (u32 i = 0; i < keys.RotationKeys.size(); ++i)
		joint->RotationKeys.push_back(keys.RotationKeys[i]);
	return true;
}

bool CXMeshFileLoader::parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint)
{
	if (!readHeadOfDataObject())
		return warn("No opening brace in Animation Key found in x file");
	const u32 keyType = readInt();
	if (keyType > 4)
		return warn("Unknown key type found in Animation Key in x file");
	const u32 keyCount = readInt();
	if (!numbersFit(u64(keyCount) * 3))
		return warn("Key count larger than the file in Animation Key in x file");

	for (u32 k = 0; k < keyCount; ++k)
	{
		const f32 frame = static_cast<f32>(readInt());
		const u32 valueCount = readInt();
		switch (keyType)
		{
		case 0:
		{
			if (valueCount != 4)
				return warn("Expected 4 numbers in animation key in x file");
			ISkinnedMesh::SRotationKey* key = TargetMesh->createRotationKey(joint);
			key->Frame = frame;
			// Intended: wrong result: the file's keys turn row vectors the textbook way, the opposite of the engine's quaternion matrix (a matrix key of the same turn converts to the conjugate); read as they stand, joints turned backwards, so W is negated.
			key->Rotation.W = -readFloat();
			key->Rotation.X = readFloat();
			key->Rotation.Y = readFloat();
			key->Rotation.Z = readFloat();
			if (!checkForTwoFollowingSemicolons())
				return warn("No finishing semicolon after quaternion animation key in x file");
			break;
		}
		case 1:
		case 2:
		{
			if (valueCount != 3)
				return warn("Expected 3 numbers in animation key in x file");
			core::vector3df value;
			readVector3(value);
			if (keyType == 1)
			{
				ISkinnedMesh::SScaleKey* key = TargetMesh->createScaleKey(joint);
				key->Frame = frame;
				key->Scale = value;
			}
			else
			{
				ISkinnedMesh::SPositionKey* key = TargetMesh->createPositionKey(joint);
				key->Frame = frame;
				key->Position = value;
			}
			if (!checkForTwoFollowingSemicolons())
				return warn("No finishing semicolon after vector animation key in x file");
			break;
		}
		default:
		{
			if (valueCount != 16)
				return warn("Expected 16 numbers in animation key in x file");
			core::matrix4 mat;
			readMatrix(mat);
			ISkinnedMesh::SRotationKey* rotation = TargetMesh->createRotationKey(joint);
			rotation->Frame = frame;
			rotation->Rotation = core::quaternion(mat);
			ISkinnedMesh::SPositionKey* position = TargetMesh->createPositionKey(joint);
			position->Frame = frame;
			position->Position = mat.getTranslation();
			if (!checkForOneFollowingSemicolons())
				return warn("No finishing semicolon after matrix animation key in x file");
			break;
		}
		}
	}
	if (keyCount == 0)
		checkForOneFollowingSemicolons();
	// The last key's closing semicolon may be missing: a brace read in its place is read again.
	if (!checkForOneFollowingSemicolons() && Cursor > Data)
		--Cursor;
	if (!checkForClosingBrace())
		return warn("No closing brace in animation key in x file");
	return true;
}
} // namespace scene
} // namespace zaz
