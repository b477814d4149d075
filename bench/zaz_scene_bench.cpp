// Scene graph speed: drawAll over 5,000 nodes (registration, culling, sorting) per culling kind,
// updateAbsolutePosition over a 10,000-node tree, and a particle system step in which most particles expire
// at once (its time must grow linearly with the number of particles).
#include "CNullDriver.h"
#include "CParticleSystemSceneNode.h"
#include "CSceneManager.h"
#include "IFileSystem.h"

#include <vector>

#include <benchmark/benchmark.h>

using namespace zaz;

namespace
{
//! A small box node that registers for the solid pass with a material of its own and draws nothing.
class BoxNode : public scene::ISceneNode
{
public:
	BoxNode(scene::ISceneNode* parent, scene::ISceneManager* mgr) : ISceneNode(parent, mgr) {}
	void OnRegisterSceneNode() override
	{
		if (IsVisible)
			SceneManager->registerNodeForRendering(this, &Material, nullptr, scene::ESNRP_SOLID);
		ISceneNode::OnRegisterSceneNode();
	}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial Material;
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};

struct SceneBench
{
	SceneBench()
	    : fs(io::createFileSystem()), driver(video::createNullDriver(fs, core::dimension2d<s32>(480, 320))),
	      smgr(new scene::CSceneManager(driver, fs, nullptr))
	{
	}
	~SceneBench()
	{
		smgr->drop();
		driver->drop();
		fs->drop();
	}
	io::IFileSystem* fs;
	video::IVideoDriver* driver;
	scene::CSceneManager* smgr;
};

void BM_DrawAll5000(benchmark::State& state)
{
	SceneBench b;
	scene::ICameraSceneNode* camera = b.smgr->addCameraSceneNode();
	camera->setFarValue(400);
	const scene::E_CULLING_TYPE kind = scene::E_CULLING_TYPE(state.range(0));
	for (s32 i = 0; i < 5000; ++i)
	{
		BoxNode* node = new BoxNode(b.smgr->getRootSceneNode(), b.smgr);
		// A spread around the camera: some in front, some behind, some past the far plane.
		node->setPosition(core::vector3df(f32(i % 100 - 50) * 8, f32(i % 7), f32(i / 100 - 10) * 10));
		node->Material.MaterialType = video::E_MATERIAL_TYPE(i % 4);
		node->setAutomaticCulling(kind);
		node->drop();
	}
	b.smgr->update(0);
	for (auto _ : state)
		b.smgr->drawAll();
	state.counters["culled"] = b.smgr->getParameters()->getAttributeAsInt("culled");
}
BENCHMARK(BM_DrawAll5000)
    ->Arg(scene::EAC_OFF)
    ->Arg(scene::EAC_BOX)
    ->Arg(scene::EAC_FRUSTUM_BOX)
    ->Arg(scene::EAC_FRUSTUM_BOX_3)
    ->Unit(benchmark::kMicrosecond);

void BM_UpdateAbsolutePosition10000(benchmark::State& state)
{
	SceneBench b;
	// Ten chains of 1,000 under moving roots: every pass recomputes every node.
	std::vector<scene::ISceneNode*> roots;
	for (s32 chain = 0; chain < 10; ++chain)
	{
		scene::ISceneNode* parent = b.smgr->getRootSceneNode();
		for (s32 depth = 0; depth < 1000; ++depth)
		{
			BoxNode* node = new BoxNode(parent, b.smgr);
			node->setPosition(core::vector3df(0.1f, 0, 0));
			node->setRotation(core::quaternion(0, 0.01f, 0, 1));
			if (depth == 0)
				roots.push_back(node);
			node->drop();
			parent = node;
		}
	}
	f32 x = 0;
	for (auto _ : state)
	{
		x += 1.0f;
		for (scene::ISceneNode* root : roots)
			root->setPosition(core::vector3df(x, 0, 0));
		b.smgr->updateAbsolutePosition(true);
	}
}
BENCHMARK(BM_UpdateAbsolutePosition10000)->Unit(benchmark::kMicrosecond);

//! Hands out its particles whenever asked.
class BurstEmitter : public scene::IParticleEmitter
{
public:
	s32 emitt(u32, u32, scene::SParticle*& out) override
	{
		out = Burst.data();
		return s32(Burst.size());
	}
	void setDirection(const core::vector3df&) override {}
	void setMinParticlesPerSecond(u32) override {}
	void setMaxParticlesPerSecond(u32) override {}
	void setMinStartColor(const video::SColor&) override {}
	void setMaxStartColor(const video::SColor&) override {}
	const core::vector3df& getDirection() const override { return Direction; }
	u32 getMinParticlesPerSecond() const override { return 1; }
	u32 getMaxParticlesPerSecond() const override { return 1; }
	const video::SColor& getMinStartColor() const override { return Colour; }
	const video::SColor& getMaxStartColor() const override { return Colour; }

	std::vector<scene::SParticle> Burst;
	core::vector3df Direction;
	video::SColor Colour;
};

void BM_ParticleMassExpiry(benchmark::State& state)
{
	const u32 count = u32(state.range(0));
	scene::CParticleSystemSceneNode node(false);
	BurstEmitter* emitter = new BurstEmitter();
	u32 now = 1000;
	for (auto _ : state)
	{
		state.PauseTiming();
		// A fresh burst in which all but every tenth particle ends before the next step.
		emitter->Burst.assign(count, scene::SParticle{});
		for (u32 i = 0; i < count; ++i)
			emitter->Burst[i].endTime = now + (i % 10 ? 1 : 1000000);
		node.doParticleSystem(now);
		node.setEmitter(emitter);
		node.doParticleSystem(now + 1);
		node.setEmitter(nullptr);
		state.ResumeTiming();
		node.doParticleSystem(now + 2);
		state.PauseTiming();
		node.doParticleSystem(now + 2000000);
		now += 3000000;
		state.ResumeTiming();
	}
	state.SetComplexityN(state.range(0));
	emitter->drop();
}
BENCHMARK(BM_ParticleMassExpiry)->RangeMultiplier(4)->Range(1000, 16000)->Complexity(benchmark::oN);
} // namespace
