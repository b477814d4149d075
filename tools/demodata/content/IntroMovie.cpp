// The intro movie: an MPEG-4 video file with no tracks, the honest stand-in for a movie nobody has made.
// The platform's movie player needs only a file it can open; it ends every movie at once.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/ByteWriter.h"

void addIntroMovie(DemoFolder& folder)
{
	// One file-type box: size, "ftyp", the major brand and its version, then the compatible brands.
	fixtures::ByteWriter movie;
	movie.u32be(24).text("ftyp").text("M4V ").u32be(1).text("M4V ").text("isom");
	folder.add("zlogo.m4v", movie.take());
}
