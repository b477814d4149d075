// UserFiles: files of the user's own in the game's data folder, beside the game's, under the names the online
// screens and the start-up's sweep might take for theirs, and what became of them after a run.
#ifndef TESTS_USER_FILES_H
#define TESTS_USER_FILES_H

#include "DemoDataGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

class UserFiles
{
public:
	//! A picture larger than the picture cache keeps (256 KB), named as an avatar the hostile service sends.
	static constexpr const char* kAvatarNamed = "holiday.png";
	//! A link named as the picture of another of its avatars (friend 2's "h2"), to the user's own picture.
	static constexpr const char* kLink = "h2.png";
	static constexpr const char* kLinkTarget = "mypic.png";
	//! Notes named as a picture's temporary, as the temporaries of bob's cached avatar and of the terms' date,
	//! and another program's save being written.
	static constexpr const char* kNotes[] = {"notes.png.tmp", "d1002.png.tmp", "gcTime_alice.tmp", "mine.sav.tmp"};

	//! Makes them in the data folder `folder`: the pictures with ImageMagick, the notes as plain text. False when
	//! one could not be made.
	bool make(const std::string& folder)
	{
		m_folder = folder;
		if (std::system(("convert -size 600x600 xc: +noise Random 'PNG24:" + path(kAvatarNamed) + "'").c_str()) != 0 ||
		    std::system(("convert -size 40x30 xc:blue 'PNG24:" + path(kLinkTarget) + "'").c_str()) != 0)
			return false;
		for (const char* name : kNotes)
			std::ofstream(path(name), std::ios::binary) << "the user's own " << name;
		for (const char* name : {kAvatarNamed, kLinkTarget})
			m_bytes[name] = bytesOf(path(name));
		for (const char* name : kNotes)
			m_bytes[name] = bytesOf(path(name));
		std::error_code error;
		std::filesystem::create_symlink(kLinkTarget, path(kLink), error);
		return !error && m_bytes[kAvatarNamed].size() > 256 * 1024 && !m_bytes[kNotes[0]].empty();
	}

	//! What became of them: a line for each file that changed or went and for the link when it is no longer a
	//! link to its target; empty when all are as they were.
	std::string changes() const
	{
		std::string found;
		for (const auto& file : m_bytes)
			if (!std::filesystem::exists(path(file.first)))
				found += file.first + ": gone\n";
			else if (bytesOf(path(file.first)) != file.second)
				found += file.first + ": changed\n";
		std::error_code error;
		if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path(kLink), error)) ||
		    std::filesystem::read_symlink(path(kLink), error) != kLinkTarget)
			found += std::string(kLink) + ": no longer a link to " + kLinkTarget + "\n";
		return found;
	}

private:
	std::string path(const std::string& name) const { return m_folder + "/" + name; }

	std::string m_folder;
	std::map<std::string, std::string> m_bytes;
};

#endif
