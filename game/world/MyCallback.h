// MyCallback: during a level batch compile, tells each new segment which node made it and the node's
// level-of-detail record.
#ifndef GAME_WORLD_MY_CALLBACK_H
#define GAME_WORLD_MY_CALLBACK_H

#include "IBatchCompileCallback.h"

namespace zaz
{
namespace scene
{
class ISceneManager;
} // namespace scene
} // namespace zaz

class MyCallback : public zaz::scene::IBatchCompileCallback
{
public:
	explicit MyCallback(zaz::scene::ISceneManager* sceneManager) : m_sceneManager(sceneManager) {}

	void operator()(zaz::scene::IBatchList* list, zaz::u32 batch, zaz::u32 segment,
		const zaz::scene::SCompileInfo& info) override;

	zaz::scene::ISceneManager* m_sceneManager;
};

#endif
