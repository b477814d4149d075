// Diagnostic: one error found in a graph source, with the place it was found.
#ifndef GRAPHC_DIAGNOSTIC_H
#define GRAPHC_DIAGNOSTIC_H

#include <string>

namespace graphc
{

//! Lines and columns count from 1; a column counts bytes.
struct SourcePosition
{
	int line = 1;
	int column = 1;
};

struct Diagnostic
{
	std::string file;
	SourcePosition at;
	std::string message;

	//! "file:line:column: message", the form editors jump to.
	std::string text() const
	{
		return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message;
	}
};

} // namespace graphc

#endif
