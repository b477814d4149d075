// Test support: a scene manager over the real OpenGL ES driver, made for each test and dropped after it.
#ifndef ZAZ_TESTS_SCENE_MANAGER_ON_THE_REAL_DRIVER_H
#define ZAZ_TESTS_SCENE_MANAGER_ON_THE_REAL_DRIVER_H

#include "../video/gles/GLESDriverTestSupport.h"
#include "CSceneManager.h"

namespace zaz
{
namespace test
{
//! Smgr is null when the driver could not be made (the driver test has failed then).
class SceneManagerOnTheRealDriver : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		createDriver(Stencil);
		if (Driver)
			Smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
	}

	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		GLESDriverTest::TearDown();
	}

	//! Set in a fixture's constructor for a stencil buffer.
	bool Stencil = false;
	scene::CSceneManager* Smgr = nullptr;
};
} // namespace test
} // namespace zaz

#endif
