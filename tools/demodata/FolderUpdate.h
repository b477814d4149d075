// FolderUpdate: brings a data folder on disk up to the demo content: made when missing, remade when an
// older or other content made it, left as it is when it is current or when its files are the user's own.
#ifndef DEMODATA_FOLDER_UPDATE_H
#define DEMODATA_FOLDER_UPDATE_H

#include "DemoFolder.h"

#include <string>
#include <vector>

class FolderUpdate
{
public:
	enum Outcome
	{
		MADE,       //!< the folder was missing or held only the game's saves; now it holds the content
		REMADE,     //!< the stamp named other content; its files were replaced, the saves kept
		UP_TO_DATE, //!< the stamp names this content: nothing was written
		NOT_OURS,   //!< files without a stamp: the user's folder, nothing was written
		FAILED      //!< a file could not be written or removed; the stamp names no content, so the next run writes again
	};

	//! The file that marks a folder as made by this program: the content's digest and its files.
	static const char* const STAMP_FILE;

	explicit FolderUpdate(const DemoFolder& content);

	Outcome apply(const std::string& folder);
	//! One line on what `apply` did or why it failed.
	const std::string& message() const { return m_message; }

	//! The stamp's text: a comment line, "content <digest>", then "file <path>" for every file.
	std::string stampText() const;

private:
	struct Stamp
	{
		std::string digest;
		std::vector<std::string> files;
	};

	static std::string stampText(const std::string& digest, const std::vector<std::string>& files);
	std::vector<std::string> contentPaths() const;
	static bool readStamp(const std::string& folder, Stamp& stamp);
	bool writeStamp(const std::string& folder, const std::string& text);
	static bool holdsOnlySaves(const std::string& folder);
	Outcome make(const std::string& folder);
	Outcome fill(const std::string& folder, const std::vector<std::string>& previousFiles, Outcome done);
	bool writeFiles(const std::string& folder);
	bool removeFilesNoLongerMade(const std::string& folder, const std::vector<std::string>& previousFiles);
	bool writeReplacing(const std::string& path, const std::vector<uint8_t>& bytes);
	Outcome fail(const std::string& message);

	const DemoFolder& m_content;
	std::string m_message;
};

#endif
