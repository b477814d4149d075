// Seeds of the scene file fuzz target: scenes as the scene manager writes them, with a sphere, a light, a
// billboard with an animator, and a particle system with a box emitter and a fade-out affector.
#include "FuzzSeeds.h"

#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IBillboardSceneNode.h"
#include "IFileSystem.h"
#include "IParticleBoxEmitter.h"
#include "IParticleFadeOutAffector.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneNodeAnimator.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
//! What the scene manager writes for the scene that build() makes, or nothing when it cannot be written.
std::vector<uint8_t> written(void (*build)(zaz::scene::ISceneManager*))
{
	zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	zaz::video::CNullDriver* driver =
	    new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(480, 320));
	zaz::scene::CSceneManager* smgr = new zaz::scene::CSceneManager(driver, fileSystem, nullptr);
	build(smgr);
	char path[] = "/tmp/scene-seed-XXXXXX";
	const int fd = mkstemp(path);
	std::vector<uint8_t> bytes;
	if (fd >= 0)
	{
		close(fd);
		if (smgr->saveScene(path))
		{
			std::ifstream in(path, std::ios::binary);
			bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		}
		std::remove(path);
	}
	smgr->drop();
	driver->drop();
	fileSystem->drop();
	return bytes;
}

void nodesAndAnimator(zaz::scene::ISceneManager* smgr)
{
	smgr->addSphereSceneNode(5.0f, 16);
	smgr->addLightSceneNode();
	zaz::scene::IBillboardSceneNode* billboard = smgr->addBillboardSceneNode();
	zaz::scene::ISceneNodeAnimator* circle = smgr->createFlyCircleAnimator(zaz::core::vector3df(0, 10, 0), 20.0f);
	billboard->addAnimator(circle);
	circle->drop();
}

void particles(zaz::scene::ISceneManager* smgr)
{
	zaz::scene::IParticleSystemSceneNode* system = smgr->addParticleSystemSceneNode(false);
	zaz::scene::IParticleEmitter* emitter = system->createBoxEmitter();
	system->setEmitter(emitter);
	emitter->drop();
	zaz::scene::IParticleAffector* fade = system->createFadeOutParticleAffector();
	system->addAffector(fade);
	fade->drop();
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {{"nodes.scene", written(nodesAndAnimator)}, {"particles.scene", written(particles)}};
}
