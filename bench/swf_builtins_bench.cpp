// Builtin class speed: pushing onto an array against storing the same members on a plain object, so the
// per-element cost of push can be compared with its peer at growing sizes (it must stay flat); and adding
// and removing key listeners, whose cost per listener must stay flat as the list grows.
#include "avm/as_object.h"
#include "avm/listener.h"
#include "base/rt_string.h"
#include "builtins/as_array.h"
#include "player/player.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
void BM_ArrayPush(benchmark::State& state)
{
	swf::smart_ptr<swf::player> owner = new swf::player();
	const int count = int(state.range(0));
	for (auto _ : state)
	{
		swf::smart_ptr<swf::as_array> array = new swf::as_array(nullptr);
		for (int i = 0; i < count; ++i)
			array->push(swf::as_value(i));
		benchmark::DoNotOptimize(array->size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ArrayPush)->Arg(1 << 10)->Arg(1 << 14);

void BM_ObjectMembers(benchmark::State& state)
{
	swf::smart_ptr<swf::player> owner = new swf::player();
	const int count = int(state.range(0));
	for (auto _ : state)
	{
		swf::smart_ptr<swf::as_object> object = new swf::as_object(nullptr);
		for (int i = 0; i < count; ++i)
			object->set_member(swf::rt_stringi(swf::string_printf("%d", i)), swf::as_value(i));
		benchmark::DoNotOptimize(object->m_members.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ObjectMembers)->Arg(1 << 10)->Arg(1 << 14);

//! Every listener added, then every other one removed and added again, then all removed.
void BM_ListenerAddRemove(benchmark::State& state)
{
	const int count = int(state.range(0));
	std::vector<swf::smart_ptr<swf::as_object>> objects;
	for (int i = 0; i < count; ++i)
		objects.push_back(new swf::as_object(nullptr));
	for (auto _ : state)
	{
		swf::listener list;
		for (const auto& object : objects)
			list.add(object.get_ptr());
		for (int i = 0; i < count; i += 2)
			list.remove(objects[size_t(i)].get_ptr());
		for (int i = 0; i < count; i += 2)
			list.add(objects[size_t(i)].get_ptr());
		for (const auto& object : objects)
			list.remove(object.get_ptr());
		benchmark::DoNotOptimize(list.m_listeners.size());
	}
	state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ListenerAddRemove)->Arg(1 << 10)->Arg(1 << 15);
} // namespace
