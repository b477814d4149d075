// Seeds of the XML fuzz target: an attribute list in the form the engine writes, and a document with
// every node kind the readers know.
#include "FuzzSeeds.h"

namespace
{
FuzzSeed text(const char* name, const std::string& body)
{
	return {name, std::vector<uint8_t>(body.begin(), body.end())};
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
		text("attributes.xml", "<?xml version=\"1.0\"?>\n<attributes>\n"
		                       "  <int name=\"Count\" value=\"42\" />\n"
		                       "  <float name=\"Scale\" value=\"-1.5e3\" />\n"
		                       "  <string name=\"Name\" value=\"a &amp; b &lt;c&gt;\" />\n"
		                       "  <bool name=\"On\" value=\"true\" />\n"
		                       "  <colorf name=\"Tint\" value=\"0.5, 0.25, 1, 0\" />\n"
		                       "  <vector3d name=\"At\" value=\"1, 2, 3\" />\n"
		                       "  <matrix name=\"M\" value=\"1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1\" />\n"
		                       "  <enum name=\"Mode\" value=\"b\" />\n"
		                       "</attributes>\n"),
		text("nodes.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE scene>\n"
		                  "<!-- comment -->\n<scene a='1' b=\"two\">text &#65;&#x42;"
		                  "<![CDATA[<raw> & ]]]]><empty/><deep><deeper x=\"\">t</deeper></deep></scene>\n"),
	};
}
