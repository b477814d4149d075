// SpinMenuDescriptor: a carousel's description file (".array"): its camera, wheel model and animation, the
// names of the wheel's attachment nodes and the touch rectangle that turns it.
#ifndef GAME_MENUS_SPIN_MENU_DESCRIPTOR_H
#define GAME_MENUS_SPIN_MENU_DESCRIPTOR_H

#include <string>

class RecordFileReader;

class SpinMenuDescriptor
{
public:
	//! No file: no nodes, nothing to load.
	SpinMenuDescriptor() = default;
	//! Reads the description file. A missing or damaged file or a node pattern without exactly one
	//! integer placeholder is logged and leaves a carousel of no nodes.
	explicit SpinMenuDescriptor(const char* fileName);
	//! Resources are not reached by id on this platform: the same as the default.
	explicit SpinMenuDescriptor(int resourceId);

	//! The name of attachment node `number` (1 .. numNodes): nodeFormat with its placeholder filled.
	//! The pattern is never handed to printf: only one integer conversion ("%d", "%i", "%u", with a
	//! "0" or "-" flag and a width up to 99) and "%%" are understood.
	std::string NodeName(int number) const;
	//! True when `format` has exactly one integer placeholder and nothing else NodeName cannot fill.
	static bool IsValidNodeFormat(const std::string& format);

	std::string cameraFilename;
	std::string carousselAnimFilename;
	std::string carousselMeshFilename;
	std::string nodeFormat;
	int numNodes = 0;
	int screenX0 = 0;
	int screenX1 = 0;
	int screenY0 = 0;
	int screenY1 = 0;

private:
	void read(RecordFileReader& in);
	//! Logs why the file is not used and empties the description.
	void refuse(const char* fileName, const char* why);
};

#endif
