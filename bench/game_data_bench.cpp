// Cost of the game's data services on the paths the game takes every frame or every load:
// checking a sprite file, typed reads from memory and event delivery.
#include "data/ASpriteData.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "fixtures/SpriteWriter.h"
#include "io/BufferStream.h"
#include "io/DataStream.h"

#include <benchmark/benchmark.h>

#include <vector>

// A loading-screen sized sprite: 200 modules, 400 frames of 8 frame modules (from frame 50 on, a
// quarter of them refer to one of the first 50 frames), 50 animations of 8 frames.
static std::vector<uint8_t> largeSprite()
{
	fixtures::SpriteWriter w;
	for (int m = 0; m < 200; ++m)
		w.addModule({0, 0, int16_t(m), 0, 16, 16});
	for (int f = 0; f < 400; ++f)
	{
		fixtures::SpriteWriter::Frame frame;
		frame.name = "frame";
		for (int i = 0; i < 8; ++i)
		{
			const bool nested = f >= 50 && i % 4 == 0;
			frame.fmodules.push_back(
				{uint16_t(nested ? (f + i) % 50 : (f + i) % 200), int16_t(i), 0, 0, uint8_t(nested ? 0x08 : 0)});
		}
		w.addFrame(frame);
	}
	for (int a = 0; a < 50; ++a)
	{
		fixtures::SpriteWriter::Anim anim;
		anim.name = "anim";
		for (int i = 0; i < 8; ++i)
			anim.frames.push_back({uint16_t((a * 8 + i) % 400), 2, 0, 0, 0});
		w.addAnim(anim);
	}
	return w.bytes();
}

static void SpriteFileCheck(benchmark::State& state)
{
	const std::vector<uint8_t> bytes = largeSprite();
	ASpriteData check;
	if (!check.Load(bytes.data(), static_cast<uint32_t>(bytes.size())))
		state.SkipWithError("the sample sprite does not load");
	for (auto _ : state)
	{
		ASpriteData sprite;
		benchmark::DoNotOptimize(sprite.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(SpriteFileCheck);

static void DataStreamBigEndianInts(benchmark::State& state)
{
	std::vector<char> bytes(64 * 1024, 1);
	for (auto _ : state)
	{
		BufferStream buffer(Stream::MODE_READ, static_cast<int>(bytes.size()), bytes.data());
		DataStream in(buffer, DataStream::BIG_END);
		int sum = 0;
		for (size_t i = 0; i < bytes.size() / 4; ++i)
			sum += in.ReadInt();
		benchmark::DoNotOptimize(sum);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(DataStreamBigEndianInts);

namespace
{
class Counter : public IEventReceiver
{
public:
	bool onEvent(const IEvent*, const EventManager*) override
	{
		++count;
		return true;
	}
	int count = 0;
};
} // namespace

static void EventRaiseToTenReceivers(benchmark::State& state)
{
	EventManager bus;
	Counter receivers[10];
	for (Counter& r : receivers)
		bus.attach(EventId::EvStickMove, &r);
	for (auto _ : state)
		bus.raise(EvStickMove(0.5f, 1.0f));
	benchmark::DoNotOptimize(receivers[9].count);
}
BENCHMARK(EventRaiseToTenReceivers);
