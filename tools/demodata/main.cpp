// demodata: writes the demo data folder that the game plays, made from code (see DemoContent.cpp).
#include "DemoContent.h"
#include "FolderUpdate.h"

#include <cstdio>
#include <cstring>

namespace
{
// Exit status when the folder holds the user's own files and was left alone.
const int LEFT_ALONE = 3;

void usage(std::FILE* out)
{
	std::fputs("usage: demodata DIR    writes the demo data folder into DIR\n"
	           "       demodata --list lists every file the game reads from its data folder: what reads it and\n"
	           "                       when, and what writes it (the demo data, the game itself or nobody)\n"
	           "DIR is made when missing and remade when an older demodata wrote it (see its demodata.stamp);\n"
	           "the game's saves in it are kept. A folder with other files and no stamp is the user's own:\n"
	           "nothing is written to it and the status is 3.\n",
	           out);
}

void listContent()
{
	size_t count = 0;
	// The call sets count to the array's length, so it has to come before the loop.
	const DemoContent::Kind* kinds = DemoContent::kinds(count);
	for (size_t i = 0; i < count; ++i)
		std::printf("%s\n    read by: %s\n    written with: %s\n", kinds[i].files, kinds[i].readBy, kinds[i].writtenWith);
}

// Returns the program's exit status: 0, 1 on a failure, or LEFT_ALONE.
int update(const char* folder)
{
	const DemoFolder content = DemoContent::build();
	// Checked before the folder is touched, so refused content changes nothing on disk; only the
	// first refused name is printed.
	if (!content.refused().empty())
	{
		std::fprintf(stderr, "demodata: the content names the file \"%s\" twice or outside the folder\n",
		             content.refused().front().c_str());
		return 1;
	}
	FolderUpdate update(content);
	const FolderUpdate::Outcome outcome = update.apply(folder);
	// Only FAILED goes to stderr. NOT_OURS is reported on stdout, so a script must tell it by
	// status 3.
	std::fprintf(outcome == FolderUpdate::FAILED ? stderr : stdout, "demodata: %s\n", update.message().c_str());
	switch (outcome)
	{
	case FolderUpdate::FAILED:
		return 1;
	case FolderUpdate::NOT_OURS:
		return LEFT_ALONE;
	// An outcome added later without its own case would exit as a success.
	default:
		return 0;
	}
}
} // namespace

int main(int argc, char** argv)
{
	// The comma operator runs the void function, then yields the status.
	if (argc == 2 && std::strcmp(argv[1], "--list") == 0)
		return listContent(), 0;
	if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
		return usage(stdout), 0;
	// Testing argc first guarantees argv[1] exists. A leading dash counts as a bad option, so a
	// folder named "-x" must be given as "./-x".
	if (argc != 2 || argv[1][0] == '-')
		return usage(stderr), 2;
	return update(argv[1]);
}
