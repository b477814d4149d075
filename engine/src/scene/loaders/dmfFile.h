// The text of a DeleD map file (".dmf"): its line list, fields and the records read from it.
#ifndef ZAZ_DMF_FILE_H
#define ZAZ_DMF_FILE_H

#include "SColor.h"
#include "SColorf.h"
#include "vector2d.h"
#include "vector3d.h"

#include <string>
#include <vector>

namespace zaz
{
namespace scene
{
namespace dmf
{
typedef std::vector<std::string> StringList;

struct SHeader
{
	std::string Name;
	f32 Version = 0.f;
	video::SColor AmbientColor{0};
	f32 ShadowPercent = 0.f;
	s32 ObjectCount = 0, MaterialCount = 0;
	//! Corners and faces of ordinary objects, and of water objects.
	s32 VertexCount = 0, FaceCount = 0;
	s32 LightCount = 0;
	s32 WaterVertexCount = 0, WaterFaceCount = 0;
};

struct SMaterial
{
	u32 MaterialIndex = 0;
	s32 FourthFieldValue = 0;
	//! 0: TextureName is a file; 1: a hexadecimal colour; else no texture.
	s32 TextureKind = 0;
	//! 0: LightmapName is a file; else no light map.
	s32 LightmapKind = 0;
	//! 4: alpha-channel transparency.
	s32 BlendMode = 0;
	std::string TextureName, LightmapName;
};

//! A face corner; corners are not shared between faces.
struct SVert
{
	core::vector3df Position;
	core::vector2df TexCoord, LightmapCoord;
};

struct SFace
{
	u32 FirstVertex = 0, VertexCount = 0, MaterialIndex = 0;
};

struct SLight
{
	core::vector3df Position;
	video::SColorf DiffuseColor, SpecularColor;
	f32 Radius = 0.f;
};

//! A water object: its faces in the water face list and the parameters of its waves.
struct SWaterPlane
{
	u32 PlaneId = 0;
	u32 FaceCount = 0, FirstFace = 0;
	s32 ParamInt1 = 0, ParamInt2 = 0;
	f32 ParamFloat1 = 0.f, ParamFloat2 = 0.f, ParamFloat3 = 0.f;
};

//! The trimmed lines of the text (up to its first NUL), empty lines included. Lines may end in LF or
//! CR LF; text after the last line end is one more line.
StringList makeLineList(const std::string& text);
//! The pieces of text between separators, each trimmed; a trailing separator adds no empty piece.
StringList SubdivideString(const std::string& text, char separator);
//! The hexadecimal number at the start of text; 0 when there is none.
u32 axtoi(const std::string& text);

//! The signature, version (at least 0.91), name, ambient colour, shadow and the counts of the objects'
//! faces and corners and of the dynamic lights (of the blocks that lie within the lines). False for
//! another file or a version before 0.91.
bool GetDMFHeader(const StringList& lines, SHeader& header);
//! count material lines from line 4 (those the file has); always true.
bool GetDMFMaterials(const StringList& lines, std::vector<SMaterial>& materials, s32 count, bool useMaterialDirs);
//! Every face of the ordinary objects and its corners, with Z negated; false when a face names a
//! corner line outside its object or the file ends inside an object.
bool GetDMFVerticesFaces(const StringList& lines, std::vector<SVert>& corners, std::vector<SFace>& faces);
//! The dynamic lights (type 1, flag word "dynamic..."), Z negated. False for another file, a version
//! before 0.91 or blocks that run past the end.
bool GetDMFLights(const StringList& lines, std::vector<SLight>& lights);
//! One plane per water object, with the water objects' faces and corners read as GetDMFVerticesFaces
//! reads the others'. A wave parameter the object leaves at 0 keeps the value the previous water
//! object set (at first 40, 40, 3, 300, 80). False as GetDMFLights, or for a face that names a corner
//! line outside its object.
bool GetDMFWaterPlanes(const StringList& lines, std::vector<SWaterPlane>& planes, std::vector<SVert>& corners,
                     std::vector<SFace>& faces);
//! Overwrites the textures and light maps of the first count materials (an entry is added where the
//! list is shorter) with the bare file names the lines give; a line of other than 7 fields has no
//! light map (kind 1, name "FFFFFFFF"). The indices, fourth fields and blend modes are kept. False
//! for another file or a version before 0.91.
bool GetDMFWaterMaterials(const StringList& lines, std::vector<SMaterial>& materials, s32 count);
} // namespace dmf
} // namespace scene
} // namespace zaz

#endif
