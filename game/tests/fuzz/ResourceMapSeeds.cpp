// Seeds of the resource map fuzz target: maps with folders, offsets and dependencies between entries.
#include "FuzzSeeds.h"

#include "fixtures/ResourceMapWriter.h"

using fixtures::ResourceMapWriter;

std::vector<FuzzSeed> fuzzSeeds()
{
	ResourceMapWriter withDeps;
	withDeps.add({"menu_swf", "data/menu.swf", 0, 1200, {1, 2}});
	withDeps.add({"font_ttf", "data/fonts/font.ttf", 1200, 300, {}});
	withDeps.add({"logo_png", "logo.png", 0, 64, {1}});
	return {
		{"deps.bin", withDeps.bytes()},
		{"files.bin", ResourceMapWriter::fromFiles({{"a.bin", 10}, {"sub/b.bin", 0}, {"sub/deeper/c.txt", 99}}).bytes()},
	};
}
