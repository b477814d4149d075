// zaz::scene::ISceneUserDataSerializer: the application's hook for its own data in saved scene files.
#ifndef ZAZ_I_SCENE_USER_DATA_SERIALIZER_H
#define ZAZ_I_SCENE_USER_DATA_SERIALIZER_H

namespace zaz
{
namespace io
{
class IAttributes;
} // namespace io
namespace scene
{
class ISceneNode;

class ISceneUserDataSerializer
{
public:
	virtual ~ISceneUserDataSerializer() = default;

	//! A node has been read completely, its children included: called once per node element.
	virtual void OnCreateNode(ISceneNode* node) = 0;
	//! The attributes of the node's "userData" element; the list is the scene manager's.
	virtual void OnReadUserData(ISceneNode* node, io::IAttributes* userData) = 0;
	//! The attributes to store with node, or null for none; the scene manager drops them once written.
	virtual io::IAttributes* createUserData(ISceneNode* node) = 0;
};
} // namespace scene
} // namespace zaz

#endif
