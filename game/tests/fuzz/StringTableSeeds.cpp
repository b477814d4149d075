// Seeds of the language file fuzz target: two tables with strings that need reformatting, an empty table
// and a file of no tables.
#include "FuzzSeeds.h"

#include "fixtures/StringTableWriter.h"

using fixtures::StringTableWriter;

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
		{"text.EN.bin", StringTableWriter()
		                    .table("MENU").add("ADD_ALL", "Add all").add("QUIT", "Quit ?")
		                    .table("HUD").add("SCORE", "a|b").add("", "")
		                    .bytes()},
		{"text.FR.bin", StringTableWriter().table("EMPTY").table("T").add("k", "v").bytes()},
		{"text.JP.bin", StringTableWriter().bytes()},
	};
}
