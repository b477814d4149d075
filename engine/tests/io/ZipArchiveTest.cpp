// ZIP archives made by Info-ZIP and python3: every entry equals the independent reader's bytes, the
// name-folding flags, data descriptors, unsupported methods, and damaged or hostile archives refused.
#include "../LogCapture.h"
#include "CFileSystem.h"
#include "CZipReader.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace zaz
{
namespace io
{
namespace
{
class ZipArchiveTest : public testing::Test
{
protected:
	//! A reader over the archive at path; the test drops it.
	CZipReader* readerOf(const std::string& name, bool ignoreCase, bool ignorePaths)
	{
		// The reader takes a reference of its own, so dropping file here leaves it owned by the
		// reader alone. The check is EXPECT, since ASSERT returns without a value and cannot be
		// used in a function that returns one.
		IReadFile* file = createReadFile((Folder / name).c_str());
		EXPECT_NE(nullptr, file) << name;
		CZipReader* reader = new CZipReader(file, ignoreCase, ignorePaths);
		if (file)
			file->drop();
		return reader;
	}

	// Opens an entry by name and returns its bytes. A failed open gives a marker text, which keeps
	// it apart from an entry that opens with no bytes, such as b/empty.txt. The size the file
	// reports has to match what was read from it.
	std::string contentOf(CZipReader& reader, const std::string& name)
	{
		IReadFile* file = reader.openFile(name.c_str());
		if (!file)
			return "<no file>";
		std::string content = test::readRest(*file);
		EXPECT_EQ(static_cast<long>(content.size()), file->getSize()) << name;
		file->drop();
		return content;
	}

	// Google Test builds a new fixture for each test, so a test cannot rely on archives another
	// one made and has to write its own.
	test::ScratchFolder Folder;
};

//! Python that writes zip archives through a stream it cannot seek, so that every entry gets a data descriptor.
const char* const UnseekableWriter = R"(
import io, struct, zipfile, zlib
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
    def seekable(self): return False
)";

std::string repeated(const std::string& text, int times)
{
	std::string out;
	for (int i = 0; i < times; ++i)
		out += text;
	return out;
}

//! The bytes 0 to 255, three times: the binary entry of the streamed archives.
std::string byteRuns()
{
	// An int counter can reach 256 and end the loop, which an 8-bit one could not. The result is
	// 768 bytes, the same as bytes(range(256)) * 3 in the Python scripts, and includes zero bytes.
	std::string run;
	for (int b = 0; b < 256; ++b)
		run += static_cast<char>(b);
	return repeated(run, 3);
}

// A tree of text (deflated), incompressible (stored by zip's choice), forced-stored and empty files in
// nested folders, archived by Info-ZIP to a file and to a pipe (which writes data descriptors).
const char* const InfoZipTree = R"(
import os, random
random.seed(7)
def put(name, data):
    os.makedirs(os.path.dirname(name) or '.', exist_ok=True)
    open(name, 'wb').write(data)
put('tree/readme.txt', b'skate or die\n' * 300)
put('tree/data/noise.bin', bytes(random.getrandbits(8) for _ in range(70000)))
put('tree/data/deep/nested/empty.txt', b'')
put('tree/data/deep/lines.txt', ''.join('line %d of the deep file\n' % i for i in range(20000)).encode())
put('tree/Mixed Case/Name.TXT', b'Mixed')
put('forced.txt', b'stored on request ' * 100)
)";

TEST_F(ZipArchiveTest, EveryInfoZipEntryEqualsUnzipOutput)
{
	ASSERT_TRUE(test::runPython(Folder, InfoZipTree));
	// Entry names are stored as given on the command line, so the commands run inside the folder
	// to get names such as tree/readme.txt. The second zip call adds forced.txt to the same
	// archive with -0, which stores it without compression.
	const std::string cd = "cd '" + Folder.Path + "' && ";
	ASSERT_TRUE(test::runCommand(cd + "zip -q -r -9 archive.zip tree && zip -q -0 archive.zip forced.txt"));
	// Through a pipe zip cannot seek back, so it deflates everything and writes data descriptors.
	ASSERT_TRUE(test::runCommand(cd + "zip -q -r - tree forced.txt | cat > streamed.zip"));
	ASSERT_TRUE(test::runCommand(cd + "unzip -Z1 archive.zip > names.txt"));

	// The listing also has folder entries, which end in a slash and hold no data. Leaving them out
	// gives the six files that InfoZipTree writes. Both archives hold the same files, so this one
	// list serves for the two.
	std::vector<std::string> names;
	std::istringstream list(test::readWholeFile(Folder / "names.txt"));
	for (std::string name; std::getline(list, name);)
		if (!name.empty() && name.back() != '/')
			names.push_back(name);
	ASSERT_EQ(6u, names.size());

	for (const char* archive : {"archive.zip", "streamed.zip"})
	{
		CZipReader* reader = readerOf(archive, false, false);
		std::set<u16> methods;
		std::set<bool> descriptors;
		for (const std::string& name : names)
		{
			const SZIPFileHeader& header = reader->getFileInfo(reader->findFile(name.c_str()))->header;
			methods.insert(header.CompressionMethod);
			// Bit 3 of the general flags, value 8, says that the sizes and checksum follow the
			// data in a descriptor.
			descriptors.insert((header.GeneralBitFlag & 8) != 0);
		}
		const bool streamed = archive == std::string("streamed.zip");
		// Method 0 is stored and 8 is deflated, and both archives must show both, so each run
		// covers the two ways of opening. The one-element set below demands that the flag agrees
		// for all entries: set throughout streamed.zip and in none of archive.zip.
		EXPECT_EQ((std::set<u16>{0, 8}), methods) << archive;
		EXPECT_EQ(std::set<bool>{streamed}, descriptors) << archive;
		for (size_t i = 0; i < names.size(); ++i)
		{
			const std::string expected = Folder / ("expected" + std::to_string(i));
			ASSERT_TRUE(test::runCommand(cd + "unzip -p " + archive + " '" + names[i] + "' > '" + expected + "'"));
			EXPECT_EQ(test::readWholeFile(expected), contentOf(*reader, names[i])) << archive << " " << names[i];
		}
		reader->drop();
	}

	// Folded case and dropped paths find the same bytes under any folder and any case.
	CZipReader* folded = readerOf("archive.zip", true, true);
	// The path is cut from the asked name and case is folded on both sides, so this reaches
	// tree/Mixed Case/Name.TXT.
	EXPECT_EQ("Mixed", contentOf(*folded, "elsewhere/NAME.txt"));
	EXPECT_EQ(test::readWholeFile(Folder / "tree/data/deep/lines.txt"), contentOf(*folded, "LINES.TXT"));
	folded->drop();
}

const char* const FoldingArchive = R"(
import zipfile
with zipfile.ZipFile('names.zip', 'w') as z:
    z.writestr('Textures/Wall.PNG', b'wall', zipfile.ZIP_STORED)
    z.writestr('Textures/', b'')
    z.writestr('Maps/Level.txt', b'level ' * 50, zipfile.ZIP_DEFLATED)
)";

TEST_F(ZipArchiveTest, NameFoldingFlagsDecideWhatIsFound)
{
	ASSERT_TRUE(test::runPython(Folder, FoldingArchive));
	// With the path kept, the whole name has to match, so neither wall.png nor a name with ./ in
	// front is found. With the path ignored, a slash or a backslash ends it, as in x\wall.png, but
	// /wall.png with nothing before the slash is not found. ignoreCase decides separately whether
	// Wall.png may stand for Wall.PNG.
	struct Case
	{
		bool ignoreCase;
		bool ignorePaths;
		const char* asked;
		bool found;
	} const cases[] = {
	    {true, false, "TEXTURES/WALL.png", true},   {true, false, "textures/wall.png", true},
	    {true, false, "./textures/wall.png", false}, {true, false, "wall.png", false},
	    {true, true, "any/where/Wall.png", true},    {true, true, "x\\wall.png", true},
	    {true, true, "/wall.png", false},            {false, false, "Textures/Wall.PNG", true},
	    {false, false, "textures/wall.png", false},  {false, false, "Textures/Wall.png", false},
	    {false, true, "other/Wall.PNG", true},       {false, true, "other/wall.png", false},
	};
	for (const Case& c : cases)
	{
		CZipReader* reader = readerOf("names.zip", c.ignoreCase, c.ignorePaths);
		EXPECT_EQ(c.found, reader->findFile(c.asked) >= 0)
		    << c.asked << " case " << c.ignoreCase << " paths " << c.ignorePaths;
		reader->drop();
	}
}

TEST_F(ZipArchiveTest, EntriesCarryTheirNamesAndOpenAsTheirKind)
{
	ASSERT_TRUE(test::runPython(Folder, FoldingArchive));
	CZipReader* reader = readerOf("names.zip", true, true);
	// Ignoring paths does not lose them: the entry still has its full name and its path, in lower
	// case because ignoreCase is on, beside the simple name that the search used.
	const SZipFileEntry* wall = reader->getFileInfo(reader->findFile("wall.png"));
	EXPECT_EQ("textures/wall.png", std::string(wall->fullName.c_str()));
	EXPECT_EQ("wall.png", std::string(wall->simpleFileName.c_str()));
	EXPECT_EQ("textures/", std::string(wall->path.c_str()));
	// The entry Textures/ has nothing after its slash, so its simple name is empty and an empty
	// search finds it.
	const SZipFileEntry* folder = reader->getFileInfo(reader->findFile(""));
	EXPECT_EQ("textures/", std::string(folder->path.c_str()));

	// A stored entry is a window named by its simple name; a deflated one a memory file with the full name.
	IReadFile* stored = reader->openFile("wall.png");
	ASSERT_NE(nullptr, stored);
	EXPECT_STREQ("wall.png", stored->getFileName());
	EXPECT_FALSE(stored->isAllInMemory());
	EXPECT_EQ("wall", test::readRest(*stored));
	IReadFile* deflated = reader->openFile("level.txt");
	ASSERT_NE(nullptr, deflated);
	EXPECT_STREQ("maps/level.txt", deflated->getFileName());
	EXPECT_TRUE(deflated->isAllInMemory());
	// This gives up only the reader's reference; stored and deflated have their own and are
	// dropped below. The 300 expected next is "level ", 6 characters, times 50.
	reader->drop();
	// Opened files outlive the reader.
	EXPECT_EQ(std::string(300, ' ').size(), test::readRest(*deflated).size());
	stored->drop();
	deflated->drop();
}

TEST_F(ZipArchiveTest, EntriesWrittenToAStreamWithDataDescriptorsOpen)
{
	ASSERT_TRUE(test::runPython(Folder, std::string(UnseekableWriter) + R"(
with open('stream.zip', 'wb') as out:
    with zipfile.ZipFile(Unseekable(out), 'w') as z:
        z.writestr('a/stored.txt', b'stored bytes ' * 40, zipfile.ZIP_STORED)
        z.writestr('a/deflated.txt', b'deflated bytes ' * 4000, zipfile.ZIP_DEFLATED)
        z.writestr('b/empty.txt', b'', zipfile.ZIP_DEFLATED)
        z.writestr('b/last.bin', bytes(range(256)) * 3, zipfile.ZIP_STORED)
)"));
	CZipReader* reader = readerOf("stream.zip", false, false);
	ASSERT_EQ(4u, reader->getFileCount());
	// Without this check the test would still pass, while covering nothing new, if the script ever
	// wrote headers without descriptors.
	for (u32 i = 0; i < 4; ++i)
		EXPECT_TRUE(reader->getFileInfo(static_cast<s32>(i))->header.GeneralBitFlag & 8) << "fixture has descriptors";
	EXPECT_EQ(repeated("stored bytes ", 40), contentOf(*reader, "a/stored.txt"));
	EXPECT_EQ(repeated("deflated bytes ", 4000), contentOf(*reader, "a/deflated.txt"));
	EXPECT_EQ("", contentOf(*reader, "b/empty.txt"));
	EXPECT_EQ(byteRuns(), contentOf(*reader, "b/last.bin"));
	reader->drop();
}

TEST_F(ZipArchiveTest, DataDescriptorsAreFoundWithoutTheCentralDirectory)
{
	// A streamed archive cut before its central directory, and a hand-made one whose deflated entry's
	// descriptor carries no signature: the local headers and the descriptors are all there is.
	ASSERT_TRUE(test::runPython(Folder, std::string(UnseekableWriter) + R"(
with open('whole.zip', 'wb') as out:
    with zipfile.ZipFile(Unseekable(out), 'w') as z:
        z.writestr('stored.txt', b'stored bytes ' * 40, zipfile.ZIP_STORED)
        z.writestr('deflated.txt', b'deflated bytes ' * 4000, zipfile.ZIP_DEFLATED)
        z.writestr('last.bin', bytes(range(256)) * 3, zipfile.ZIP_STORED)
start = zipfile.ZipFile('whole.zip').start_dir
open('cut.zip', 'wb').write(open('whole.zip', 'rb').read()[:start])

def local(name, flags, method, crc, csize, usize):
    return struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, flags, method, 0, 0, crc, csize, usize, len(name), 0) + name
text = b'unsigned descriptor ' * 500
packer = zlib.compressobj(9, zlib.DEFLATED, -15)
packed = packer.compress(text) + packer.flush()
crc = zlib.crc32(text)
tail = b'after it'
with open('unsigned.zip', 'wb') as out:
    out.write(local(b'unsigned.txt', 8, 8, 0, 0, 0) + packed + struct.pack('<III', crc, len(packed), len(text)))
    out.write(local(b'tail.txt', 0, 0, zlib.crc32(tail), len(tail), len(tail)) + tail)
)"));
	CZipReader* cut = readerOf("cut.zip", false, false);
	// start_dir is where the central directory begins, so the cut leaves only headers, data and
	// descriptors. The local headers written to the unseekable stream hold no sizes, so getting
	// three entries means that the end of each, stored ones included, was found from the data and
	// its descriptor.
	ASSERT_EQ(3u, cut->getFileCount());
	EXPECT_EQ(repeated("stored bytes ", 40), contentOf(*cut, "stored.txt"));
	EXPECT_EQ(repeated("deflated bytes ", 4000), contentOf(*cut, "deflated.txt"));
	EXPECT_EQ(byteRuns(), contentOf(*cut, "last.bin"));
	cut->drop();

	CZipReader* signatureless = readerOf("unsigned.zip", false, false);
	// The descriptor here is 12 bytes, three 32-bit values with no signature in front. Finding
	// tail.txt shows that the reader stepped over exactly the deflated data and those 12 bytes,
	// since the next header starts right behind them.
	ASSERT_EQ(2u, signatureless->getFileCount());
	EXPECT_EQ(repeated("unsigned descriptor ", 500), contentOf(*signatureless, "unsigned.txt"));
	EXPECT_EQ("after it", contentOf(*signatureless, "tail.txt"));
	signatureless->drop();
}

TEST_F(ZipArchiveTest, UnsupportedMethodIsLoggedAndTheNextArchiveServes)
{
	ASSERT_TRUE(test::runPython(Folder, R"(
import zipfile
with zipfile.ZipFile('bzip2.zip', 'w') as z:
    z.writestr('shared.txt', b'bzip2 copy', zipfile.ZIP_BZIP2)
    z.writestr('only.txt', b'only in bzip2', zipfile.ZIP_BZIP2)
with zipfile.ZipFile('second.zip', 'w') as z:
    z.writestr('shared.txt', b'second copy', zipfile.ZIP_DEFLATED)
)"));
	test::LogCapture log;
	CFileSystem fileSystem;
	ASSERT_TRUE(fileSystem.addZipFileArchive((Folder / "bzip2.zip").c_str(), true, true));
	ASSERT_TRUE(fileSystem.addZipFileArchive((Folder / "second.zip").c_str(), true, true));

	// bzip2.zip was added first and is tried first. Its copy cannot be opened, which logs a line,
	// and the search goes on to second.zip.
	IReadFile* file = fileSystem.createAndOpenFile("shared.txt");
	ASSERT_NE(nullptr, file);
	EXPECT_EQ("second copy", test::readRest(*file));
	file->drop();
	// Existence is decided from the listed names, not from whether the method is supported, so
	// only.txt exists and yet opens as null.
	EXPECT_TRUE(fileSystem.existFile("only.txt"));
	EXPECT_EQ(nullptr, fileSystem.createAndOpenFile("only.txt"));
	ASSERT_EQ(2u, log.Lines.size());
	EXPECT_EQ("file has unsupported compression method.: shared.txt", log.Lines[0]);
	EXPECT_EQ("file has unsupported compression method.: only.txt", log.Lines[1]);
	EXPECT_EQ(ELL_ERROR, log.Levels[0]);
}

// Each archive holds good.txt (deflated), then bad.txt damaged as its name says; the damage is made
// on the bytes python3 wrote, at offsets python3 reports.
const char* const DamagedArchives = R"(
import struct, zipfile, zlib
def build(name, entries):
    with zipfile.ZipFile(name, 'w') as z:
        z.writestr('good.txt', b'good ' * 100, zipfile.ZIP_DEFLATED)
        for entry_name, data, method in entries:
            z.writestr(entry_name, data, method)
    with zipfile.ZipFile(name) as z:
        infos = {i.filename: i for i in z.infolist()}
    return bytearray(open(name, 'rb').read()), infos
def data_offset(blob, info):
    name_length, extra_length = struct.unpack_from('<HH', blob, info.header_offset + 26)
    return info.header_offset + 30 + name_length + extra_length
def save(name, blob): open(name, 'wb').write(bytes(blob))

text = b''.join(b'%d bottles of beer, ' % i for i in range(3000))
blob, infos = build('corrupt-deflate.zip', [('bad.txt', text, zipfile.ZIP_DEFLATED)])
start = data_offset(blob, infos['bad.txt'])
for i in range(start + 10, start + 40): blob[i] ^= 0x5A
save('corrupt-deflate.zip', blob)

for kind, method in (('deflated', zipfile.ZIP_DEFLATED), ('stored', zipfile.ZIP_STORED)):
    blob, infos = build('crc-%s.zip' % kind, [('bad.txt', text, method)])
    struct.pack_into('<I', blob, infos['bad.txt'].header_offset + 14, infos['bad.txt'].CRC ^ 1)
    save('crc-%s.zip' % kind, blob)

blob, infos = build('stored-flipped.zip', [('bad.txt', text, zipfile.ZIP_STORED)])
blob[data_offset(blob, infos['bad.txt']) + 100] ^= 1
save('stored-flipped.zip', blob)

blob, infos = build('huge-size.zip', [('bad.txt', b'small', zipfile.ZIP_DEFLATED)])
struct.pack_into('<I', blob, infos['bad.txt'].header_offset + 22, 0x7FFFFFF0)
save('huge-size.zip', blob)

blob, infos = build('truncated.zip', [('bad.txt', text, zipfile.ZIP_STORED)])
save('truncated.zip', blob[:data_offset(blob, infos['bad.txt']) + 50])

blob, infos = build('sizes-past-end.zip', [('bad.txt', b'tiny', zipfile.ZIP_STORED)])
struct.pack_into('<II', blob, infos['bad.txt'].header_offset + 18, 0xFFFFFF00, 0xFFFFFF00)
save('sizes-past-end.zip', blob)

blob, infos = build('header-cut.zip', [('bad.txt', b'tiny', zipfile.ZIP_STORED)])
save('header-cut.zip', blob[:infos['bad.txt'].header_offset + 20])
)";

TEST_F(ZipArchiveTest, DamagedEntriesAreRefusedAndTheRestServes)
{
	ASSERT_TRUE(test::runPython(Folder, DamagedArchives));
	struct Case
	{
		const char* archive;
		bool listed;       // whether the damaged entry is still listed
		const char* logged; // the line its open logs, when listed
	} const cases[] = {
	    {"corrupt-deflate.zip", true, "Error decompressing: bad.txt"},
	    {"huge-size.zip", true, "Error decompressing: bad.txt"},
	    {"truncated.zip", false, nullptr},
	    {"sizes-past-end.zip", false, nullptr},
	    {"header-cut.zip", false, nullptr},
	};
	// The damage sits in the local header or the data. huge-size.zip claims 0x7FFFFFF0 bytes for a
	// 5-byte entry while its central directory stays correct, so the refusal shows that the local
	// size counts. truncated.zip keeps 50 data bytes of bad.txt, and header-cut.zip 20 bytes of a
	// header whose fixed part is 30; such an entry is left off the list.
	for (const Case& c : cases)
	{
		test::LogCapture log;
		CZipReader* reader = readerOf(c.archive, true, true);
		std::string good;
		for (int i = 0; i < 100; ++i)
			good += "good ";
		EXPECT_EQ(good, contentOf(*reader, "good.txt")) << c.archive;
		EXPECT_EQ(c.listed, reader->findFile("bad.txt") >= 0) << c.archive;
		EXPECT_EQ(nullptr, reader->openFile("bad.txt")) << c.archive;
		if (c.listed)
		{
			// ASSERT stops before Lines[0] is read from an empty list. The capture began before
			// the reader was built, so a single line also means that listing the damaged archive
			// logged nothing.
			ASSERT_EQ(1u, log.Lines.size()) << c.archive;
			EXPECT_EQ(ELL_ERROR, log.Levels[0]);
			EXPECT_EQ(c.logged, log.Lines[0]) << c.archive;
		}
		reader->drop();
	}
}

// The reader checks no CRC-32: an entry whose header checksum is wrong, or whose stored bytes were changed,
// opens with the bytes the archive holds.
TEST_F(ZipArchiveTest, ChecksumsAreNotCheckedSoEntriesOpenWithTheBytesTheyHold)
{
	ASSERT_TRUE(test::runPython(Folder, DamagedArchives));
	std::string text;
	for (int i = 0; i < 3000; ++i)
		text += std::to_string(i) + " bottles of beer, ";
	std::string flipped = text;
	// The same bit the script flips. Each of the first ten phrases is 19 characters, so "5
	// bottles" starts at index 95 and index 100 is its second t, which becomes u.
	flipped[100] ^= 1;
	const struct
	{
		const char* archive;
		const std::string& content;
	} cases[] = {{"crc-deflated.zip", text}, {"crc-stored.zip", text}, {"stored-flipped.zip", flipped}};
	for (const auto& c : cases)
	{
		test::LogCapture log;
		CZipReader* reader = readerOf(c.archive, true, true);
		// Comparing inside EXPECT_TRUE keeps a failure from printing both texts, which are 64,890
		// characters long.
		EXPECT_TRUE(c.content == contentOf(*reader, "bad.txt")) << c.archive;
		EXPECT_TRUE(log.Lines.empty()) << c.archive;
		reader->drop();
	}
}

TEST_F(ZipArchiveTest, NamesLongerThanAnyFixedBufferAreReadWhole)
{
	ASSERT_TRUE(test::runPython(Folder, R"(
import zipfile
with zipfile.ZipFile('long.zip', 'w') as z:
    z.writestr('d/' + 'n' * 5000 + '.txt', b'long name', zipfile.ZIP_DEFLATED)
    z.writestr('after.txt', b'after', zipfile.ZIP_STORED)
)"));
	CZipReader* reader = readerOf("long.zip", false, false);
	// The name is 5006 characters: d/, 5000 times n and .txt. after.txt is stored behind it, so
	// opening that one too shows that the reader got past the whole name to the next header.
	EXPECT_EQ("long name", contentOf(*reader, "d/" + std::string(5000, 'n') + ".txt"));
	EXPECT_EQ("after", contentOf(*reader, "after.txt"));
	reader->drop();
}

TEST_F(ZipArchiveTest, FilesThatAreNoArchiveHaveNoEntries)
{
	test::writeWholeFile(Folder / "empty.zip", "");
	test::writeWholeFile(Folder / "text.zip", "this is no archive at all");
	// Just the 4 signature bytes of a local header, with the other 26 of its fixed part missing.
	test::writeWholeFile(Folder / "signature-only.zip", std::string("PK\3\4", 4));
	for (const char* name : {"empty.zip", "text.zip", "signature-only.zip"})
	{
		CZipReader* reader = readerOf(name, true, true);
		EXPECT_EQ(0u, reader->getFileCount()) << name;
		EXPECT_EQ(-1, reader->findFile("anything")) << name;
		// An empty name can match a folder entry when paths are ignored, so this makes sure that
		// an empty list still gives -1.
		EXPECT_EQ(-1, reader->findFile("")) << name;
		reader->drop();
	}
}
} // namespace
} // namespace io
} // namespace zaz
