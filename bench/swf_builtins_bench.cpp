// Builtin class speed: pushing onto an array against storing the same members on a plain object, so the
// per-element cost of push can be compared with its peer at growing sizes (it must stay flat).
#include "avm/as_object.h"
#include "base/rt_string.h"
#include "builtins/as_array.h"
#include "player/player.h"

#include <benchmark/benchmark.h>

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
} // namespace
